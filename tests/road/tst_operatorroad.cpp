// The operator's road, end to end, as a new user walks it: the real main window with the
// module libraries of the shipped product description (loaded at run time, as the station
// loads them), rcsim on 127.0.0.1 with its disk served by a real rsync service. Each step is
// one test function, run in order on the one station; a failed step skips the rest.
//
// find and connect -> log in -> create a project -> switch the soft limit on -> write a MoveL
// to a new point and a Print line in the editor -> save, check (builds and pushes) -> run:
// the pointer reaches the MoveL line, the output shows the printed line -> stop ->
// disconnect and reconnect: the same project is current -> open the monitor: its 3-D model,
// whose library the start did without, shows the arm.

#include "controllerfixture.h"
#include "rsyncdaemon.h"
#include "runfolder.h"

#include "doral.h"

#include "rcsim/commands/safetycommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <senk/bmodule.h>

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

const QString ControllerId = QStringLiteral("RCSIM");
// How long a step may take on a loaded machine; every wait ends at its event.
constexpr int Patience = 30000;
const QString Project = QStringLiteral("demo1");

// Whether a library of that name is in the process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("/") + name);
}

doral::ModuleObject *node(const QString &path)
{
    return doral::m(path);
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

// The shipped product description with its module libraries named by their built files.
QJsonObject product()
{
    QFile file(QStringLiteral(PRODUCT_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray modules;
    for (const QJsonValue &entry : description.value("module").toArray()) {
        QJsonObject module = entry.toObject();
        const QString path = module.value("path").toString();
        module.insert("path", path == "plova" ? PLOVA_LIBRARY : PLOVA3D_LIBRARY);
        modules.append(module);
    }
    description.insert("module", modules);
    return description;
}

} // namespace

class TestOperatorRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void findsAndConnectsAFreshController();
    void logsInAsAdministrator();
    void createsAProjectThatTheControllerLoads();
    void switchesTheSoftLimitOn();
    void writesAMoveLToANewPointAndAPrintLine();
    void checkBuildsAndPushesTheProgram();
    void runReachesTheMoveLAndPrints();
    void stopEndsTheRun();
    void reconnectKeepsTheProject();
    void monitorShowsTheArmInThreeD();

private:
    // Shows a page as a click in its side tree does; its widget once it is visible.
    QWidget *showPage(const QString &root, const QString &key, const char *className) const;
    template <typename T>
    T *find(const QString &name) const
    {
        return m_window ? m_window->findChild<T *>(name) : nullptr;
    }
    QWidget *pageWidget(const char *className) const;
    // The connect button of the one controller card that detection shows.
    QPushButton *cardButton() const
    {
        auto *card = find<QWidget>("wgtRobotCard");
        return card ? card->findChild<QPushButton *>("btnConnect") : nullptr;
    }
    QStringList errors() const { return m_log->titles("error"); }

    QsciScintilla *text() const { return find<QsciScintilla>("wgtScintilla"); }
    QString disk(const QString &path) const
    {
        return QString::fromUtf8(RsyncDaemon::read(m_sim->controllerFolder() + "/" + path));
    }

    std::unique_ptr<RunFolder> m_run;
    std::unique_ptr<rcsim::Simulator> m_sim;
    std::unique_ptr<RsyncDaemon> m_daemon;
    std::unique_ptr<Doral> m_doral;
    QWidget *m_window = nullptr;
    std::unique_ptr<fixture::LogCapture> m_log;
    QStringList m_questions;
    bool m_broken = false;
    int m_moveLine = -1;
};

void TestOperatorRoad::initTestCase()
{
    m_run.reset(new RunFolder);
    QDir().mkpath(m_run->path("Plova"));
    // The arm's models, as the run folder has them beside the program.
    for (const QFileInfo &model : QDir(RUN_FOLDER "/Plova").entryInfoList(QDir::Files))
        QFile::link(model.absoluteFilePath(), m_run->path("Plova/" + model.fileName()));
    QJsonObject description = product();
    QVERIFY(!description.isEmpty());
    description.insert("splash", QJsonObject{{"enable", false}});
    m_run->setProduct(description);

    m_sim.reset(new rcsim::Simulator);
    m_sim->setId(ControllerId);
    QVERIFY2(m_sim->setFolder(m_run->path("rcsim")), qPrintable(m_sim->errorString()));
    QVERIFY(m_sim->listen(rcsim::ListenOptions::anyFreePorts()));
    m_daemon.reset(new RsyncDaemon(RsyncDaemon::Password, m_sim->controllerFolder()));
    // What scripts/run --sim gives the station: where discovery asks and the controller's
    // port.
    fixture::prepareSettings(
        {{"detect_targets", QJsonArray{QJsonObject{{"ip", "127.0.0.1"},
                                                   {"port", m_sim->detectPort()}}}},
         {"server", QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->tcpPort()}}}});
    mestra::ManagerHelper::setAutoAnswer([this](const QString &, const QString &text,
                                                QMessageBox::StandardButtons,
                                                QMessageBox::StandardButton) {
        m_questions.append(text);
        return QMessageBox::Ok;
    });
    m_log.reset(new fixture::LogCapture);

    m_doral.reset(new Doral(nullptr));
    m_window = m_doral->wgt();
    QCOMPARE(m_doral->moduleState(), senk::BModule::Idle);
    // The start pays for no 3-D view: OpenSceneGraph comes later, off the GUI thread.
    QVERIFY(!mapped("libplova_3d_view"));
    QVERIFY(!mapped("libosg"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestOperatorRoad::init()
{
    if (m_broken)
        QSKIP("an earlier step of the road failed");
}

void TestOperatorRoad::cleanup()
{
    if (QTest::currentTestFailed())
        m_broken = true;
}

void TestOperatorRoad::cleanupTestCase()
{
    mestra::ManagerHelper::setAutoAnswer(nullptr);
    if (controller()->isConnected())
        fixture::disconnect();
    m_doral.reset();
    delete m_window;
    m_log.reset();
    m_daemon.reset();
    m_sim.reset();
    m_run.reset();
}

QWidget *TestOperatorRoad::showPage(const QString &root, const QString &key,
                                    const char *className) const
{
    doral::ModuleObject *top = doral::ModuleManager::rootMobj();
    top->set(nullptr, QStringLiteral("mestra.sidetree.cur_root"), root);
    top->set(nullptr, QStringLiteral("mestra.sidetree.cur_") + root, key);
    QWidget *page = pageWidget(className);
    return page && QTest::qWaitFor([page] { return page->isVisible(); }, Patience) ? page
                                                                                 : nullptr;
}

QWidget *TestOperatorRoad::pageWidget(const char *className) const
{
    for (senk::BModule *module : m_doral->findChildren<senk::BModule *>()) {
        if (qstrcmp(module->metaObject()->className(), className) == 0)
            return module->wgt();
    }
    return nullptr;
}

void TestOperatorRoad::findsAndConnectsAFreshController()
{
    QPushButton *connection = find<QPushButton>("btnConnection");
    QVERIFY(connection);
    connection->click();
    QPushButton *detect = find<QPushButton>("btnDetect");
    QVERIFY(detect);
    QTRY_VERIFY_WITH_TIMEOUT(detect->isVisible(), Patience);
    detect->click();
    QPushButton *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = cardButton()) != nullptr, Patience);
    QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), Patience);

    // The project module pulls the controller's (empty) disk once its id is known.
    QSignalSpy switched(node("plova.project.cur_project"), &doral::ModuleObject::changed);
    card->click();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->isConnected(), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.id")->getString(), ControllerId, Patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_log->titles("info").contains("Workspace has been synchronized."),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(!switched.isEmpty(), Patience);
    QCOMPARE(node("plova.project.cur_project")->getString(), QString());
    QCOMPARE(errors(), QStringList());
    QVERIFY(QFileInfo(m_run->path("workspace/" + ControllerId)).isDir());
    QVERIFY(RsyncDaemon::tree(m_run->path("workspace/" + ControllerId)).isEmpty());
    QCOMPARE(find<QLabel>("lblCurProject")->text(), QString("No Project"));
}

void TestOperatorRoad::logsInAsAdministrator()
{
    // The automatic login gives the operator's level, which may neither jog nor edit.
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.level")->getInt(), 1, Patience);
    find<QPushButton>("btnUser")->click();
    auto *users = find<QComboBox>("cmbUserLevel");
    QVERIFY(users);
    QTRY_VERIFY_WITH_TIMEOUT(users->isVisible(), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(users->findData("Admin") >= 0, Patience);
    users->setCurrentIndex(users->findData("Admin"));
    find<QLineEdit>("edtPassword")->setText("123456");
    find<QPushButton>("btnLogin")->click();
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.level")->getInt(), 2, Patience);
    QCOMPARE(errors(), QStringList());
}

void TestOperatorRoad::createsAProjectThatTheControllerLoads()
{
    QWidget *page = showPage("project", "project.project_conf", "plova::ProjectGuidePage");
    QVERIFY(page);
    auto *add = page->findChild<QPushButton *>("btnAdd");
    QVERIFY(add);
    QTRY_VERIFY_WITH_TIMEOUT(add->isEnabled(), Patience);
    QSignalSpy reloaded(m_sim.get(), &rcsim::Simulator::projectReloaded);
    add->click();
    auto *name = page->findChild<QLineEdit *>("edtName");
    QVERIFY(name);
    name->setText(Project);
    page->findChild<QPushButton *>("btnNext")->click();
    QVERIFY(m_questions.contains("Are you sure to create and switch to new project: demo1?"));
    QTRY_COMPARE_WITH_TIMEOUT(node("plova.project.cur_project")->getString(),
                              ControllerId + "/" + Project, Patience);
    // The whole new project is built, pushed, and the controller loads it.
    QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), Patience);
    const rcsim::LoadedProject loaded = m_sim->project();
    QCOMPARE(loaded.name, Project);
    QCOMPARE(loaded.tasks.size(), 1);
    QCOMPARE(loaded.tasks.constFirst().name, QString("task0"));
    QCOMPARE(loaded.tasks.constFirst().modules, QStringList{"main.mod"});
    QCOMPARE(m_sim->projects(), QStringList{Project});
    QCOMPARE(errors(), QStringList());
}

void TestOperatorRoad::switchesTheSoftLimitOn()
{
    QWidget *page = showPage("robot", "robot.safe.soft_limit", "plova::SoftLimitRobotPage");
    QVERIFY(page);
    QWidget *enable = page->findChild<QWidget *>("btnEnable");
    QVERIFY(enable);
    QTRY_VERIFY_WITH_TIMEOUT(enable->isEnabled(), Patience);
    QVERIFY(!node("plova.robot.soft_limit.enable")->getBool());
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rcsim::softLimitsEnabled(m_sim->model()), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(node("plova.robot.soft_limit.enable")->getBool(), Patience);
    QCOMPARE(errors(), QStringList());
}

// The new task's main routine is empty: the operator opens a line in it, builds a MoveL to
// a new point (taught at the arm's position) and types a Print line below it.
void TestOperatorRoad::writesAMoveLToANewPointAndAPrintLine()
{
    QWidget *page = showPage("project", "project.coder", "plova::CoderProjectPage");
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(page->findChild<QPushButton *>("btnProgram")->text(),
                              QString("task0"), Patience);
    QsciScintilla *editor = text();
    QVERIFY(editor);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isReadOnly(), Patience);
    QCOMPARE(editor->text(), QString("GLOBAL PROC main()\nENDPROC\n"));

    editor->setFocus();
    editor->setCursorPosition(0, editor->text(0).length() - 1);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->lines(), 4);

    QPushButton *builderButton = find<QPushButton>("btnEmpression");
    builderButton->click();
    QWidget *builder = find<QWidget>("wgtEmpression");
    QTRY_VERIFY_WITH_TIMEOUT(builder->isVisible(), Patience);
    auto *groups = builder->findChild<QComboBox *>("cmbInsGroup");
    auto *types = builder->findChild<QComboBox *>("cmbInsType");
    QVERIFY(groups && types);
    QTRY_VERIFY_WITH_TIMEOUT(groups->count() > 0, Patience);
    groups->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(types->findText("MoveL") >= 0, Patience);
    types->setCurrentIndex(types->findText("MoveL"));
    editor->setCursorPosition(1, 0);
    builder->findChild<QPushButton *>("btnInsert")->click();
    QTRY_VERIFY_WITH_TIMEOUT(editor->text().contains("MoveL robtarget0,v1000,z50,tool0"), Patience);
    // The new point was taught where the arm stands.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->requestCount("project.kn_program.get_rob_pos") > 0, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(node("plova.project.point._list")->size(), 1, Patience);

    const int moveLine = editor->text().split('\n').indexOf(
        QRegularExpression(R"(\s*MoveL robtarget0,v1000,z50,tool0)"));
    QVERIFY(moveLine > 0);
    editor->setCursorPosition(moveLine, editor->text(moveLine).length() - 1);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, R"(Print("road reached"))");
    QVERIFY(editor->text(moveLine + 1).contains(R"(Print("road reached"))"));
    m_moveLine = moveLine;
}

void TestOperatorRoad::checkBuildsAndPushesTheProgram()
{
    QWidget *page = pageWidget("plova::CoderProjectPage");
    // Saved with its button, as the operator does; the check then rebuilds and pushes.
    find<QPushButton>("btnSave")->click();
    QSignalSpy reloaded(m_sim.get(), &rcsim::Simulator::projectReloaded);
    page->findChild<QPushButton *>("btnCheck")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->requestCount("project.kn_task.check") == 1, Patience);
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(errors(), QStringList());

    // The controller's disk holds the module, its build copy and the point file.
    QVERIFY(disk("demo1/task0/main.mod").contains("MoveL robtarget0,v1000,z50,tool0"));
    const QString copy = disk("demo1/_build/task0/main.mod");
    QVERIFY2(copy.startsWith("MODULE MOD_MAIN\nGLOBAL PROC main()"), qPrintable(copy));
    QVERIFY(copy.contains(R"(Print("road reached"))"));
    QVERIFY2(disk("demo1/_build/point_list.sys").contains("robtarget0"),
             qPrintable(disk("demo1/_build/point_list.sys")));
    QCOMPARE(m_sim->project().task("task0")->modules, QStringList{"main.mod"});
}

// The operator switches the motors on and runs from the operation panel: the controller runs
// what it was pushed, the editor's pointer marker stands on the MoveL's line on its way, and
// the printed line reaches the output panel.
void TestOperatorRoad::runReachesTheMoveLAndPrints()
{
    find<QPushButton>("btnMotor")->click();
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.power")->getString(), QString("on"), Patience);

    QsciScintilla *editor = text();
    // After the page has followed each pointer report: where its marker stands.
    QList<int> marked;
    QObject probe;
    connect(controller()->notifyMobj("project.kn_program.pointer"), &doral::ModuleObject::changed,
            &probe, [&] { marked << editor->markerFindNext(0, 1 << 0); });
    QWidget *panel = pageWidget("plova::OperationSidePage");
    QVERIFY(panel);
    auto *run = panel->findChild<QPushButton *>("btnRun");
    QVERIFY(run);
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), Patience);
    QSignalSpy states(node("mestra.r.state"), &doral::ModuleObject::changed);
    run->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        !states.isEmpty() && states.constFirst().constFirst().toString() == "program_running",
        Patience);
    QCOMPARE(m_sim->requestCount("project.kn_task.run"), 1);
    QTRY_VERIFY_WITH_TIMEOUT(marked.contains(m_moveLine), Patience);

    auto *printed = pageWidget("plova::CoderProjectPage")->findChild<QTextBrowser *>("tbPrint");
    QVERIFY(printed);
    QTRY_VERIFY_WITH_TIMEOUT(printed->toPlainText().contains("road reached"), Patience);
    // The panel opened on its own at the first printed line.
    QVERIFY(printed->isVisible());
    QCOMPARE(m_sim->alarms(), QVector<QJsonObject>());
    QCOMPARE(errors(), QStringList());
}

void TestOperatorRoad::stopEndsTheRun()
{
    QWidget *panel = pageWidget("plova::OperationSidePage");
    panel->findChild<QPushButton *>("btnStop")->click();
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.state")->getString(), QString("idle"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(node("plova.project._running")->get().toList(), QVariantList(),
                              Patience);
    QCOMPARE(m_sim->requestCount("project.kn_task.stop"), 1);
    find<QPushButton>("btnMotor")->click();
    QTRY_COMPARE_WITH_TIMEOUT(node("mestra.r.power")->getString(), QString("off"), Patience);
    QCOMPARE(errors(), QStringList());
}

void TestOperatorRoad::reconnectKeepsTheProject()
{
    find<QPushButton>("btnConnection")->click();
    QPushButton *card = cardButton();
    QVERIFY(card);
    QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), Patience);
    // Everything is built: the station lets go without asking.
    const int questions = m_questions.size();
    card->click();
    QTRY_VERIFY_WITH_TIMEOUT(!controller()->isConnected(), Patience);
    QCOMPARE(m_questions.size(), questions);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim->isStationConnected(), Patience);

    QSignalSpy switched(node("plova.project.cur_project"), &doral::ModuleObject::changed);
    card->click();
    QTRY_VERIFY_WITH_TIMEOUT(controller()->isConnected(), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(
        !switched.isEmpty()
            && node("plova.project.cur_project")->getString() == ControllerId + "/" + Project,
        20000);
    QCOMPARE(find<QLabel>("lblCurProject")->text(), Project);
    QCOMPARE(m_sim->project().name, Project);
    QCOMPARE(errors(), QStringList());
}

void TestOperatorRoad::monitorShowsTheArmInThreeD()
{
    auto *quick = find<QPushButton>("btnQuick1");
    QVERIFY(quick);
    quick->click();
    QWidget *monitor = pageWidget("plova::Monitor");
    QVERIFY(monitor);
    auto *tabs = monitor->findChild<QTabWidget *>("tabWgt");
    QVERIFY(tabs);
    QTRY_VERIFY_WITH_TIMEOUT(tabs->isVisible(), Patience);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("3D Model"));
    QWidget *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = tabs->currentWidget()->findChild<QWidget *>("osg_widget"))
                                 && qstrcmp(view->metaObject()->className(), "plova_3d::OsgContainer") == 0
                                 && view->isVisible(),
                             Patience);
    QVERIFY(mapped("libosg"));
    // The controller's joints in the readout laid over the view.
    auto *joint = view->findChild<QLabel *>("lblJoint");
    QVERIFY(joint && joint->isVisible());
    const QVariantList joints = node("mestra.r.joint")->get().toList();
    QVERIFY(!joints.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(joint->text().count(','), joints.size() - 1, Patience);
    quick->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tabs->isVisible(), Patience);
    QCOMPARE(errors(), QStringList());
}

int main(int argc, char *argv[])
{
    // As the station's start sets it: the 3-D views share one GL context group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestOperatorRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_operatorroad.moc"
