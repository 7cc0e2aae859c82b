// The project module's start: the language helper as its first submodule, the workspace
// setting, the pull whenever a controller has connected (against a real rsync service over a
// pipe and rcsim on 127.0.0.1) and the run parameters asked on each connection.

#include "controllerfixture.h"
#include "rsyncdaemon.h"

#include "language/knhelper.h"
#include "project/guideproject.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>
#include <senk/centerwidget.h>

#include <QProgressDialog>
#include <QtTest>

#include <memory>

using mestra::SettingManager;

namespace {

const QString RunParams = QStringLiteral("project.kn_task.get_run_params");
const QString Synchronized = QStringLiteral("Workspace has been synchronized.");

// Counts the progress dialogs shown meanwhile.
class DialogCount : public QObject
{
public:
    DialogCount() { qApp->installEventFilter(this); }
    ~DialogCount() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        return false;
    }
};

} // namespace

class TestGuideProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void languageHelperIsTheFirstSubmodule();
    void workspaceSettingFallsBackToTheDefault_data();
    void workspaceSettingFallsBackToTheDefault();
    void eachConnectionAsksRunParamsAndPulls();
    void pullShowsItsDialogOnlyWhileTheCentreIsVisible_data();
    void pullShowsItsDialogOnlyWhileTheCentreIsVisible();
    void failedPullIsNotReportedAsSynchronized();

private:
    // A project module brought to its init stage, with the workspace in the daemon's folder.
    void startProject();
    bool connect(const QString &id = QStringLiteral("RC1"));
    QString local(const QString &path) const
    {
        return m_daemon->workspace() + QLatin1String("/RC1/") + path;
    }

    std::unique_ptr<plova::GuideProject> m_project;
    std::unique_ptr<RsyncDaemon> m_daemon;
    rcsim::Simulator *m_sim = nullptr;
};

void TestGuideProject::initTestCase()
{
    fixture::prepareSettings();
    QVERIFY(fixture::manager()->hasSchema());
}

void TestGuideProject::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
}

void TestGuideProject::startProject()
{
    m_daemon.reset(new RsyncDaemon);
    SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    m_sim = fixture::startSimulator(this);
}

bool TestGuideProject::connect(const QString &id)
{
    if (!m_sim)
        return false;
    m_sim->setId(id);
    return fixture::connectTo(m_sim);
}

void TestGuideProject::languageHelperIsTheFirstSubmodule()
{
    QVERIFY(!KNHelper::instance());
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Setup);
    QVERIFY(!m_project->submodules().isEmpty());
    auto *helper = qobject_cast<KNHelper *>(m_project->submodules().first());
    QVERIFY(helper);
    QCOMPARE(KNHelper::instance(), helper);
    QCOMPARE(helper->parent(), m_project.get());
}

void TestGuideProject::workspaceSettingFallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no such folder") << "/nonexistent/workspace" << false;
    QTest::newRow("a file, not a folder") << "config.ini" << false;
    QTest::newRow("existing folder") << "." << true;
}

void TestGuideProject::workspaceSettingFallsBackToTheDefault()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    SettingManager::set(QStringLiteral("workspace"), stored);
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    QCOMPARE(SettingManager::getStr(QStringLiteral("workspace")),
             kept ? stored : QStringLiteral("./workspace"));
}

void TestGuideProject::eachConnectionAsksRunParamsAndPulls()
{
    startProject();
    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "first");
    fixture::LogCapture log;

    QVERIFY(connect());
    QTRY_COMPARE(m_sim->requestCount(RunParams), 1);
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{Synchronized});
    QCOMPARE(RsyncDaemon::read(local(QStringLiteral("demo/main.mod"))), QByteArray("first"));
    QCOMPARE(m_sim->requestLog().first().cmd, RunParams);
    QVERIFY(m_sim->requestLog().first().data.isEmpty());

    // Disconnecting resets the id, which pulls nothing: there is no controller.
    fixture::disconnect();
    // The pull runs from a zero timer started by the id change; one started later fires
    // after it.
    bool pulled = false;
    QTimer::singleShot(0, this, [&pulled] { pulled = true; });
    QTRY_VERIFY(pulled);
    QCOMPARE(log.titles(QStringLiteral("info")).size(), 1);
    QVERIFY(log.titles(QStringLiteral("error")).isEmpty());

    RsyncDaemon::write(m_daemon->remote() + QLatin1String("/demo/main.mod"), "second", -5);
    QVERIFY(connect());
    QTRY_COMPARE(m_sim->requestCount(RunParams), 2);
    QTRY_COMPARE(log.titles(QStringLiteral("info")).size(), 2);
    QCOMPARE(RsyncDaemon::read(local(QStringLiteral("demo/main.mod"))), QByteArray("second"));
}

void TestGuideProject::pullShowsItsDialogOnlyWhileTheCentreIsVisible_data()
{
    QTest::addColumn<bool>("visible");
    QTest::newRow("centre hidden") << false;
    QTest::newRow("centre shown") << true;
}

void TestGuideProject::pullShowsItsDialogOnlyWhileTheCentreIsVisible()
{
    QFETCH(bool, visible);
    senk::CenterWidget centre;
    centre.setVisible(visible);
    startProject();
    QCOMPARE(senk::instantiatedCenterWidget(m_project.get()), &centre);
    fixture::LogCapture log;
    DialogCount dialogs;
    QVERIFY(connect());
    QTRY_COMPARE(log.titles(QStringLiteral("info")), QStringList{Synchronized});
    QCOMPARE(dialogs.shown > 0, visible);
}

void TestGuideProject::failedPullIsNotReportedAsSynchronized()
{
    startProject();
    SettingManager::set(QStringLiteral("rsync_password"), QStringLiteral("000000"));
    fixture::LogCapture log;
    QVERIFY(connect());
    QTRY_COMPARE(log.titles(QStringLiteral("error")), QStringList{"Synchronization failed"});
    QVERIFY(log.titles(QStringLiteral("info")).isEmpty());
    SettingManager::set(QStringLiteral("rsync_password"), QJsonValue());
}

QTEST_MAIN(TestGuideProject)
#include "tst_guideproject.moc"
