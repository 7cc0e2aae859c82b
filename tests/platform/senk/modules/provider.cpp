#include "journal.h"

#include <core/resourcemanager.h>

// Like the 3-D view library: its setup makes a parentless page that registers itself by
// name, for another library's module to adopt in its init.
class ProviderModule : public JournalModule
{
public:
    explicit ProviderModule(QObject *parent) : JournalModule(QStringLiteral("provider"), parent) {}

    void setup() override
    {
        JournalModule::setup();
        auto *page = new JournalModule(QStringLiteral("page"), nullptr);
        doral::resource()->regist(page, QStringLiteral("loadtest_page"), true);
    }
};

extern "C" Q_DECL_EXPORT senk::BModule *newModule(QObject *parent)
{
    return new ProviderModule(parent);
}
