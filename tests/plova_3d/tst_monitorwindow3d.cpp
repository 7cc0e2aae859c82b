// The monitor window with the 3-D model tab, against rcsim: the window adopts the page that
// the 3-D module registers and shows it first; the frame chosen on the tab reaches the
// controller through the monitor module's node; a joint jogged on the controller moves the
// model and its readout.

#include "controllerfixture.h"
#include "osgcontainer.h"
#include "osgmonitor.h"
#include "viewprobe.h"

#include "operation/iconmenu.h"
#include "operation/monitor.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using plova_3d::OsgMonitor;

namespace {

const QString SetFrame = QStringLiteral("motion.move.set_monitor_cfg");
const QString GetFrame = QStringLiteral("motion.move.get_monitor_cfg");

} // namespace

class TestMonitorWindow3D : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelTabIsFirstAndCurrent();
    void chosenFrameReachesTheController();
    void jogOnTheControllerMovesTheModel();

private:
    QTabWidget *tabs() const
    {
        return m_monitor->wgt()->findChild<QTabWidget *>(QStringLiteral("tabWgt"));
    }
    void showWindow()
    {
        QWidget *window = m_monitor->wgt();
        window->resize(814, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<plova::Monitor> m_monitor;
    QPointer<OsgMonitor> m_page;
};

void TestMonitorWindow3D::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QProcess models;
    models.start(QStringLiteral(MAKE_ARM_MODELS), {QStringLiteral("Plova")});
    QVERIFY(models.waitForFinished(60000) && models.exitCode() == 0);
}

void TestMonitorWindow3D::init()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // As the 3-D module's setup does: the page registers itself, without a parent, before
    // the monitor's init.
    m_page = new OsgMonitor(nullptr, nullptr);
    m_monitor.reset(new plova::Monitor);
    m_monitor->runToState(senk::BModule::Idle);
}

void TestMonitorWindow3D::cleanup()
{
    fixture::disconnect();
    if (m_monitor)
        m_monitor->runToState(senk::BModule::Detached);
    m_monitor.reset();
    delete m_page;
    delete m_sim;
    m_sim = nullptr;
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("plova.monitor"));
}

void TestMonitorWindow3D::modelTabIsFirstAndCurrent()
{
    QVERIFY(m_page);
    QCOMPARE(m_page->parent(), m_monitor.get());
    QVERIFY(m_monitor->submodules().contains(m_page.data()));
    QCOMPARE(tabs()->tabText(0), QStringLiteral("3D Model"));
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(tabs()->currentWidget(), m_page->wgt());
    QCOMPARE(tabs()->count(), 3);
    // The window deletes the page it adopted.
    m_monitor->runToState(senk::BModule::Detached);
    m_monitor.reset();
    QVERIFY(!m_page);
}

// The frame menu on the tab writes the monitor's node; its binding sends the change, and
// the controller's store holds it for the next connection's read.
void TestMonitorWindow3D::chosenFrameReachesTheController()
{
    QVERIFY(fixture::connectTo(m_sim));
    // The connection reads the controller's frame first.
    QTRY_COMPARE(m_sim->requestCount(GetFrame), 1);
    showWindow();
    auto *button = m_page->view()->findChild<QPushButton *>(QStringLiteral("btnCfg"));
    QTest::mouseClick(button, Qt::LeftButton);
    IconMenu *menu = m_page->frameMenu();
    QTRY_VERIFY(menu->isVisible());
    const QList<QPushButton *> entries = menu->findChildren<QPushButton *>();
    QCOMPARE(entries.size(), 3);
    QTest::mouseClick(entries.at(1), Qt::LeftButton);
    QTRY_COMPARE(m_sim->requestCount(SetFrame), 1);
    QCOMPARE(button->text(), QStringLiteral("World Coordinate"));
    rcsim::ReceivedRequest sent;
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd == SetFrame)
            sent = request;
    }
    QCOMPARE(sent.data.value(QStringLiteral("ref_coordinate")).toInt(-1), 1);
    QCOMPARE(m_sim->stored(GetFrame).value(QStringLiteral("ref_coordinate")).toInt(-1), 1);
}

// The controller jogs joint 4 while the tab is shown: the notifications it sends move
// link 4 of the model and fill the joint readout, up to the pose where the jog ended.
void TestMonitorWindow3D::jogOnTheControllerMovesTheModel()
{
    m_sim->model()->setJoints(QVector<double>(rcsim::ControllerModel::kJoints, 0.0));
    m_sim->setState({{"operate", "manual"}, {"power", "on"}, {"robot_state", "idle"}});
    QVERIFY(fixture::connectTo(m_sim));
    showWindow();
    QCOMPARE(tabs()->currentWidget(), m_page->wgt());
    const osg::Matrixd link2 = viewprobe::link(*m_page->view(), 2)->getMatrix();
    auto *controller = mestra::ControllerManager::instance();
    QVERIFY(controller->request(QStringLiteral("motion"), QStringLiteral("jog.start"),
                                QJsonObject{{"index", 3}, {"direction", true}}));
    QTRY_VERIFY(m_sim->isJogging());
    auto *joint = m_page->view()->findChild<QLabel *>(QStringLiteral("lblJoint"));
    // Moving: the readout's fourth entry leaves zero.
    QTRY_VERIFY(joint->text().section(QStringLiteral(", "), 3, 3) != QStringLiteral("0.000"));
    QVERIFY(controller->request(QStringLiteral("motion"), QStringLiteral("move.stop"), {}));
    QTRY_VERIFY(!m_sim->isJogging());
    // The last notification carries the pose the jog ended in.
    const QVector<double> joints = m_sim->model()->joints();
    QVERIFY(joints.at(3) > 0.0);
    QStringList entries;
    for (double value : joints)
        entries << QString::number(value, 'f', 3);
    QTRY_COMPARE(joint->text(), QStringLiteral("(%1)").arg(entries.join(QStringLiteral(", "))));
    const osg::Matrixd target = osg::Matrixd::rotate(osg::DegreesToRadians(joints.at(3)),
                                                     osg::Y_AXIS);
    QTRY_VERIFY(viewprobe::sameMatrix(viewprobe::link(*m_page->view(), 4)->getMatrix(), target));
    // The joints not jogged stayed where they were.
    QVERIFY(viewprobe::sameMatrix(viewprobe::link(*m_page->view(), 2)->getMatrix(), link2));
}

QTEST_MAIN(TestMonitorWindow3D)
#include "tst_monitorwindow3d.moc"
