// Pages nobody opened, against rcsim: a page's look waits for its first show, but its node
// bindings and the requests of each connection do not. A page never shown holds the
// controller's values; shown, it displays them with its look.

#include "controllerfixture.h"
#include "forgetproject.h"
#include "iorecords.h"
#include "robotstation.h"
#include "rsyncdaemon.h"

#include "language/recordfiles.h"
#include "project/guideproject.h"
#include "project/ioguidepage.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/basesettingpage.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using iorecords::node;

namespace {

// Counts the Show events of a widget.
class ShowCount : public QObject
{
public:
    explicit ShowCount(QWidget *watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
    int shows = 0;
};

// What a page shows in its widget named name: a label's text, a combo box's index, a table's
// first column.
QVariant shown(const QWidget *page, const QString &name)
{
    const QObject *widget = page->findChild<QObject *>(name);
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentIndex();
    if (const auto *number = qobject_cast<const QDoubleSpinBox *>(widget))
        return number->value();
    if (const auto *table = qobject_cast<const QTableWidget *>(widget)) {
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
        return names;
    }
    return QVariant();
}

// The values at path as the list page's first column would show them: the names of a list's
// records, else the value itself.
QVariant held(const QString &path)
{
    const doral::ModuleObject *held = doral::m(path);
    if (!path.endsWith(QLatin1String("._list")))
        return held->get();
    QStringList names;
    for (const doral::ModuleObject *record : held->cmobjs())
        names << record->cmobj(QStringLiteral("name"))->getString();
    return names;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString() && a.toStringList() == b.toStringList();
}

} // namespace

class TestUnshownPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void neverShownPageHoldsTheControllersValues_data();
    void neverShownPageHoldsTheControllersValues();
    void heavyPartsWaitForTheFirstShow_data();
    void heavyPartsWaitForTheFirstShow();

private:
    // The page named name, its module started and connected to a controller that holds
    // seeded under the get request.
    mestra::BaseSettingPage *startRobot(const QString &name, const QString &get,
                                        const QJsonObject &seeded);
    // The IO signal page, its project on the controller holding two signals.
    mestra::BaseSettingPage *startProject();

    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<RobotStation> m_robot;
    std::unique_ptr<RsyncDaemon> m_daemon;
    std::unique_ptr<plova::GuideProject> m_project;
};

void TestUnshownPages::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
    QVERIFY(fixture::manager()->hasSchema());
}

void TestUnshownPages::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_robot.reset();
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    forgetProject(this);
}

mestra::BaseSettingPage *TestUnshownPages::startRobot(const QString &name, const QString &get,
                                                      const QJsonObject &seeded)
{
    m_sim = fixture::startSimulator(this);
    if (!m_sim)
        return nullptr;
    if (!get.isEmpty())
        m_sim->model()->seed(get, seeded);
    m_robot.reset(new RobotStation);
    for (mestra::BaseSettingPage *page : m_robot->pages()) {
        if (page->name() == name)
            return page;
    }
    return nullptr;
}

mestra::BaseSettingPage *TestUnshownPages::startProject()
{
    m_daemon.reset(new RsyncDaemon);
    mestra::SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    // The project's IO signals, on the controller and already in the workspace, so that the
    // project change finds them whether or not the connection's pull got through.
    doral::ModuleObject *signals_ = node(QStringLiteral("unshown.io"));
    signals_->importFromJson(this, QJsonArray{iorecords::signal("valve", 2, 0, 3, 3),
                                              iorecords::signal("gripper_closed", 1, 0, 4, 4)});
    const QString file = RecordFiles::fileName(QStringLiteral("io"));
    for (const QString &folder :
         {m_daemon->remote() + "/proj", m_daemon->workspace() + "/RC1/proj"}) {
        QDir().mkpath(folder);
        if (!RecordFiles::write(signals_, folder + '/' + file))
            return nullptr;
    }
    doral::m(QStringLiteral("unshown"))->remove(this, QStringLiteral("io"));
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Idle);
    m_sim = fixture::startSimulator(this);
    if (!m_sim)
        return nullptr;
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/proj/_build/proj.prj"));
    m_sim->setId(QStringLiteral("RC1"));
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<plova::IoGuidePage *>(module))
            return page;
    }
    return nullptr;
}

void TestUnshownPages::neverShownPageHoldsTheControllersValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QJsonObject>("seeded");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("value");
    // The form itself waits for the first show: before it, the page has no widget to show
    // the value in, and a save sends nothing.
    QTest::addColumn<QString>("formWaits");
    QTest::newRow("setting page")
        << "controller" << QString() << QJsonObject() << "plova.robot.controller.mac_addr"
        << "lblMac" << QVariant(QStringLiteral("00-1b-21-3a-4c-5d")) << QString();
    QTest::newRow("safety page")
        << "collision" << "safety.collision.get_params"
        << QJsonObject{{"enable", false}, {"coeff_level", 2}}
        << "plova.robot.collision.coeff_level" << "cmbF1" << QVariant(2) << QString();
    QTest::newRow("safety page, form on first show")
        << "monitor" << "safety.monitor.get_params"
        << QJsonObject{{"enable_total_power", false}, {"total_power", 1234}}
        << "plova.robot.monitor.total_power" << "dspnJ1Tp" << QVariant(1234)
        << "safety.monitor.set_params";
    QTest::newRow("soft limit, form on first show")
        << "soft_limit" << "safety.soft_limit.get_params"
        << QJsonObject{{"enable", false},
                       {"lower", QJsonArray{-12, -20, -30, -40, -50, -60, -70}},
                       {"upper", QJsonArray{12, 20, 30, 40, 50, 60, 70}}}
        << "plova.robot.soft_limit.upper.#0" << "dspnMax1" << QVariant(12)
        << "safety.soft_limit.set_params";
    QTest::newRow("safe area, form on first show")
        << "area" << "safety.area.get_params"
        << QJsonObject{{"enable", false}, {"type", 1}, {"action", 1}}
        << "plova.robot.area.action" << "cmbAction" << QVariant(1) << "safety.area.set_params";
    QTest::newRow("collaboration, form on first show")
        << "collaboration" << "safety.collaboration.get_params"
        << QJsonObject{{"enable", false}, {"override", 77}}
        << "plova.robot.collaboration.override" << "dspnOverride" << QVariant(77)
        << "safety.collaboration.set_params";
    QTest::newRow("body parameters, form on first show")
        << "BodyParams" << "robot.body.get_DH_params"
        << QJsonObject{{"DH_params", QJsonArray{11.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}
        << "plova.robot.body.DH_params.#0" << "dspnAxis_1_1" << QVariant(11.5)
        << "robot.body.set_DH_params";
    QTest::newRow("list page") << "io" << QString() << QJsonObject()
                               << "plova.project.io._list" << "tblWgtIos"
                               << QVariant(QStringList{"valve", "gripper_closed"}) << QString();
}

void TestUnshownPages::neverShownPageHoldsTheControllersValues()
{
    QFETCH(QString, page);
    QFETCH(QString, get);
    QFETCH(QJsonObject, seeded);
    QFETCH(QString, path);
    QFETCH(QString, widget);
    QFETCH(QVariant, value);
    QFETCH(QString, formWaits);
    mestra::BaseSettingPage *unshown =
        page == QLatin1String("io") ? startProject() : startRobot(page, get, seeded);
    QVERIFY(unshown);
    const ShowCount count(unshown->wgt());

    QVERIFY(fixture::connectTo(m_sim));
    QTRY_VERIFY_WITH_TIMEOUT(sameValue(held(path), value), 10000);
    if (formWaits.isEmpty()) {
        QTRY_VERIFY(sameValue(shown(unshown->wgt(), widget), value));
    } else {
        QVERIFY(!unshown->wgt()->findChild<QWidget *>(widget));
        unshown->saveNow();
        QVERIFY(!fixture::manager()
                     ->execRequest(QStringLiteral("system.state.get_operate"), nullptr)
                     ->isEmptyMobj());
        QCOMPARE(m_sim->requestCount(formWaits), 0);
        QVERIFY(sameValue(held(path), value));
    }
    QCOMPARE(count.shows, 0);
    // Nothing of its look yet: the page's sheet comes with its first show.
    QVERIFY(unshown->wgt()->styleSheet().isEmpty());

    if (m_robot)
        m_robot->show(unshown);
    else
        unshown->wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(unshown->wgt()->window()));
    QVERIFY(unshown->wgt()->isVisible());
    QVERIFY(!unshown->wgt()->styleSheet().isEmpty());
    QVERIFY(sameValue(shown(unshown->wgt(), widget), value));
    QVERIFY(sameValue(held(path), value));
}

void TestUnshownPages::heavyPartsWaitForTheFirstShow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QJsonObject>("seeded");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("picture");
    // Dynamics off: the first point can be taken.
    QTest::newRow("base calibration: the point to take")
        << "base_calibration" << "dynamic.control.get_dynamics_enable_state"
        << QJsonObject{{"dynamics_enable_state", false}} << "btnP1" << "lblPixmap"
        << ":/plova/images/calibration/base_point6_1.jpg";
}

// A picture a page shows is decoded with its first show, the one its state asks for then;
// a page never opened holds none.
void TestUnshownPages::heavyPartsWaitForTheFirstShow()
{
    QFETCH(QString, page);
    QFETCH(QString, get);
    QFETCH(QJsonObject, seeded);
    QFETCH(QString, ready);
    QFETCH(QString, label);
    QFETCH(QString, picture);
    mestra::BaseSettingPage *unshown = startRobot(page, get, seeded);
    QVERIFY(unshown);
    QVERIFY(fixture::connectTo(m_sim));
    auto *holder = unshown->wgt()->findChild<QLabel *>(label);
    auto *readyWidget = unshown->wgt()->findChild<QWidget *>(ready);
    QVERIFY(holder && readyWidget);
    // The answer is in: the page's state asks for the picture.
    QTRY_VERIFY_WITH_TIMEOUT(readyWidget->isEnabledTo(unshown->wgt()), 10000);
    QVERIFY(holder->pixmap(Qt::ReturnByValue).isNull());

    m_robot->show(unshown);
    QVERIFY(QTest::qWaitForWindowExposed(unshown->wgt()->window()));
    QVERIFY(QFile::exists(picture));
    QCOMPARE(holder->pixmap(Qt::ReturnByValue).toImage(), QImage(picture));
}

QTEST_MAIN(TestUnshownPages)
#include "tst_unshownpages.moc"
