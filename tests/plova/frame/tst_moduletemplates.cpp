// The templates the main module library ships for the outside libraries: side navigation
// tree, the older IO and end-tool shapes, and the jog and drag settings.

#include "templatereader.h"

#include <QtTest>

using namespace templates;

namespace {

// Builds the resource path of a template from its bare name, so "move" gives
// ":/plova/template/move.json". Every test here reads through it, the "rc" schema included.
QString templatePath(const QString &name)
{
    return QStringLiteral(":/plova/template/%1.json").arg(name);
}

} // namespace

class TestModuleTemplates : public QObject
{
    Q_OBJECT

private slots:
    void templatesParse_data();
    void templatesParse();
    void templateContent_data();
    void templateContent();
    void settingsNodesNameSchemaCommands_data();
    void settingsNodesNameSchemaCommands();
};

void TestModuleTemplates::templatesParse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("startsWithMark");
    // The keys are compared as a QStringList, so a test passes only on the same names in the same
    // order, not just the same set.
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("navtree") << "navtree" << true << QStringList{"cur_root", "root"};
    // io is the only row whose text must not start with the mark. The check is an equality, so
    // adding a mark to io, or dropping one from the other three, fails.
    QTest::newRow("io without mark")
        << "io" << false
        << QStringList{"io_input_simu_mode", "io_device_list", "io_configuration"};
    QTest::newRow("move") << "move" << true << QStringList{"drag", "jog"};
    QTest::newRow("end_tool") << "end_tool" << true
                              << QStringList{"type", "io", "rs485", "trip1", "trip2"};
}

void TestModuleTemplates::templatesParse()
{
    QFETCH(QString, name);
    QFETCH(bool, startsWithMark);
    QFETCH(QStringList, keys);
    const QByteArray text = readResource(templatePath(name));
    // An empty read fails here with the template's name. A missing resource is then not reported
    // as a parse error further down.
    QVERIFY2(!text.isEmpty(), qPrintable(name));
    QCOMPARE(text.startsWith(byteOrderMark()), startsWithMark);
    QJsonParseError error;
    // The rows that carry the mark pass only if fromJson accepts text that starts with it and
    // still yields an object.
    QVERIFY(QJsonDocument::fromJson(text, &error).isObject());
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(topLevelKeys(text), keys);
}

void TestModuleTemplates::templateContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    // Each expected value is JSON text parsed by jsonValue, so a string needs its own quotes, as
    // in "\"io\"".
    QTest::newRow("side tree starts empty") << "navtree" << "cur_root" << QByteArray("\"\"");
    QTest::newRow("side tree roots in order")
        << "navtree" << "root" << QByteArray(R"(["log","robot","help","option"])");
    QTest::newRow("io simulation off") << "io" << "io_input_simu_mode" << QByteArray("false");
    QTest::newRow("io devices") << "io" << "io_device_list" << QByteArray("{}");
    QTest::newRow("io configuration") << "io" << "io_configuration" << QByteArray("{}");
    // The drag and jog nodes hold _get and _set, which name schema commands, beside their own
    // fields. settingsNodesNameSchemaCommands checks those fields against the schema.
    QTest::newRow("drag") << "move" << "drag"
                          << QByteArray(R"({"_get":{"response":"dynamic.drag.get_params"},)"
                                        R"("_set":{"request":"dynamic.drag.set_params"},)"
                                        R"("enable":false,"space":0,"type":2})");
    QTest::newRow("jog") << "move" << "jog"
                         << QByteArray(R"({"_get":{"response":"motion.jog.get_params"},)"
                                       R"("_set":{"request":"motion.jog.set_params"},)"
                                       R"("step":1000,"override":0.2,"space":5})");
    QTest::newRow("end tool type") << "end_tool" << "type" << QByteArray("\"io\"");
    QTest::newRow("end tool io") << "end_tool" << "io" << QByteArray(R"({"trip":"trip1"})");
    // "manufactor" is the key as the template spells it. The row compares it literally, so
    // correcting the spelling in the template fails here.
    QTest::newRow("manufactor spelling")
        << "end_tool" << "rs485" << QByteArray(R"({"trip":"trip1","manufactor":"factory1"})");
    QTest::newRow("trip1") << "end_tool" << "trip1"
                           << QByteArray(R"({"max":0,"min":0,"open":0,"close":0})");
    QTest::newRow("trip2") << "end_tool" << "trip2"
                           << QByteArray(R"({"max":0,"min":0,"open":0,"close":0})");
}

void TestModuleTemplates::templateContent()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    // The compare is between QJsonValues, and QJsonObject equality ignores key order. So the
    // expected objects may list their keys in any order, unlike the byte compare in the module
    // test.
    QCOMPARE(valueAt(readObject(templatePath(name)), path), jsonValue(expected));
}

void TestModuleTemplates::settingsNodesNameSchemaCommands_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("drag") << "drag";
    QTest::newRow("jog") << "jog";
}

// Each settings node is read from a response and written by a request of the schema, and
// its fields are the fields those commands carry.
void TestModuleTemplates::settingsNodesNameSchemaCommands()
{
    QFETCH(QString, node);
    const QJsonObject settings = readObject(templatePath("move")).value(node).toObject();
    const QJsonObject schema = readObject(templatePath("rc"));
    const QString get = valueAt(settings, "_get.response").toString();
    const QString set = valueAt(settings, "_set.request").toString();
    // For drag the name is "dynamic.drag.get_params", so the path is
    // "dynamic.drag.get_params.response.data" in the rc schema.
    const QJsonObject answer = valueAt(schema, get + ".response.data").toObject();
    const QJsonObject request = valueAt(schema, set + ".request.data").toObject();
    QVERIFY2(!answer.isEmpty(), qPrintable(get));
    // QJsonObject::keys() comes back sorted, so this compares the two key sets: what the get
    // answer carries must be exactly what the set request takes.
    QCOMPARE(answer.keys(), request.keys());
    // For jog, the sorted keys minus _get and _set leave override, space and step. Those must
    // equal the answer's data keys.
    QStringList fields = settings.keys();
    fields.removeAll("_get");
    fields.removeAll("_set");
    QCOMPARE(fields, answer.keys());
}

// The tests need only resources and JSON parsing, so they run without a QApplication.
QTEST_APPLESS_MAIN(TestModuleTemplates)
#include "tst_moduletemplates.moc"
