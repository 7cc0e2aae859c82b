// Requests through the station's ControllerManager against rcsim on loopback: what goes
// out, how answers land in the nodes, the command results, and waiting for an answer.

#include "controllerfixture.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/nodebinder.h>
#include <mestra/settingmanager.h>

#include <QJsonArray>
#include <QPointer>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

using mestra::ControllerManager;
using mestra::SettingManager;

namespace {

QJsonObject json(doral::ModuleObject *node)
{
    return node->exportToJson().toObject();
}

// The data of the last request of that name that reached the simulator.
QJsonObject lastSent(const rcsim::Simulator *sim, const QString &name)
{
    // Walks the simulator's request log from the newest entry backwards, so when a command went
    // out several times the latest data wins; if that command never went out, the result is an
    // empty object, which then fails the comparison against the expected data.
    const auto log = sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == name)
            return log.at(i).data;
    }
    return {};
}

} // namespace

// The manager is fetched once for the whole run, but each test gets a fresh simulator and
// connection from init() and loses them in cleanup(). Node contents left by an earlier test may
// still be present, which is why several checks compare against a snapshot or use "!=" instead of
// an exact earlier value. Qt Test runs the slots in the order they are declared.
class TestControllerRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answerRefillsTheResponseThenTurnsTheCommandTrue();
    void errorCodeLeavesTheResponseAndTurnsTheCommandFalse_data();
    void errorCodeLeavesTheResponseAndTurnsTheCommandFalse();
    void unansweredRequestTimesOutFalseAndItsLateAnswerIsDropped();
    void requestSendsTheNodeAsFilledAndUnwrittenMembersKeepTheirValues();
    void requestWithGroupSendsExactlyTheGivenData_data();
    void requestWithGroupSendsExactlyTheGivenData();
    void requestWithNodeSendsOnlyTheFieldsTheCommandTakes();
    void execRequestReturnsTheResponseNodeOnSuccess();
    void execRequestReturnsTheEmptyNodeWithoutAnAnswer_data();
    void execRequestReturnsTheEmptyNodeWithoutAnAnswer();
    void execRequestEndsAtOnceWhenTheLinkDropsMidWait();
    void outerWaitAnsweredDuringAnInnerWaitReturnsItsAnswer();
    void callerDestroyedDuringTheWaitIsSeenThroughItsGuard();
    void waitInsideAHandlerOfTheLinkGetsItsAnswer();
    void connectionToAResponseFieldSurvivesLaterAnswers();
    void notificationRefillsItsNodeWholeBeforeChanged();
    void lastNotifyDataHoldsOnlyWhatTheLastNotificationCarried();
    void lastResponseDataHoldsOnlyWhatTheLastAnswerCarried();
    void nestedContentOfAnAnswerIsReplacedExactly();
    void fieldsOfTheWrongTypeAreDropped();
    void answerWithoutDataStillMarksTheNode();
    void signalDetailAnswerFillsTheSettingsNodeByItsOtherName();
    void savedSettingsGoOutWithTheFieldsTheCommandTakes();
    void execRequestWithoutWaitingReturnsBeforeTheAnswer();
    // Leaves the application quitting: keep it last.
    void nothingWaitsOnceTheApplicationQuits();

private:
    // Fetched once in initTestCase() and never deleted here.
    ControllerManager *m_manager = nullptr;
    // Owned by the test: created in init() for every test function or data row and deleted in
    // cleanup().
    rcsim::Simulator *m_sim = nullptr;
};

void TestControllerRequests::initTestCase()
{
    // The 400 ms time-out applies to request(), which does not block; execRequest() is bounded by
    // "rc_timeout", which init() resets for every test. The fixture must hold these settings
    // before the manager is fetched on the next line.
    fixture::prepareSettings({{"rc_request_timeout", 400}});
    m_manager = fixture::manager();
    // Every test names commands from the schema, so the whole run stops here if the manager has
    // none.
    QVERIFY(m_manager->hasSchema());
}

void TestControllerRequests::init()
{
    // Reset before each test because the error-code test switches the language and the time-out
    // tests shorten rc_timeout; without this reset the next test would inherit those values.
    SettingManager::set("language", "en");
    SettingManager::set("rc_timeout", 3000);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
}

void TestControllerRequests::cleanup()
{
    // Disconnects through the fixture before deleting the simulator; m_sim is then cleared so
    // nothing keeps a dangling pointer into the next test.
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

// Checks the order of the two signals: the response node's changed() fires first, and its handler
// already reads version "2.4.1". A handler reacting to the command turning true can therefore rely
// on the whole answer already being in place.
void TestControllerRequests::answerRefillsTheResponseThenTurnsTheCommandTrue()
{
    const QString name = "system.controller.get_params";
    m_sim->setReply(name, 0, {{"version", "2.4.1"}, {"robot_type", "Plova7Zent"}});
    QStringList events;
    // Serves as the receiver of the lambdas, so the connections end when it is destroyed at the
    // end of the test, before the captured locals go out of scope; the manager's nodes outlive the
    // test.
    QObject context;
    doral::ModuleObject *response = m_manager->responseMobj(name);
    connect(response, &doral::ModuleObject::changed, &context, [&] {
        events << "response " + response->cmobj("version")->getString();
    });
    connect(m_manager->cmdMobj(name), &doral::ModuleObject::changed, &context,
            [&](const QVariant &value) { events << "cmd " + value.toString(); });
    QVERIFY(m_manager->request(name));
    // request() returns as soon as the request is sent, so QTRY spins the event loop until both
    // handlers have run.
    QTRY_COMPARE(events.size(), 2);
    QCOMPARE(events, (QStringList{"response 2.4.1", "cmd true"}));
    QCOMPARE(response->cmobj("robot_type")->getString(), QString("Plova7Zent"));
    QVERIFY(m_manager->cmdMobj(name)->getBool());
}

// Each row gives the command, the code the simulator answers with, the station language and the
// exact title that gets logged. The rows cover a code shared by all commands, a code of the
// command itself, an unknown code, Chinese text for a described command and for an undescribed
// one, and a calibration step.
void TestControllerRequests::errorCodeLeavesTheResponseAndTurnsTheCommandFalse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // The message names the step in the user's language; the request name is for the log.
    QTest::newRow("global code") << "system.state.switch_auto" << 10001 << "en"
        << "Switching to automatic mode was refused by the controller: operate mode error "
           "(error 10001)";
    QTest::newRow("command's own code") << "network.socket.set_params" << 10027 << "en"
        << "Writing the socket settings was refused by the controller: the remote server is "
           "not available (error 10027)";
    QTest::newRow("unknown code") << "motion.jog.get_params" << 4242 << "en"
        << "Reading the jog settings was refused by the controller: unknown error (error 4242)";
    QTest::newRow("chinese, described command")
        << "motion.jog.start" << 10002 << "cn"
        << QString::fromUtf8("控制器拒绝了开始JOG：电机上电状态错误（错误码 10002）");
    QTest::newRow("chinese, a step the descriptions lack")
        << "motion.jog.get_params" << 30000 << "cn"
        << QString::fromUtf8("控制器拒绝了读取JOG参数：操作过于频繁（错误码 30000）");
    QTest::newRow("calibration step") << "robot.calibrate.frame" << 1 << "en"
        << "Frame calibration was refused by the controller: point too close [1] (error 1)";
}

void TestControllerRequests::errorCodeLeavesTheResponseAndTurnsTheCommandFalse()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, language);
    QFETCH(QString, text);
    // Only this row's language; init() resets it to "en" for the next one.
    SettingManager::set("language", language);
    // The station's Chinese texts, as the page layer installs them in a Chinese station.
    QTranslator chinese;
    // The translator is installed only for "cn" rows. The scope guard below still runs for the
    // others, where removeTranslator() just returns false and does nothing.
    if (language == QLatin1String("cn")) {
        // MESTRA_CN_QM is a path the build defines; the row fails here if the file cannot be
        // loaded.
        QVERIFY(chinese.load(QStringLiteral(MESTRA_CN_QM)));
        QCoreApplication::installTranslator(&chinese);
    }
    // The guard also runs when a QVERIFY or QCOMPARE returns early, so a failing row cannot leave
    // the Chinese texts installed for later rows and tests.
    const auto removeChinese =
        qScopeGuard([&] { QCoreApplication::removeTranslator(&chinese); });
    // Captures only what is logged while it lives, so the comparison at the end sees this
    // request's title alone.
    fixture::LogCapture log;
    // The reply carries data, but because the code is non-zero that data must not reach the
    // response node. The whole node is compared before and after the request.
    m_sim->setReply(name, code, {{"step", 9}});
    doral::ModuleObject *response = m_manager->responseMobj(name);
    const QJsonObject before = json(response);
    QSignalSpy responseChanged(response, &doral::ModuleObject::changed);
    QSignalSpy cmdChanged(m_manager->cmdMobj(name), &doral::ModuleObject::changed);
    QVERIFY(m_manager->request(name));
    QVERIFY(cmdChanged.wait());
    QCOMPARE(cmdChanged.count(), 1);
    // The first argument of the first emission is the command's new value.
    QCOMPARE(cmdChanged.first().first().toBool(), false);
    QCOMPARE(responseChanged.count(), 0);
    QCOMPARE(json(response), before);
    QCOMPARE(log.titles(), QStringList{text});
}

// Timeline: the request goes out at 0 ms, the time-out turns the command false at 400 ms, and the
// answer reaches the manager at about 1200 ms. That late answer must change nothing.
void TestControllerRequests::unansweredRequestTimesOutFalseAndItsLateAnswerIsDropped()
{
    // The asynchronous time-out is 400 ms here (setting "rc_request_timeout").
    const QString name = "motion.jog.get_params";
    fixture::LogCapture log;
    m_sim->setReply(name, 0, {{"step", 77}, {"override", 0.5}, {"space", 1}});
    m_sim->setDelay(name, 1200);
    QSignalSpy responseChanged(m_manager->responseMobj(name), &doral::ModuleObject::changed);
    QSignalSpy cmdChanged(m_manager->cmdMobj(name), &doral::ModuleObject::changed);
    QVERIFY(m_manager->request(name));
    QVERIFY(cmdChanged.wait());
    QCOMPARE(cmdChanged.first().first().toBool(), false);
    QCOMPARE(log.titles(),
             QStringList{"Reading the jog settings: no answer from the controller"});
    // The answer comes after all: nothing changes any more. A request answered after it
    // (the same delay, sent later) proves that it has arrived.
    m_sim->setDelay("system.controller.heart", 1200);
    // execRequest() blocks until the heart answer arrives. That answer was delayed as long as the
    // jog answer but sent later, so by the time it returns the late jog answer has already been
    // handled.
    QVERIFY(!m_manager->execRequest("system", "controller.heart", QJsonObject())
                 ->isEmptyMobj());
    // The single emission is the false from the time-out; the late answer added none.
    QCOMPARE(cmdChanged.count(), 1);
    QCOMPARE(responseChanged.count(), 0);
    // Compared with "!=" because the node may still hold a step from an earlier test; what matters
    // is that 77 never landed.
    QVERIFY(m_manager->responseMobj(name)->cmobj("step")->getInt() != 77);
}

// Only step is written. override 0.2 and space 5 are whatever the request node already held, and
// request(name) sends the node whole.
void TestControllerRequests::requestSendsTheNodeAsFilledAndUnwrittenMembersKeepTheirValues()
{
    const QString name = "motion.jog.set_params";
    doral::ModuleObject *node = m_manager->requestMobj(name);
    node->set(this, "step", 250);
    QVERIFY(m_manager->request(name));
    // QTRY is needed because request() does not wait for the simulator to receive anything.
    QTRY_COMPARE(m_sim->requestCount(name), 1);
    QCOMPARE(lastSent(m_sim, name),
             (QJsonObject{{"step", 250}, {"override", 0.2}, {"space", 5}}));
    node->set(this, "override", 0.7);
    // Passing nullptr sends the manager's own request node, as the one-argument form does. It now
    // holds step 250 from the first write along with the new override 0.7.
    QVERIFY(m_manager->request(name, nullptr));
    QTRY_COMPARE(m_sim->requestCount(name), 2);
    QCOMPARE(lastSent(m_sim, name),
             (QJsonObject{{"step", 250}, {"override", 0.7}, {"space", 5}}));
}

// Null data sends an empty object; partial data sends only the given members rather than the whole
// node. A member the schema lacks is still sent and still written into the node.
void TestControllerRequests::requestWithGroupSendsExactlyTheGivenData_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QJsonObject>("sent");
    QTest::newRow("null data") << "project" << "kn_task.get_run_params" << QJsonValue()
                               << QJsonObject();
    QTest::newRow("some members") << "motion" << "jog.set_params"
                                  << QJsonValue(QJsonObject{{"step", 7}})
                                  << QJsonObject{{"step", 7}};
    QTest::newRow("member the schema does not name")
        << "io" << "io_signal.set_signal_value"
        << QJsonValue(QJsonObject{{"signal_value", QJsonObject{{"DO3", true}}}})
        << QJsonObject{{"signal_value", QJsonObject{{"DO3", true}}}};
}

void TestControllerRequests::requestWithGroupSendsExactlyTheGivenData()
{
    QFETCH(QString, group);
    QFETCH(QString, command);
    QFETCH(QJsonValue, data);
    QFETCH(QJsonObject, sent);
    const QString name = group + "." + command;
    // Snapshot of the request node before sending. The expected node after sending is this
    // snapshot with the sent members laid over it; for "some members" that is the snapshot with
    // step set to 7.
    const QJsonObject before = json(m_manager->requestMobj(name));
    QVERIFY(m_manager->request(group, command, data));
    QTRY_COMPARE(m_sim->requestCount(name), 1);
    QCOMPARE(lastSent(m_sim, name), sent);
    // The given members are written into the request node; the others stay.
    QJsonObject expected = before;
    // insert() overwrites keys that already exist and adds new ones, which mirrors how the sent
    // members land in the node.
    for (auto it = sent.begin(); it != sent.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(json(m_manager->requestMobj(name)), expected);
}

void TestControllerRequests::requestWithNodeSendsOnlyTheFieldsTheCommandTakes()
{
    // A node outside the manager, holding fields the command takes, a "label" it does not take,
    // and the binding members "_get" and "_set".
    doral::ModuleObject settings;
    settings.importFromJson(this, QJsonObject{
        {"step", 40}, {"override", 0.3}, {"space", 2}, {"label", "Jog"},
        {"_get", QJsonObject{{"response", "motion.jog.get_params"}}},
        {"_set", QJsonObject{{"request", "motion.jog.set_params"}}}});
    const QString name = "motion.jog.set_params";
    QVERIFY(m_manager->request(name, &settings));
    QTRY_COMPARE(m_sim->requestCount(name), 1);
    // Only the three fields the command takes go out; "label" and the underscore members are left
    // behind.
    QCOMPARE(lastSent(m_sim, name), (QJsonObject{{"step", 40}, {"override", 0.3}, {"space", 2}}));
    // The sent values are copied into the manager's request node as well, but "label" does not
    // become a member of it.
    QCOMPARE(m_manager->requestMobj(name)->cmobj("step")->getInt(), 40);
    QVERIFY(!m_manager->requestMobj(name)->hasCmobj("label"));
}

void TestControllerRequests::execRequestReturnsTheResponseNodeOnSuccess()
{
    // The simulator's state is what get_operate answers with.
    m_sim->setState({{"operate", "manual"}});
    doral::ModuleObject *answer = m_manager->execRequest("system", "state.get_operate",
                                                         QJsonValue());
    // The returned node is the manager's own response node, compared by pointer, not a copy.
    QCOMPARE(answer, m_manager->responseMobj("system.state.get_operate"));
    QCOMPARE(answer->cmobj("operate")->getString(), QString("manual"));
    QVERIFY(m_manager->cmdMobj("system.state.get_operate")->getBool());

    // The name-and-node form, with nullptr, returns the same response node.
    doral::ModuleObject *byNode = m_manager->execRequest("motion.jog.get_params", nullptr);
    QCOMPARE(byNode, m_manager->responseMobj("motion.jog.get_params"));
}

// The two ways to end up without an answer: a refusal with an error code, or a dropped request
// that runs into the time-out.
void TestControllerRequests::execRequestReturnsTheEmptyNodeWithoutAnAnswer_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("error code") << true;
    QTest::newRow("time-out") << false;
}

void TestControllerRequests::execRequestReturnsTheEmptyNodeWithoutAnAnswer()
{
    QFETCH(bool, refuse);
    // 300 ms keeps the dropped row short; init() puts 3000 back for the next test.
    SettingManager::set("rc_timeout", 300);
    const QString name = "robot.frame.get_quaternion";
    if (refuse)
        m_sim->setErrorCode(name, 10004);
    else
        m_sim->setDropped(name);
    doral::ModuleObject *answer = m_manager->execRequest(
        "robot", "frame.get_quaternion", QJsonObject{{"a", 0.0}, {"b", 0.0}, {"c", 90.0}});
    // The result is an empty node rather than nullptr, so chained reads still work and return the
    // default passed to them.
    QVERIFY(answer->isEmptyMobj());
    // Readers of the empty node get their defaults.
    QCOMPARE(answer->cmobj("q1")->getDouble(0.0), 0.0);
    // The default of true means a false reading shows the command node was actually set to false.
    QCOMPARE(m_manager->cmdMobj(name)->getBool(true), false);
}

void TestControllerRequests::execRequestEndsAtOnceWhenTheLinkDropsMidWait()
{
    // A time-out far beyond the test's limit: only the dropped link can end this wait.
    SettingManager::set("rc_timeout", 600000);
    fixture::LogCapture log;
    const QString name = "motion.move.get_pos";
    m_sim->setDropped(name);
    QSignalSpy disconnected(m_manager, &ControllerManager::rcDisconnected);
    // Fires at 100 ms from inside execRequest()'s wait, which must therefore run an event loop
    // that delivers timers.
    QTimer::singleShot(100, m_sim, &rcsim::Simulator::dropLink);
    doral::ModuleObject *answer = m_manager->execRequest("motion", "move.get_pos", QJsonValue());
    QVERIFY(answer->isEmptyMobj());
    // Exactly one rcDisconnected and one logged title: the wait ends because of the drop, and the
    // drop is reported once.
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!m_manager->isConnected());
    QCOMPARE(m_manager->cmdMobj(name)->getBool(true), false);
    QCOMPARE(log.titles(), QStringList{"Connection to the controller lost"});
}

// Timeline: the outer heart goes out at 0 ms and is answered at about 100 ms. At 20 ms the timer
// starts the inner query from inside the outer wait, and that query is answered at about 620 ms.
// The outer answer arrives during the inner wait, but the outer call can only return once the
// nested inner one has returned, and each call gets its own node.
void TestControllerRequests::outerWaitAnsweredDuringAnInnerWaitReturnsItsAnswer()
{
    m_sim->setReply("system.controller.heart", 0, {{"name", "outer"}});
    m_sim->setDelay("system.controller.heart", 100);
    m_sim->setReply("system.user.query", 0, {{"user_list", QJsonArray{"inner"}}});
    m_sim->setDelay("system.user.query", 600);
    QStringList returns;
    doral::ModuleObject *inner = nullptr;
    QTimer::singleShot(20, this, [&] {
        inner = m_manager->execRequest("system", "user.query", QJsonValue());
        returns << "inner";
    });
    doral::ModuleObject *outer = m_manager->execRequest("system", "controller.heart",
                                                        QJsonValue());
    returns << "outer";
    // "inner" before "outer" shows the inner call ran and returned inside the outer one.
    QCOMPARE(returns, (QStringList{"inner", "outer"}));
    QCOMPARE(outer, m_manager->responseMobj("system.controller.heart"));
    QCOMPARE(outer->cmobj("name")->getString(), QString("outer"));
    QCOMPARE(inner, m_manager->responseMobj("system.user.query"));
    // "user_list.#0" reads the first element of the answered array.
    QCOMPARE(inner->rmobj("user_list.#0")->getString(), QString("inner"));
}

// Timeline: the alarm at 50 ms makes the handler delete the page while execRequest() is still
// waiting for the joint position, which is answered at 200 ms.
void TestControllerRequests::callerDestroyedDuringTheWaitIsSeenThroughItsGuard()
{
    // A page asks and waits; a notification arriving meanwhile makes its owner delete it.
    m_sim->setDelay("motion.move.get_joint_pos", 200);
    auto *page = new QObject;
    // The QPointer clears itself when the page is deleted, which is how the caller finds out after
    // the wait.
    QPointer<QObject> guard(page);
    QObject context;
    connect(m_manager->notifyMobj("system.alarm.report"), &doral::ModuleObject::changed,
            &context, [&] { delete page; });
    QTimer::singleShot(50, m_sim, [this] { m_sim->reportAlarm({{"title", "bye"}}); });
    doral::ModuleObject *answer = m_manager->execRequest("motion", "move.get_joint_pos",
                                                         QJsonValue());
    QVERIFY(guard.isNull());
    QCOMPARE(answer, m_manager->responseMobj("motion.move.get_joint_pos"));
    // The manager goes on as before.
    QVERIFY(!m_manager->execRequest("system", "controller.heart", QJsonValue())->isEmptyMobj());
}

void TestControllerRequests::waitInsideAHandlerOfTheLinkGetsItsAnswer()
{
    // Pages ask and wait from handlers that the link itself runs: rcConnected and the
    // changed() of an answer or notification.
    fixture::disconnect();
    // Set before connecting, so the rcConnected handler that asks during the connection gets "on
    // connect".
    m_sim->setReply("system.controller.heart", 0, {{"name", "on connect"}});
    QStringList answers;
    QObject context;
    // This handler blocks in execRequest() inside the link's own signal; its answer must still be
    // delivered.
    connect(m_manager, &ControllerManager::rcConnected, &context, [&] {
        answers << m_manager->execRequest("system", "controller.heart", QJsonValue())
                       ->cmobj("name")->getString();
    });
    connect(m_manager->notifyMobj("system.alarm.report"), &doral::ModuleObject::changed,
            &context, [&] {
                answers << m_manager->execRequest("system", "user.query", QJsonValue())
                               ->rmobj("user_list.#0")->getString();
            });
    QVERIFY(fixture::connectTo(m_sim));
    // Set after connecting and before the alarm whose handler asks for it.
    m_sim->setReply("system.user.query", 0, {{"user_list", QJsonArray{"in handler"}}});
    QVERIFY(m_sim->reportAlarm({{"title", "ask"}}));
    QTRY_COMPARE(answers.size(), 2);
    // The connect handler runs before the alarm is sent, so the order is fixed.
    QCOMPARE(answers, (QStringList{"on connect", "in handler"}));
}

void TestControllerRequests::connectionToAResponseFieldSurvivesLaterAnswers()
{
    const QString name = "system.user.login";
    // The child node is taken once and kept through three answers: the manager refills it in place
    // instead of replacing it, so the spy and other connections to it stay valid.
    doral::ModuleObject *level = m_manager->responseMobj(name)->cmobj("user_level");
    QVERIFY(doral::exists(level));
    QSignalSpy changed(level, &doral::ModuleObject::changed);
    for (int answer : {3, 1, 2}) {
        m_sim->setReply(name, 0, {{"user_level", answer}});
        QVERIFY(!m_manager->execRequest("system", "user.login",
                                        QJsonObject{{"user_name", "God"}, {"password", ""}})
                     ->isEmptyMobj());
    }
    QCOMPARE(changed.count(), 3);
    // Each emission carries the new value: 3 from the first answer and 2 from the last.
    QCOMPARE(changed.at(0).first().toInt(), 3);
    QCOMPARE(changed.at(2).first().toInt(), 2);
    QCOMPARE(m_manager->responseMobj(name)->cmobj("user_level"), level);
}

void TestControllerRequests::notificationRefillsItsNodeWholeBeforeChanged()
{
    const QString name = "system.alarm.report";
    doral::ModuleObject *node = m_manager->notifyMobj(name);
    QStringList seen;
    QObject context;
    // Whichever field's handler runs first, every other field is already new.
    connect(node->cmobj("level"), &doral::ModuleObject::changed, &context,
            [&] { seen << "level sees title " + node->cmobj("title")->getString(); });
    connect(node->cmobj("title"), &doral::ModuleObject::changed, &context,
            [&] { seen << "title sees level " + node->cmobj("level")->getString(); });
    connect(node, &doral::ModuleObject::changed, &context, [&] {
        seen << QString("node %1 %2 %3")
                    .arg(node->cmobj("id")->getInt())
                    .arg(node->cmobj("level")->getString(), node->cmobj("title")->getString());
    });
    // The notification includes "msg", which no handler reads; it only completes the data.
    QVERIFY(m_sim->notify(name, {{"id", 12}, {"level", "warning"}, {"title", "Door open"},
                                 {"msg", false}}));
    // Three entries, one from each child handler and one from the node, whose handler runs last.
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen.last(), QString("node 12 warning Door open"));
    QVERIFY(seen.contains("level sees title Door open"));
    QVERIFY(seen.contains("title sees level warning"));
}

void TestControllerRequests::lastNotifyDataHoldsOnlyWhatTheLastNotificationCarried()
{
    const QString name = "system.alarm.report";
    QSignalSpy changed(m_manager->notifyMobj(name), &doral::ModuleObject::changed);
    // The second notification lacks level and msg, and its title 7 is a number where a string is
    // expected.
    QVERIFY(m_sim->notify(name, {{"id", 3}, {"level", "warning"}, {"msg", true}}));
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(m_sim->notify(name, {{"id", 4}, {"title", 7}}));
    QTRY_COMPARE(changed.count(), 2);
    // The node keeps the earlier level and msg; the last data has the id only (the title of
    // the wrong type was dropped).
    QCOMPARE(m_manager->notifyMobj(name)->cmobj("level")->getString(), QString("warning"));
    QCOMPARE(m_manager->lastNotifyData(name), QJsonObject({{"id", 4}}));
    // A notification never received in this run gives an empty object.
    QCOMPARE(m_manager->lastNotifyData("system.alarm.verify"), QJsonObject());
}

void TestControllerRequests::lastResponseDataHoldsOnlyWhatTheLastAnswerCarried()
{
    const QString name = "system.alarm.set";
    QCOMPARE(m_manager->lastResponseData(name), QJsonObject());
    // The first answer's level is an array of two strings; the second answer sends 3 instead,
    // which is of the wrong type.
    m_sim->setReply(name, 0, {{"level", QJsonArray{"warning", "error"}}});
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QCOMPARE(m_manager->lastResponseData(name),
             QJsonObject({{"level", QJsonArray{"warning", "error"}}}));
    m_sim->setReply(name, 0, {{"result", "true"}, {"level", 3}});
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    // The node still holds the level of the first answer; the last answer carried only the
    // result (its level of the wrong type was dropped).
    QCOMPARE(m_manager->responseMobj(name)->cmobj("level")->size(), 2);
    QCOMPARE(m_manager->lastResponseData(name), QJsonObject({{"result", "true"}}));
    // A refused request leaves the last answer as it was.
    m_sim->setReply(name, 20000, {});
    QVERIFY(m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QCOMPARE(m_manager->lastResponseData(name), QJsonObject({{"result", "true"}}));
}

// Nested content is replaced, not merged: after the second answer only DO4 remains, and the node
// object is still the same one. Top-level fields, by contrast, keep members an answer lacks.
void TestControllerRequests::nestedContentOfAnAnswerIsReplacedExactly()
{
    const QString name = "io.io_signal.get_signal_value";
    doral::ModuleObject *values = m_manager->responseMobj(name)->cmobj("signal_value");
    m_sim->setReply(name, 0, {{"signal_value", QJsonObject{{"DI1", true}, {"DI2", false}}}});
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QCOMPARE(values->cmobjNames(), (QStringList{"DI1", "DI2"}));
    m_sim->setReply(name, 0, {{"signal_value", QJsonObject{{"DO4", true}}}});
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QCOMPARE(m_manager->responseMobj(name)->cmobj("signal_value"), values);
    QCOMPARE(values->cmobjNames(), QStringList{"DO4"});
}

void TestControllerRequests::fieldsOfTheWrongTypeAreDropped()
{
    const QString name = "system.controller.get_params";
    doral::ModuleObject *response = m_manager->responseMobj(name);
    const QString versionBefore = response->cmobj("version")->getString();
    // version is a number where a string is expected, so it is dropped and the earlier value
    // stays. period has the expected type and lands. alias holds an array, is dropped, and reads
    // as an empty string.
    m_sim->setReply(name, 0, {{"version", 5}, {"period", 0.004}, {"alias", QJsonArray{1}}});
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QCOMPARE(response->cmobj("version")->getString(), versionBefore);
    QCOMPARE(response->cmobj("period")->getDouble(), 0.004);
    QCOMPARE(response->cmobj("alias")->getString(), QString());
}

// An answer with no data still counts as an answer: the response node emits changed() once and the
// command turns true.
void TestControllerRequests::answerWithoutDataStillMarksTheNode()
{
    const QString name = "system.state.switch_motor_on";
    QSignalSpy responseChanged(m_manager->responseMobj(name), &doral::ModuleObject::changed);
    QVERIFY(!m_manager->execRequest("system", "state.switch_motor_on", QJsonValue())
                 ->isEmptyMobj());
    QCOMPARE(responseChanged.count(), 1);
    QVERIFY(m_manager->cmdMobj(name)->getBool());
}

void TestControllerRequests::signalDetailAnswerFillsTheSettingsNodeByItsOtherName()
{
    // The controller spells the field "singal_detail"; the settings node's is "signal_detail".
    const QString name = "io.io_signal.get_signal_detail";
    QObject owner;
    doral::ModuleObject *io = doral::ModuleManager::rootMobj();
    // Creates the path plova.robot.io.signal_detail under the root with a null value, so the bound
    // node has a "signal_detail" child to fill.
    io->set(&owner, "plova.robot.io.signal_detail", QVariant(), false);
    io = doral::m("plova.robot.io");
    io->importFromJson(&owner, QJsonObject{{"_get", QJsonObject{{"response", name}}}});
    // Binds the node through its "_get" member to the response of get_signal_detail; the node
    // emits activated once the bound answer has been applied.
    mestra::autoBindGet(&owner, io);
    const QJsonObject details{
        {"DI1", QJsonObject{{"is_default_IO", true}, {"signal_type", 1}}},
        {"DO2", QJsonObject{{"is_default_IO", false}, {"signal_type", 2}}}};
    m_sim->setReply(name, 0, {{"singal_detail", details}});
    QSignalSpy refreshed(io, &doral::ModuleObject::activated);
    QVERIFY(!m_manager->execRequest(name, nullptr)->isEmptyMobj());
    QTRY_VERIFY(!refreshed.isEmpty());
    QCOMPARE(io->cmobj("signal_detail")->exportToJson().toObject(), details);
    // The controller's spelling never appears as a child of the settings node.
    QVERIFY(!io->hasCmobj("singal_detail"));
}

void TestControllerRequests::savedSettingsGoOutWithTheFieldsTheCommandTakes()
{
    QObject owner;
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    // Creates the jog node path with a step of 1000, which the import below overwrites with 20;
    // the 20 is what goes out.
    root->set(&owner, "plova.sidemove.jog.step", 1000, false);
    doral::ModuleObject *jog = doral::m("plova.sidemove.jog");
    jog->importFromJson(&owner, QJsonObject{
        {"step", 20}, {"override", 0.4}, {"space", 1}, {"shown", true},
        {"_set", QJsonObject{{"request", "motion.jog.set_params"}}}});
    mestra::autoBindSet(&owner, jog);
    // Sends the bound node through its "_set" request. "shown" is left out because set_params does
    // not take it.
    QVERIFY(mestra::NodeBinder::instance()->sendSaved(jog));
    QTRY_COMPARE(m_sim->requestCount("motion.jog.set_params"), 1);
    QCOMPARE(lastSent(m_sim, "motion.jog.set_params"),
             (QJsonObject{{"step", 20}, {"override", 0.4}, {"space", 1}}));
    // The simulator's stored get_params state now holds step 20, so the set request took effect
    // there.
    QCOMPARE(m_sim->stored("motion.jog.get_params").value("step").toInt(), 20);
}

void TestControllerRequests::execRequestWithoutWaitingReturnsBeforeTheAnswer()
{
    const QString name = "motion.jog.get_params";
    m_sim->setReply(name, 0, {{"step", 31}, {"override", 0.3}, {"space", 2}});
    m_sim->setDelay(name, 200);
    QSignalSpy cmdChanged(m_manager->cmdMobj(name), &doral::ModuleObject::changed);
    // The false last argument means do not wait: the response node comes back at once, before the
    // 200 ms answer.
    doral::ModuleObject *answer = m_manager->execRequest("motion", "jog.get_params",
                                                         QJsonValue(), false);
    QCOMPARE(answer, m_manager->responseMobj(name));
    // Checked with "!=" because the node may hold an older step; the point is that 31 has not
    // landed yet.
    QVERIFY(answer->cmobj("step")->getInt() != 31);
    QCOMPARE(cmdChanged.count(), 0);
    QVERIFY(cmdChanged.wait());
    QVERIFY(m_manager->cmdMobj(name)->getBool());
    QCOMPARE(answer->cmobj("step")->getInt(), 31);
    // Offline nothing goes out: the empty node.
    fixture::disconnect();
    // Without a connection, nothing is sent and the empty node comes back.
    QVERIFY(m_manager->execRequest("motion", "jog.get_params", QJsonValue(), false)
                ->isEmptyMobj());
}

void TestControllerRequests::nothingWaitsOnceTheApplicationQuits()
{
    // The detach stage runs after the event loop has ended: a request made there goes out
    // but is not waited for, so shutting down never stalls on the controller.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // Runs the event loop only until the queued quit, so exec() returns at once and leaves the
    // application quitting.
    QCoreApplication::exec();
    const QString name = "system.state.get_operate";
    m_sim->setState({{"operate", "auto"}});
    m_sim->setDelay(name, 200);
    QSignalSpy cmdChanged(m_manager->cmdMobj(name), &doral::ModuleObject::changed);
    // The call returns the empty node without waiting, even though the request still goes out.
    QVERIFY(m_manager->execRequest("system", "state.get_operate", QJsonValue())->isEmptyMobj());
    QCOMPARE(cmdChanged.count(), 0);
    // The answer still lands when the event loop turns again.
    QVERIFY(cmdChanged.wait());
    QVERIFY(m_manager->cmdMobj(name)->getBool());
    QCOMPARE(m_manager->responseMobj(name)->cmobj("operate")->getString(), QString("auto"));
}

// Creates a QCoreApplication without GUI support and runs the slots of TestControllerRequests.
QTEST_GUILESS_MAIN(TestControllerRequests)
#include "tst_controllerrequests.moc"
