// The controller protocol schema, the controller state template and the command descriptions
// as the main module library embeds them.

#include "templatereader.h"

#include <QHostAddress>
#include <QSet>
#include <QtTest>

using namespace templates;

namespace {

// Checks the controller schema, the controller state template and the command descriptions against
// fixed expectations. The schema is read once in initTestCase into m_schema, and the free helpers
// walk it. commandsOfGroup turns a group's members into dotted command names, and allCommands
// joins those names over every group except the global error table. The tests then look values up
// by those names or by longer dotted paths. Checks on key order read the raw bytes again, because
// QJsonObject sorts its keys, while checks on content use the parsed objects.
const QString kSchema = QStringLiteral(":/plova/template/rc.json");
const QString kState = QStringLiteral(":/plova/template/r.json");
const QString kDescriptions = QStringLiteral(":/plova/translation/command_cn.json");
// This top-level key holds a table of error codes rather than commands, so allCommands skips it
// and the error-code tests read it directly.
const QString kGlobalErrors = QStringLiteral("global_error_code");

const QStringList &partNames()
{
    // Built once on first call. The order does not matter, since callers only test membership.
    static const QStringList names{"request", "response", "notify"};
    return names;
}

// A member of a group is a command when it holds a part; otherwise it is an object whose
// members are the commands.
bool isCommand(const QJsonObject &member)
{
    // A single part is enough: twoPartNamesStandDirectlyInTheirGroup relies on commands that carry
    // only notify, only request or only response. An empty object holds no part, so it counts as a
    // container.
    for (const QString &part : partNames()) {
        if (member.contains(part))
            return true;
    }
    return false;
}

// Names are built at most two levels deep. For example, motion's member block_state holds notify
// and yields "motion.block_state", while its member move holds no part and yields one name per
// key, such as "motion.move.stop". A container member's keys are taken as commands without
// checking them for parts; everyPartHoldsOnlyDataAndErrorCodes does that check later.
QStringList commandsOfGroup(const QJsonObject &schema, const QString &group)
{
    QStringList names;
    // A missing group or a non-object value gives an empty QJsonObject, so the result is empty and
    // the count tests fail rather than crash.
    const QJsonObject members = schema.value(group).toObject();
    for (auto member = members.begin(); member != members.end(); ++member) {
        // A member that is not an object becomes an empty object here. It is then treated as a
        // container with no keys and contributes no names.
        const QJsonObject body = member.value().toObject();
        if (isCommand(body)) {
            names << group + QLatin1Char('.') + member.key();
            continue;
        }
        for (const QString &command : body.keys())
            names << group + QLatin1Char('.') + member.key() + QLatin1Char('.') + command;
    }
    return names;
}

// QJsonObject::keys is sorted, so the result is grouped alphabetically by group, not in file
// order. Callers only count the names or search them.
QStringList allCommands(const QJsonObject &schema)
{
    QStringList names;
    for (const QString &group : schema.keys()) {
        if (group != kGlobalErrors)
            names << commandsOfGroup(schema, group);
    }
    return names;
}

// Returns an empty object when the dotted name does not resolve to an object.
QJsonObject command(const QJsonObject &schema, const QString &name)
{
    return valueAt(schema, name).toObject();
}

// Walks depth-first and collects string values only; object keys, numbers, booleans and nulls add
// nothing. Strings nested in arrays of objects are reached too, so a nested sample address is
// still seen.
void collectStrings(const QJsonValue &value, QStringList *out)
{
    if (value.isString()) {
        *out << value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectStrings(element, out);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), out);
    }
}

} // namespace

// Every test reads from m_schema, and some also re-read the raw resources to check key order,
// which parsing into QJsonObject would lose.
class TestControllerSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filesParseAndCarryAByteOrderMark_data();
    void filesParseAndCarryAByteOrderMark();
    void groupsStandInFileOrder();
    void commandCountPerGroup_data();
    void commandCountPerGroup();
    void schemaDeclares132DistinctCommands();
    void twoPartNamesStandDirectlyInTheirGroup_data();
    void twoPartNamesStandDirectlyInTheirGroup();
    void everyPartHoldsOnlyDataAndErrorCodes();
    void globalErrorCodesHaveEnglishAndChineseTexts_data();
    void globalErrorCodesHaveEnglishAndChineseTexts();
    void commandErrorCodes_data();
    void commandErrorCodes();
    void commandsWithoutDataOrWithEmptyParts_data();
    void commandsWithoutDataOrWithEmptyParts();
    void samplesKeepTheirOwnShapes_data();
    void samplesKeepTheirOwnShapes();
    void sampleAddressesAreLoopback();
    void stateTemplateFieldsInFileOrder();
    void stateTemplateDefaults_data();
    void stateTemplateDefaults();
    void commandDescriptionsNameSchemaCommands();

private:
    // Filled once by initTestCase and only read afterwards, so no test depends on another test
    // running first.
    QJsonObject m_schema;
};

void TestControllerSchema::initTestCase()
{
    // If this check fails, Qt Test runs none of the test functions, so an unreadable schema gives
    // one clear failure instead of many empty-object failures.
    m_schema = readObject(kSchema);
    QVERIFY(!m_schema.isEmpty());
}

void TestControllerSchema::filesParseAndCarryAByteOrderMark_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("schema") << kSchema;
    QTest::newRow("state template") << kState;
    QTest::newRow("command descriptions") << kDescriptions;
}

// Checks the raw bytes rather than the parsed result: the same bytes must both start with the byte
// order mark and parse into an object without error.
void TestControllerSchema::filesParseAndCarryAByteOrderMark()
{
    QFETCH(QString, path);
    const QByteArray text = readResource(path);
    QVERIFY2(!text.isEmpty(), qPrintable(path));
    QVERIFY(text.startsWith(byteOrderMark()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
}

void TestControllerSchema::groupsStandInFileOrder()
{
    const QStringList expected{kGlobalErrors, "dynamic", "endtool", "motion", "network",
                               "fieldbus", "project", "robot", "system", "safety", "app", "io"};
    // m_schema.keys() would come back sorted, with app first. The raw-text key list keeps the file
    // order, with the error table first and io last.
    QCOMPARE(topLevelKeys(readResource(kSchema)), expected);
}

void TestControllerSchema::commandCountPerGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("count");
    // These eleven rows cover every group except the error table. Their counts add up to
    // 23+20+26+4+4+6+4+12+14+11+8 = 132, which the total test repeats.
    QTest::newRow("motion") << "motion" << 23;
    QTest::newRow("project") << "project" << 20;
    QTest::newRow("system") << "system" << 26;
    QTest::newRow("dynamic") << "dynamic" << 4;
    QTest::newRow("endtool") << "endtool" << 4;
    QTest::newRow("network") << "network" << 6;
    QTest::newRow("fieldbus") << "fieldbus" << 4;
    QTest::newRow("robot") << "robot" << 12;
    QTest::newRow("safety") << "safety" << 14;
    QTest::newRow("app") << "app" << 11;
    QTest::newRow("io") << "io" << 8;
}

void TestControllerSchema::commandCountPerGroup()
{
    QFETCH(QString, group);
    QFETCH(int, count);
    // The count follows commandsOfGroup's two-level naming, so moving a command into or out of a
    // container changes it.
    QCOMPARE(commandsOfGroup(m_schema, group).size(), count);
}

void TestControllerSchema::schemaDeclares132DistinctCommands()
{
    const QStringList names = allCommands(m_schema);
    // The count is 132 commands, and the set below must be just as large. Keys are unique within
    // each object, so two equal names can only come from a key that itself contains a dot, such as
    // "a.b" beside a container "a" holding "b".
    QCOMPARE(names.size(), 132);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 132);
    // That makes 12 groups: the 11 command groups plus the error table.
    QCOMPARE(m_schema.size(), 12);
}

void TestControllerSchema::twoPartNamesStandDirectlyInTheirGroup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part");
    QTest::newRow("motion.block_state") << "motion.block_state" << "notify";
    QTest::newRow("project.reload") << "project.reload" << "request";
    QTest::newRow("project.get_cur_prj") << "project.get_cur_prj" << "response";
}

void TestControllerSchema::twoPartNamesStandDirectlyInTheirGroup()
{
    QFETCH(QString, name);
    QFETCH(QString, part);
    // The name must appear in allCommands, which shows the member was seen as a command directly
    // under its group and not taken as a container.
    QVERIFY(allCommands(m_schema).contains(name));
    const QJsonObject body = command(m_schema, name);
    // keys() lists every key of the body, so this demands that the single named part is the only
    // one present.
    QCOMPARE(body.keys(), QStringList{part});
    QVERIFY(body.value(part).toObject().value("data").isObject());
}

void TestControllerSchema::everyPartHoldsOnlyDataAndErrorCodes()
{
    for (const QString &name : allCommands(m_schema)) {
        const QJsonValue body = valueAt(m_schema, name);
        QVERIFY2(body.isObject(), qPrintable(name));
        const QJsonObject parts = body.toObject();
        for (auto part = parts.begin(); part != parts.end(); ++part) {
            // Part names outside request, response and notify fail with the command and key in the
            // message.
            QVERIFY2(partNames().contains(part.key()), qPrintable(name + ' ' + part.key()));
            QVERIFY2(part.value().isObject(), qPrintable(name));
            const QJsonObject content = part.value().toObject();
            for (const QString &key : content.keys()) {
                // error_code is accepted only under response. Any other key, or error_code under
                // request or notify, fails the test.
                const bool known = key == "data"
                                   || (key == "error_code" && part.key() == "response");
                QVERIFY2(known, qPrintable(name + ' ' + key));
                // Both data and error_code must be objects, even when empty, so a null or array
                // sample is rejected.
                QVERIFY2(content.value(key).isObject(), qPrintable(name + ' ' + key));
            }
        }
    }
}

void TestControllerSchema::globalErrorCodesHaveEnglishAndChineseTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("cn");
    QTest::newRow("0") << "0" << "-" << "-";
    QTest::newRow("10001") << "10001" << "operate mode error" << QString::fromUtf8("操作模式错误");
    QTest::newRow("10002") << "10002" << "motor power state error"
                           << QString::fromUtf8("电机上电状态错误");
    QTest::newRow("10003") << "10003" << "motor control state error"
                           << QString::fromUtf8("电机控制模式错误");
    QTest::newRow("10004") << "10004" << "robot state error" << QString::fromUtf8("机器人状态错误");
    QTest::newRow("10005") << "10005" << "safety stop error" << QString::fromUtf8("处于急停模式");
    QTest::newRow("20000") << "20000" << "package parsing error" << QString::fromUtf8("包解析错误");
    QTest::newRow("30000") << "30000" << "operation too fast" << QString::fromUtf8("操作过于频繁");
}

void TestControllerSchema::globalErrorCodesHaveEnglishAndChineseTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, en);
    QFETCH(QString, cn);
    const QJsonObject codes = m_schema.value(kGlobalErrors).toObject();
    // Repeated on every row: the table must hold exactly the eight codes listed in the data
    // function, so a new code fails until a row is added for it.
    QCOMPARE(codes.size(), 8);
    const QJsonObject texts = codes.value(code).toObject();
    // keys() is sorted, so this holds for either file order but rejects any third language key or
    // a missing one.
    QCOMPARE(texts.keys(), (QStringList{"cn", "en"}));
    QCOMPARE(texts.value("en").toString(), en);
    QCOMPARE(texts.value("cn").toString(), cn);
}

void TestControllerSchema::commandErrorCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("codeCount");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("cn");
    // Two rows name each command, so both of its codes are pinned while codeCount checks that no
    // others exist.
    QTest::newRow("socket unavailable")
        << "network.socket.set_params" << 2 << "10027" << "the remote server is not available"
        << QString::fromUtf8("远端服务器不可用");
    QTest::newRow("socket not responding")
        << "network.socket.set_params" << 2 << "10026" << "the remote server is not responding"
        << QString::fromUtf8("服务器无响应");
    QTest::newRow("force away from zero")
        << "robot.calibrate.force" << 2 << "1"
        << "force sensor must be calibrated near the mechanical zero point"
        << QString::fromUtf8("力传感器标定时必需在机械零点附近");
    QTest::newRow("force calibrating")
        << "robot.calibrate.force" << 2 << "2" << "force sensor calibrating, please wait"
        << QString::fromUtf8("力传感器标定中，请等待");
    QTest::newRow("frame point 1") << "robot.calibrate.frame" << 5 << "1" << "point too close [1]"
                                   << QString::fromUtf8("点位距离过近[1]");
    QTest::newRow("frame point 5") << "robot.calibrate.frame" << 5 << "5" << "point too close [5]"
                                   << QString::fromUtf8("点位距离过近[5]");
}

void TestControllerSchema::commandErrorCodes()
{
    QFETCH(QString, name);
    QFETCH(int, codeCount);
    QFETCH(QString, code);
    QFETCH(QString, en);
    QFETCH(QString, cn);
    // A command without error codes resolves to an empty object here, and the size check then
    // fails against codeCount.
    const QJsonObject codes = valueAt(m_schema, name + ".response.error_code").toObject();
    QCOMPARE(codes.size(), codeCount);
    QCOMPARE(codes.value(code).toObject().value("en").toString(), en);
    QCOMPARE(codes.value(code).toObject().value("cn").toString(), cn);

    int commandsWithCodes = 0;
    for (const QString &other : allCommands(m_schema))
        commandsWithCodes += valueAt(m_schema, other + ".response.error_code").isObject();
    QCOMPARE(commandsWithCodes, 3);
}

void TestControllerSchema::commandsWithoutDataOrWithEmptyParts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    // These rows compare whole values. "{}" means the command has no parts at all, and the gripper
    // rows require exactly empty request and response parts.
    QTest::newRow("state switch") << "system.state.switch_auto" << QByteArray("{}");
    QTest::newRow("move stop") << "motion.move.stop" << QByteArray("{}");
    QTest::newRow("task check") << "project.kn_task.check" << QByteArray("{}");
    QTest::newRow("servo alarm") << "robot.servo.clear_alarm" << QByteArray("{}");
    QTest::newRow("demo start") << "app.demo.start" << QByteArray("{}");
    QTest::newRow("gripper close") << "endtool.gripper.close"
                                   << QByteArray(R"({"request":{},"response":{}})");
    QTest::newRow("gripper open") << "endtool.gripper.open"
                                  << QByteArray(R"({"request":{},"response":{}})");
    // These two rows end in a part name, which tests a single part of a command whose other part
    // may hold data.
    QTest::newRow("gripper get") << "endtool.gripper.get_params.request" << QByteArray("{}");
    QTest::newRow("gripper set") << "endtool.gripper.set_params.response" << QByteArray("{}");
}

void TestControllerSchema::commandsWithoutDataOrWithEmptyParts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    const QJsonValue value = valueAt(m_schema, name);
    // The object check gives the path in the message before QCOMPARE, so a missing path is
    // reported by name.
    QVERIFY2(value.isObject(), qPrintable(name));
    QCOMPARE(value, jsonValue(expected));
}

void TestControllerSchema::samplesKeepTheirOwnShapes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    // Six-, seven-, three- and four-element arrays sit side by side in the schema. Each row pins
    // its own length so the arrays cannot be normalised to one shape.
    const QByteArray six("[0,0,0,0,0,0]");
    const QByteArray seven("[0,0,0,0,0,0,0]");
    // Array comparison is order-sensitive, so these values must keep exactly this sequence, as the
    // "unsorted" row name says.
    const QByteArray limits("[10000.0,1000000.0,1000000000.0,100000000.0,10000000.0,"
                            "10000000.0,1000000.0]");
    QTest::newRow("get_pos six joints") << "motion.move.get_pos.response.data.joint" << six;
    QTest::newRow("get_pos six torques") << "motion.move.get_pos.response.data.torque" << six;
    QTest::newRow("get_pos three positions")
        << "motion.move.get_pos.response.data.position" << QByteArray("[0,0,0]");
    QTest::newRow("monitor six joints") << "motion.move.monitor.notify.data.joint" << six;
    QTest::newRow("monitor six positions") << "motion.move.monitor.notify.data.position" << six;
    QTest::newRow("monitor six torques") << "motion.move.monitor.notify.data.torque" << six;
    QTest::newRow("monitor quaternion")
        << "motion.move.monitor.notify.data.quaternion" << QByteArray("[0,0,0,0]");
    QTest::newRow("joint positions") << "motion.move.get_joint_pos.response.data.inner_pos"
                                     << seven;
    // This sample is a real JSON null. A test that only checked for null could not tell it apart
    // from an absent key, which is why the body checks for undefined.
    QTest::newRow("rob_pos extern null")
        << "project.kn_program.get_rob_pos.response.data.joint.extern_pos" << QByteArray("null");
    QTest::newRow("rob_pos external joints")
        << "project.kn_program.get_rob_pos.response.data.cartesian.external_joint" << six;
    QTest::newRow("rob_pos quaternion")
        << "project.kn_program.get_rob_pos.response.data.cartesian.pose.frame.ori.quaternion"
        << QByteArray(R"({"q1":1,"q2":0,"q3":0,"q4":0})");
    QTest::newRow("alarm msg is a bool") << "system.alarm.report.notify.data.msg"
                                         << QByteArray("false");
    QTest::newRow("params robot type")
        << "system.controller.get_params.response.data.robot_type" << QByteArray("\"Unknown\"");
    QTest::newRow("detect robot type")
        << "system.controller.detect.notify.data.robot_type" << QByteArray("\"PlovaZent\"");
    QTest::newRow("detect mac") << "system.controller.detect.notify.data.mac_addr"
                                << QByteArray("\"xx-xx-xx-xx-xx\"");
    QTest::newRow("detect tcp port") << "system.controller.detect.notify.data.tcp_port"
                                     << QByteArray("\"5050\"");
    QTest::newRow("detect remote port")
        << "system.controller.detect.notify.data.udp_remote_port" << QByteArray("\"5053\"");
    QTest::newRow("get safety stop")
        << "system.state.get_safety_stop.response.data.safety_stop" << QByteArray("\"idle\"");
    QTest::newRow("state change")
        << "system.state.change.notify.data"
        << QByteArray(R"({"operate":"auto","power":"on","robot_state":"idle",)"
                      R"("safety_stop":"NStop"})");
    QTest::newRow("heart") << "system.controller.heart.response.data"
                           << QByteArray(R"({"name":"Mestra"})");
    QTest::newRow("user list") << "system.user.query.response.data.user_list"
                               << QByteArray(R"(["God","Admin"])");
    QTest::newRow("login level") << "system.user.login.response.data.user_level"
                                 << QByteArray("3");
    QTest::newRow("identify duration")
        << "motion.dynamic_identify.start.response.data.mode_duration" << QByteArray("30.33");
    // QJsonValue equality also compares types, so the set sample must stay boolean true and the
    // get sample the number 0. The same holds for the numeric port 502 versus the text ports
    // below.
    QTest::newRow("modbus set master bool")
        << "fieldbus.modbus.set_params.request.data.is_master" << QByteArray("true");
    QTest::newRow("modbus get master number")
        << "fieldbus.modbus.get_params.response.data.is_master" << QByteArray("0");
    QTest::newRow("modbus port number") << "fieldbus.modbus.set_params.request.data.port"
                                        << QByteArray("502");
    QTest::newRow("jwd port text") << "network.jwd.set_params.request.data.port"
                                   << QByteArray("\"8080\"");
    // The escaped bytes parse to a one-character string holding a line feed, not a backslash
    // followed by n.
    QTest::newRow("socket suffix line feed")
        << "network.socket.set_params.request.data.suffix" << QByteArray("\"\\n\"");
    QTest::newRow("socket port text") << "network.socket.get_params.response.data.port"
                                      << QByteArray("\"\"");
    // The key is compared exactly as spelled, so renaming it fails this row.
    QTest::newRow("singal_detail spelling")
        << "io.io_signal.get_signal_detail.response.data"
        << QByteArray(R"({"singal_detail":{}})");
    QTest::newRow("system io inputs")
        << "io.system_io.query_configuration.response.data.input_system_io"
        << QByteArray(R"(["","","","","","",""])");
    QTest::newRow("system io outputs")
        << "io.system_io.update_configuration.request.data.output_system_io"
        << QByteArray(R"(["","","","","",""])");
    QTest::newRow("area set plane")
        << "safety.area.set_params.request.data.plane"
        << QByteArray(R"([{"point":{"x":562,"y":5,"z":430},"slide":true,)"
                      R"("vector":{"x":0,"y":0,"z":1}}])");
    QTest::newRow("area get plane")
        << "safety.area.get_params.response.data.plane"
        << QByteArray(R"([{"point":{"x":0,"y":0,"z":0},"slide":true,)"
                      R"("vector":{"x":0,"y":0,"z":0}}])");
    QTest::newRow("area box")
        << "safety.area.get_params.response.data.box"
        << QByteArray(R"({"slide":true,"x_max":1000,"x_min":-1000,"y_max":50,"y_min":-50,)"
                      R"("z_max":1000,"z_min":-1000})");
    QTest::newRow("monitor limits unsorted")
        << "safety.monitor.get_params.response.data.jnt_max_speed" << limits;
    QTest::newRow("monitor deviation limits")
        << "safety.monitor.set_params.request.data.torque_sensor_dual_deviation_threshold"
        << limits;
    QTest::newRow("soft limit upper") << "safety.soft_limit.set_params.request.data.upper"
                                      << seven;
    QTest::newRow("frame calibration six points")
        << "robot.calibrate.frame.request.data.pos_vec.#5"
        << QByteArray(R"({"inner_pos":[0,0,0,0,0,0,0],"extern_pos":[0,0,0,0,0,0,0]})");
    QTest::newRow("frame calibration error") << "robot.calibrate.frame.response.data"
                                                ".calibrate_error"
                                             << QByteArray("[0,0,0]");
    QTest::newRow("drag sample type") << "dynamic.drag.get_params.response.data.type"
                                      << QByteArray("0");
    QTest::newRow("dynamics enable get") << "dynamic.control.get_dynamics_enable_state"
                                            ".response.data.dynamics_enable_state"
                                         << QByteArray("true");
    QTest::newRow("pointer") << "project.kn_program.pointer.notify.data.adv_pointer"
                             << QByteArray(R"({"task_name":"task1","file_name":"func1.mod",)"
                                           R"("line":0})");
    QTest::newRow("DH params") << "robot.body.get_DH_params.response.data.DH_params"
                               << QByteArray("[0,0,0,0]");
    QTest::newRow("FT data") << "app.demo.get_FT_data.response.data.cart_torque"
                             << QByteArray(R"({"tx":1,"ty":1,"tz":1})");
}

void TestControllerSchema::samplesKeepTheirOwnShapes()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    const QJsonValue value = valueAt(m_schema, path);
    // Undefined means the path did not resolve. It is checked apart from the value comparison so
    // that legitimate null samples still pass.
    QVERIFY2(!value.isUndefined(), qPrintable(path));
    QCOMPARE(value, jsonValue(expected));
}

// The schema's sample addresses are ours to choose: nothing in them may point off this host.
void TestControllerSchema::sampleAddressesAreLoopback()
{
    QStringList strings;
    collectStrings(m_schema, &strings);
    // Counts only the strings that were actually checked, so the final lower bound fails if the
    // samples stop holding addresses and the loop would otherwise pass without checking anything.
    int addresses = 0;
    for (const QString &text : strings) {
        QHostAddress address;
        // Text must both parse as an address and contain exactly three dots. This keeps dotted
        // IPv4 forms and drops IPv6 text and plain numbers such as port strings.
        if (!address.setAddress(text) || text.count(QLatin1Char('.')) != 3)
            continue;
        if (text.startsWith(QLatin1String("255.")))
            continue; // a net mask
        ++addresses;
        // Each dotted address other than a mask must be a loopback address; the message shows the
        // offending text.
        QVERIFY2(address.isLoopback(), qPrintable(text));
    }
    QVERIFY(addresses >= 5);
}

void TestControllerSchema::stateTemplateFieldsInFileOrder()
{
    const QStringList expected{"id",    "version", "mode",   "state",    "power",
                               "safety_stop", "level", "block", "joint", "torque",
                               "position", "euler", "quaternion", "elb"};
    // Compared against raw text for the same reason as the schema groups: the parsed object would
    // report these keys sorted.
    QCOMPARE(topLevelKeys(readResource(kState)), expected);
}

void TestControllerSchema::stateTemplateDefaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("id") << "id" << QByteArray("\"LOCALHOST\"");
    QTest::newRow("version") << "version" << QByteArray("0");
    QTest::newRow("mode") << "mode" << QByteArray("\"manual\"");
    QTest::newRow("state") << "state" << QByteArray("\"idle\"");
    QTest::newRow("power") << "power" << QByteArray("\"off\"");
    QTest::newRow("safety_stop") << "safety_stop" << QByteArray("\"NStop\"");
    QTest::newRow("level") << "level" << QByteArray("0");
    QTest::newRow("block") << "block" << QByteArray("false");
    // The state template holds seven-element joint and torque arrays, while the schema's get_pos
    // samples use six; each file is checked against its own length.
    QTest::newRow("joint") << "joint" << QByteArray("[0,0,0,0,0,0,0]");
    QTest::newRow("torque") << "torque" << QByteArray("[0,0,0,0,0,0,0]");
    QTest::newRow("position") << "position" << QByteArray("[0,0,0]");
    QTest::newRow("euler") << "euler" << QByteArray("[0,0,0]");
    QTest::newRow("quaternion") << "quaternion" << QByteArray("[0,0,0,0]");
    QTest::newRow("elb") << "elb" << QByteArray("0");
}

void TestControllerSchema::stateTemplateDefaults()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, expected);
    // Re-read on every row, since only the schema is cached. The size check on each row rejects
    // added or removed fields.
    const QJsonObject state = readObject(kState);
    QCOMPARE(state.size(), 14);
    QCOMPARE(state.value(field), jsonValue(expected));
}

void TestControllerSchema::commandDescriptionsNameSchemaCommands()
{
    const QJsonObject descriptions = readObject(kDescriptions);
    // Exactly 21 descriptions are expected, a subset of the 132 schema commands. Each key must
    // match a full dotted command name.
    QCOMPARE(descriptions.size(), 21);
    const QStringList names = allCommands(m_schema);
    for (auto it = descriptions.begin(); it != descriptions.end(); ++it) {
        QVERIFY2(names.contains(it.key()), qPrintable(it.key()));
        // toString yields an empty string for non-string values too, so this rejects numbers,
        // objects and empty text alike.
        QVERIFY2(!it.value().toString().isEmpty(), qPrintable(it.key()));
    }
    QCOMPARE(descriptions.value("motion.jog.start").toString(), QString::fromUtf8("开始JOG"));
    QCOMPARE(descriptions.value("safety.virtual_wall.get_params").toString(),
             QString::fromUtf8("获取虚拟墙参数"));
    // first() assumes the list is non-empty, which the size check above already requires; the file
    // order, not sorted order, decides which key comes first.
    QCOMPARE(topLevelKeys(readResource(kDescriptions)).first(),
             QString("motion.dynamic_identify.start"));
}

// No application object is created. Resource reading, JSON parsing and QHostAddress parsing run
// without one.
QTEST_APPLESS_MAIN(TestControllerSchema)
#include "tst_controllerschema.moc"
