#include <core/doral.h>
#include <senk/bmodule.h>

#include <QLibrary>
#include <QtTest>

namespace {

using NewModule = senk::BModule *(*)(QObject *);

// The host's part, as small as it gets: in afterSetup it loads module libraries in order,
// brings each new module to its own stage and adopts it.
class Host : public senk::BModule
{
public:
    explicit Host(const QStringList &libraries) : m_libraries(libraries) {}
    void afterSetup() override
    {
        for (const QString &path : m_libraries) {
            QLibrary library(path);
            auto entry = reinterpret_cast<NewModule>(library.resolve("newModule"));
            QVERIFY2(entry, qPrintable(library.errorString()));
            senk::BModule *module = entry(this);
            module->runToState(moduleState());
            addSubmodule(module);
        }
    }

private:
    QStringList m_libraries;
};

QStringList journal()
{
    return doral::m(QStringLiteral("loadtest.journal"))->get().toStringList();
}

} // namespace

class TestModuleLoading : public QObject
{
    Q_OBJECT
private slots:
    void moduleOfALaterLibraryIsSetUpBeforeAnyInit();
};

void TestModuleLoading::moduleOfALaterLibraryIsSetUpBeforeAnyInit()
{
    // The consumer library loads first and needs, in its init, what the provider library
    // makes in its setup.
    Host host({QStringLiteral(CONSUMER_LIBRARY), QStringLiteral(PROVIDER_LIBRARY)});
    host.startSetup();
    QCOMPARE(journal(), QStringList({"consumer:setup", "provider:setup"}));
    host.startInit();
    host.startRender();
    host.startIdle();
    QCOMPARE(journal(), QStringList({"consumer:setup", "provider:setup", "consumer:init",
                                     "consumer:found page", "page:setup", "page:init",
                                     "provider:init",
                                     "consumer:render", "page:render", "provider:render",
                                     "consumer:idle", "page:idle", "provider:idle"}));
    host.startDetach();
    QCOMPARE(journal().mid(13), QStringList({"consumer:beforeDetach", "page:beforeDetach",
                                             "provider:beforeDetach"}));
}

QTEST_GUILESS_MAIN(TestModuleLoading)
#include "tst_moduleloading.moc"
