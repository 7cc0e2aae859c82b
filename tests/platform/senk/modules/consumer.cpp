#include "journal.h"

#include <core/resourcemanager.h>

// Like the monitor module: in its init it looks up the page that another library
// registered during setup, and adopts it.
class ConsumerModule : public JournalModule
{
public:
    explicit ConsumerModule(QObject *parent) : JournalModule(QStringLiteral("consumer"), parent) {}

    void init() override
    {
        JournalModule::init();
        auto *page = qobject_cast<senk::BModule *>(
            doral::resource()->getModulePtr(this, QStringLiteral("loadtest_page")));
        note(page ? QStringLiteral("found page") : QStringLiteral("no page"));
        if (page) {
            page->setParent(this);
            addSubmodule(page);
        }
    }
};

extern "C" Q_DECL_EXPORT senk::BModule *newModule(QObject *parent)
{
    return new ConsumerModule(parent);
}
