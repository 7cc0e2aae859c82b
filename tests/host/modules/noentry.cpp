// A library that loads but offers no module: it exports no "newModule".
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int hosttestNoModuleHere()
{
    return 0;
}
