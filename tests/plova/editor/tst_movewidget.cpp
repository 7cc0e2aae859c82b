// The motion editor and its point item: templates of the nine motions, default speed and
// zone, the default work object left out, offsets, and points that do not exist yet stored
// from the robot's position (rcsim on loopback) once the statement is placed, with fresh
// names proposed for the next one.

#include "builderfixture.h"
#include "controllerfixture.h"

#include "editor/knempression.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/movewidget.h"
#include "editor/widgets/robtargetitem.h"
#include "editor/widgets/valuewidget.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Each test drives a real KNEmpression builder. show() picks an instruction type in the builder's
// value container and returns the MoveWidget it then holds, and the other helpers read that
// editor's point items, the simulator's request log and the project's point list.
class TestMoveWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pointItem_data();
    void pointItem();
    void nineMotions_data();
    void nineMotions();
    void statements_data();
    void statements();
    void newPointsAreStoredOncePlaced_data();
    void newPointsAreStoredOncePlaced();
    void buildingAloneChangesNothing();
    void controllerTroubleStillPlaces_data();
    void controllerTroubleStillPlaces();

private:
    // Looked up by object name on each call, so it always finds the container of the builder made
    // in init().
    ValueWidget *container() const { return m_builder->findChild<ValueWidget *>("wgtInsValue"); }
    MoveWidget *show(KNDefines::InstructionType type)
    {
        container()->setInstruction(type);
        // qobject_cast gives null when the content for that type is not a MoveWidget, which
        // nineMotions checks before using it.
        return qobject_cast<MoveWidget *>(container()->content());
    }
    QList<RobtargetItem *> points() const
    {
        // Only direct children are returned, in child order. For MoveC the first is the auxiliary
        // point and the second is the target, as the statement expected after insert() shows.
        return container()->content()->findChildren<RobtargetItem *>(
            QString(), Qt::FindDirectChildrenOnly);
    }
    int positionRequests() const
    {
        int count = 0;
        // Counts requests by command name alone, and the bool from the comparison adds 1 or 0.
        // Each such request is a position read for a point being stored.
        for (const rcsim::ReceivedRequest &request : m_sim->requestLog())
            count += request.cmd == QLatin1String("project.kn_program.get_rob_pos");
        return count;
    }
    QStringList pointNames() const
    {
        QStringList names;
        // Reads every listed point's name in list order. init() adds four, so any name past those
        // four was stored when a statement was placed.
        for (doral::ModuleObject *point : doral::m("plova.project.point._list")->cmobjs())
            names.append(point->cmobj("name")->getString());
        return names;
    }
    QStringList insert()
    {
        // The spy exists before the click, so an emission during the click is caught. An empty
        // result means nothing was built, for example because check refused the statement.
        QSignalSpy built(m_builder.get(), &KNEmpression::empressionBuilded);
        m_builder->findChild<QPushButton *>("btnInsert")->click();
        QStringList texts;
        for (const QList<QVariant> &args : qAsConst(built))
            texts.append(args.at(0).toString());
        return texts;
    }

    // The fixture is made once for all tests and the builder is remade in each init(). m_sim is
    // set only by tests that need a controller and is released in cleanup().
    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
    rcsim::Simulator *m_sim = nullptr;
};

void TestMoveWidget::initTestCase()
{
    // Settings are prepared before the fixture is made, and hasSchema confirms that the controller
    // schema is present before any test runs.
    fixture::prepareSettings();
    m_fixture.reset(new BuilderFixture);
    QVERIFY(fixture::manager()->hasSchema());
}

void TestMoveWidget::init()
{
    // Every test starts from the same project. It holds points p1, p2, p10 and j1, trigger data
    // trg1, work object wobj1 and signal di1, which are the names the templates and statements
    // below use.
    BuilderFixture::resetProject();
    BuilderFixture::addRecords("point", {BuilderFixture::point("p1", false),
                                         BuilderFixture::point("p2", false),
                                         BuilderFixture::point("p10", false),
                                         BuilderFixture::point("j1", true)});
    BuilderFixture::addRecords("var", {BuilderFixture::variable("trg1", "triggdata")});
    BuilderFixture::addRecords("wobj", {QJsonObject{{"name", "wobj1"}}});
    BuilderFixture::addRecords("io", {BuilderFixture::signal("di1", 1)});
    m_builder.reset(new KNEmpression);
    m_builder->show();
    // Drops messages left over from setup, so each test counts only its own error messages.
    m_fixture->takeMessages(QString());
}

void TestMoveWidget::cleanup()
{
    // The builder goes first. Then, only when a test started a simulator, the connection is closed
    // and the simulator deleted, and m_sim is left null for the next test.
    m_builder.reset();
    if (m_sim) {
        fixture::disconnect();
        delete m_sim;
        m_sim = nullptr;
    }
}

void TestMoveWidget::pointItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset"); // 0 none, 1 Offs, 2 RelTool
    QTest::addColumn<QString>("point");
    QTest::newRow("a bare name") << "p10" << 0 << "p10";
    // Offs and RelTool wrap the point name in numbers: pointName gives only the inner name p10,
    // while value gives back the whole text.
    QTest::newRow("Offs") << "Offs(p10,1.5,-2,300)" << 1 << "p10";
    QTest::newRow("RelTool") << "RelTool(p10,1,2,3,4,5,6)" << 2 << "p10";
}

void TestMoveWidget::pointItem()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, point);
    RobtargetItem item("Target point:", false, m_builder.get());
    item.setValue(text);
    // setValue parses the text into the offset combo index. Only the group box for that offset is
    // visible: grpoffs for Offs, grpreltool for RelTool and neither for a bare name.
    QCOMPARE(item.findChild<CmbItem *>("cmbOffset")->comboBox()->currentIndex(), offset);
    QCOMPARE(item.findChild<QGroupBox *>("grpoffs")->isVisibleTo(&item), offset == 1);
    QCOMPARE(item.findChild<QGroupBox *>("grpreltool")->isVisibleTo(&item), offset == 2);
    QCOMPARE(item.pointName(), point);
    QCOMPARE(item.value(), text);
    // p10 is one of the points added in init(), so it is not a new point.
    QVERIFY(!item.isNewPoint());
    // Back to no offset: the bare name.
    item.findChild<CmbItem *>("cmbOffset")->comboBox()->setCurrentIndex(0);
    QCOMPARE(item.value(), point);

    // A name not yet in the point list marks the item as new, and check still accepts it.
    item.setPointName("pnew");
    QVERIFY(item.isNewPoint());
    QVERIFY(item.check());
    item.setPointName("P10"); // a listed point in another case: the name rules refuse it
    QVERIFY(!item.check());
    // An empty name is refused as well.
    item.setPointName("");
    QVERIFY(!item.check());
    // Each refused check posts one error message, so the two refusals above give two.
    QCOMPARE(m_fixture->takeMessages("error").size(), 2);
}

void TestMoveWidget::nineMotions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("built"); // a new editor's statement
    // A fresh editor proposes robtarget0, or jointtarget0 for MoveAbsJ, plus robtarget1 when the
    // motion needs two points. The defaults are v1000, z50 and tool0, with no work object.
    QTest::newRow("MoveAbsj") << int(KNDefines::MoveAbsj)
                              << "MoveAbsJ jointtarget0,v1000,z50,tool0";
    QTest::newRow("MoveJ") << int(KNDefines::MoveJ) << "MoveJ robtarget0,v1000,z50,tool0";
    QTest::newRow("MoveL") << int(KNDefines::MoveL) << "MoveL robtarget0,v1000,z50,tool0";
    QTest::newRow("MoveC two proposals") << int(KNDefines::MoveC)
                                         << "MoveC robtarget0,robtarget1,v1000,z50,tool0";
    // MoveT takes two numbers after its two points, and both start at 0.
    QTest::newRow("MoveT") << int(KNDefines::MoveT)
                           << "MoveT robtarget0,robtarget1,0,0,v1000,z50,tool0";
    // SearchL puts signal di1 first and has no zone. The Trigg motions put trigger data trg1 after
    // the speed.
    QTest::newRow("SearchL: no zone") << int(KNDefines::SearchL)
                                      << "SearchL di1,robtarget0,robtarget1,v1000,tool0";
    QTest::newRow("TriggJ") << int(KNDefines::TriggJ)
                            << "TriggJ robtarget0,v1000,trg1,z50,tool0";
    QTest::newRow("TriggL") << int(KNDefines::TriggL)
                            << "TriggL robtarget0,v1000,trg1,z50,tool0";
    QTest::newRow("TriggC") << int(KNDefines::TriggC)
                            << "TriggC robtarget0,robtarget1,v1000,trg1,z50,tool0";
}

void TestMoveWidget::nineMotions()
{
    QFETCH(int, type);
    QFETCH(QString, built);
    MoveWidget *editor = show(KNDefines::InstructionType(type));
    QVERIFY(editor);
    QCOMPARE(editor->value(), built);
}

void TestMoveWidget::statements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("built");
    QTest::addColumn<bool>("accepted");
    const int moveJ = KNDefines::MoveJ;
    QTest::newRow("another work object stays") << moveJ << "MoveJ p1,v100,fine,tool0,wobj1"
                                                << "MoveJ p1,v100,fine,tool0,wobj1" << true;
    // wobj0 is dropped from the rebuilt statement, while any other work object is kept.
    QTest::newRow("wobj0 is left out") << moveJ << "MoveJ p1,v100,fine,tool0,wobj0"
                                       << "MoveJ p1,v100,fine,tool0" << true;
    QTest::newRow("no work object") << moveJ << "MoveJ p1,v100,fine,tool0"
                                    << "MoveJ p1,v100,fine,tool0" << true;
    QTest::newRow("Offs") << moveJ << "MoveJ Offs(p1,0,0,100),v1000,z50,tool0,wobj1"
                          << "MoveJ Offs(p1,0,0,100),v1000,z50,tool0,wobj1" << true;
    QTest::newRow("RelTool") << int(KNDefines::MoveL)
                             << "MoveL RelTool(p1,0,0,10,0,0,90),v1000,z50,tool0"
                             << "MoveL RelTool(p1,0,0,10,0,0,90),v1000,z50,tool0" << true;
    QTest::newRow("SearchL switch") << int(KNDefines::SearchL)
                                    << "SearchL \\Stop di1,p1,p2,v1000,tool0"
                                    << "SearchL \\Stop di1,p1,p2,v1000,tool0" << true;
    // The value 10001 is kept in the built text, but check refuses it as out of range.
    QTest::newRow("MoveT spiral out of range")
        << int(KNDefines::MoveT) << "MoveT p1,p2,10001,0,v1000,z50,tool0"
        << "MoveT p1,p2,10001,0,v1000,z50,tool0" << false;
    // A MoveL statement given to the MoveJ editor is not taken, and the editor keeps its own
    // template.
    QTest::newRow("another instruction changes nothing")
        << moveJ << "MoveL p1,v100,fine,tool0" << "MoveJ robtarget0,v1000,z50,tool0" << true;
}

void TestMoveWidget::statements()
{
    QFETCH(int, type);
    QFETCH(QString, statement);
    QFETCH(QString, built);
    QFETCH(bool, accepted);
    MoveWidget *editor = show(KNDefines::InstructionType(type));
    // The value is compared before check is asked, so a refused statement is still rebuilt as
    // given.
    editor->setValue(statement);
    QCOMPARE(editor->value(), built);
    QCOMPARE(editor->check(), accepted);
}

void TestMoveWidget::newPointsAreStoredOncePlaced_data()
{
    // Each row gives the names typed into the two MoveC fields, the names expected to be added to
    // the point list, and the names the fields propose afterwards.
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("proposed");
    // Both new names are stored, and each field counts on from its own name, giving pa2 and pb2.
    QTest::newRow("two new points") << "pa1" << "pb1" << QStringList{"pa1", "pb1"}
                                    << QStringList{"pa2", "pb2"};
    // The same new name in both fields is stored once. The two proposals count on from it to pc6
    // and pc7, so they do not clash with each other.
    QTest::newRow("one name in both fields") << "pc5" << "pc5" << QStringList{"pc5"}
                                             << QStringList{"pc6", "pc7"};
    // Listed points store nothing. The proposals become p3 and p4, names with the same prefix that
    // are not yet in the list.
    QTest::newRow("listed points") << "p1" << "p2" << QStringList() << QStringList{"p3", "p4"};
}

void TestMoveWidget::newPointsAreStoredOncePlaced()
{
    QFETCH(QString, auxiliary);
    QFETCH(QString, target);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, proposed);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
    // The joint position the simulator reports; each stored point must carry exactly these seven
    // values.
    m_sim->model()->setJoints({0, 15, 0, -90, 0, 75, 0});

    show(KNDefines::MoveC);
    const QList<RobtargetItem *> items = points();
    QCOMPARE(items.size(), 2);
    items.at(0)->setPointName(auxiliary);
    items.at(1)->setPointName(target);
    // The first CmbItem in the editor is the speed, as the v100 in the expected statement shows.
    container()->content()->findChild<CmbItem *>()->setValue("v100");
    // The built flag is set to true before inserting. Afterwards it must still be true only when
    // no point was stored.
    doral::m("plova.project.point.built")->set(nullptr, true);
    QCOMPARE(insert(), QStringList{QStringLiteral("MoveC %1,%2,v100,z50,tool0")
                                       .arg(auxiliary, target)});
    // One position request is made per stored point, so pc5, typed twice, is asked for only once.
    QCOMPARE(positionRequests(), stored.size());
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd == QLatin1String("project.kn_program.get_rob_pos")) {
            // The request carries the statement's tool and wobj0, the default work object that the
            // statement leaves out.
            QCOMPARE(request.data.value("tool").toString(), QStringLiteral("tool0"));
            QCOMPARE(request.data.value("wobj").toString(), QStringLiteral("wobj0"));
        }
    }
    for (const QString &name : stored) {
        QVERIFY2(pointNames().contains(name), qPrintable(pointNames().join(',')));
        // pointNames() reads the list in order, so the index in the names is also the index in the
        // point list.
        const int index = pointNames().indexOf(name);
        doral::ModuleObject *point = doral::m("plova.project.point._list")->cmobj(index);
        QCOMPARE(point->cmobj("property")->getString(), QStringLiteral("cart"));
        QCOMPARE(point->rmobj("joint.inner_pos")->exportToJson(),
                 QJsonValue(QJsonArray{0, 15, 0, -90, 0, 75, 0}));
    }
    // The four points from init() plus each stored point.
    QCOMPARE(pointNames().size(), 4 + stored.size());
    QCOMPARE(doral::m("plova.project.point.built")->get(), QVariant(stored.isEmpty()));
    // After placing, each field shows its next proposal from the row.
    QCOMPARE(items.at(0)->pointName(), proposed.at(0));
    QCOMPARE(items.at(1)->pointName(), proposed.at(1));
}

// Building is asked for without placing anything: no request, no point, no new proposal.
void TestMoveWidget::buildingAloneChangesNothing()
{
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
    MoveWidget *editor = show(KNDefines::MoveL);
    points().at(0)->setPointName("pnew");
    // Asking for the value twice gives the same text both times, and the count below shows that no
    // position was requested.
    QCOMPARE(editor->value(), QStringLiteral("MoveL pnew,v1000,z50,tool0"));
    QCOMPARE(editor->value(), QStringLiteral("MoveL pnew,v1000,z50,tool0"));
    QVERIFY(editor->check());
    // A refused check stops the builder before any build.
    points().at(0)->setPointName("P1");
    // P1 differs from the listed p1 only by case, so check refuses it and insert emits nothing.
    QCOMPARE(insert(), QStringList());
    QCOMPARE(positionRequests(), 0);
    QCOMPARE(pointNames().size(), 4);
    // The refused name stays as typed, and no new name is proposed.
    QCOMPARE(points().at(0)->pointName(), QStringLiteral("P1"));
}

void TestMoveWidget::controllerTroubleStillPlaces_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::newRow("error code") << "error";
    QTest::newRow("no answer") << "silence";
    QTest::newRow("disconnected") << "offline";
}

// The statement still goes in and the proposals advance; the list keeps its points, and a
// failed answer is told.
void TestMoveWidget::controllerTroubleStillPlaces()
{
    QFETCH(QString, trouble);
    // For "error" and "silence" a simulator answers the position request with an error code or not
    // at all. For "offline" no controller is connected.
    if (trouble != "offline") {
        // The controller timeout is lowered so that the unanswered request in the "silence" row
        // fails sooner.
        mestra::SettingManager::set(QStringLiteral("rc_timeout"), 300);
        m_sim = fixture::startSimulator(this);
        QVERIFY(m_sim);
        QVERIFY(fixture::connectTo(m_sim));
        if (trouble == "error")
            m_sim->setErrorCode("project.kn_program.get_rob_pos", 20000);
        else
            m_sim->setDropped("project.kn_program.get_rob_pos");
    }
    show(KNDefines::MoveL);
    points().at(0)->setPointName("pnew");
    QCOMPARE(insert(), QStringList{"MoveL pnew,v1000,z50,tool0"});
    // No position arrived, so no point is stored, yet the proposal still moves on from pnew to
    // pnew0.
    QCOMPARE(pointNames().size(), 4);
    QCOMPARE(points().at(0)->pointName(), QStringLiteral("pnew0"));
    // Offline, no request is made and no error is shown. Otherwise the single failed request posts
    // exactly one error message.
    if (trouble == "offline") {
        QCOMPARE(m_fixture->takeMessages("error"), QStringList());
    } else {
        QCOMPARE(positionRequests(), 1);
        QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    }
    // Restored so the tests that follow use the usual timeout.
    mestra::SettingManager::set(QStringLiteral("rc_timeout"), 3000);
}

QTEST_MAIN(TestMoveWidget)
#include "tst_movewidget.moc"
