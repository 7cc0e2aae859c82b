/*
 * Tests host::ProductSection, which reads typed values from product.json in the working folder.
 * readKey walks a dotted key through nested sections and reads the last part with the kind asked
 * for. Each test writes the product text into a RunFolder, then compares the value read and the
 * error lines collected. Values of the right type come back as written, while absent, null or
 * wrong-typed values give the caller's default. A wrong type writes one error line naming the file
 * and the key, even when the key is read twice.
 */
#include "productsection.h"
#include "runfolder.h"

#include <QJsonArray>

namespace {

// Reads a dotted key ("splash.enable") the way the host reads it, with kind and default.
QVariant readKey(const QString &dotted, const QString &kind, const QVariant &fallback)
{
    // The last part is the key and the earlier parts are object names, so "splash.pixmap" opens
    // section splash and reads pixmap in it.
    QStringList parts = dotted.split(QLatin1Char('.'));
    const QString key = parts.takeLast();
    // A default-constructed section is the product's top level, and each part wraps the section
    // built so far.
    host::ProductSection section;
    for (const QString &part : parts)
        section = host::ProductSection(section, part);
    if (kind == QLatin1String("bool"))
        return section.toBool(key, fallback.toBool());
    if (kind == QLatin1String("int"))
        return section.toInt(key, fallback.toInt());
    if (kind == QLatin1String("text"))
        return section.toString(key, fallback.toString());
    if (kind == QLatin1String("array"))
        return section.toArray(key).toVariantList();
    // Any other kind, including "object", reads an object map.
    return section.toObject(key).toVariantMap();
}

// Counts the error lines that contain the text, so a repeated report shows up as a count above
// one.
int linesNaming(const RunFolder &run, const QString &text)
{
    int count = 0;
    for (const QString &line : run.errorLines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

} // namespace

class TestProductSection : public QObject
{
    Q_OBJECT
private slots:
    void valuesOfTheRightTypeAreRead_data();
    void valuesOfTheRightTypeAreRead();
    void wrongTypeGivesTheDefaultAndOneLine_data();
    void wrongTypeGivesTheDefaultAndOneLine();
    void nullCountsAsAbsent();
    void notJsonStartsWithTheDefaults();
    void missingDescriptionIsNoError();
    void fileKeysComeSorted();
};

void TestProductSection::valuesOfTheRightTypeAreRead_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("fallback");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("debug true") << QByteArray(R"({"debug": true})") << "debug" << "bool"
                                << QVariant(false) << QVariant(true);
    QTest::newRow("debug absent") << QByteArray("{}") << "debug" << "bool" << QVariant(false)
                                  << QVariant(false);
    QTest::newRow("server port") << QByteArray(R"({"server": 6001})") << "server" << "int"
                                 << QVariant(5059) << QVariant(6001);
    // 6001.0 is accepted as an int because it has no fraction. The wrong-type rows reject 5059.5,
    // and reject 1e12 because it is beyond int.
    QTest::newRow("whole number written with a point")
        << QByteArray(R"({"server": 6001.0})") << "server" << "int" << QVariant(5059)
        << QVariant(6001);
    QTest::newRow("nested text") << QByteArray(R"({"splash": {"pixmap": "a.png"}})")
                                 << "splash.pixmap" << "text" << QVariant(QString())
                                 << QVariant(QStringLiteral("a.png"));
    // Reading below an absent object gives the default and writes no error.
    QTest::newRow("below an absent object")
        << QByteArray("{}") << "size.width" << "int" << QVariant(1024) << QVariant(1024);
}

void TestProductSection::valuesOfTheRightTypeAreRead()
{
    QFETCH(QByteArray, product);
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QVariant, fallback);
    QFETCH(QVariant, expected);
    RunFolder run;
    run.setProductText(product);
    QCOMPARE(readKey(key, kind, fallback), expected);
    QVERIFY(run.errorLines().isEmpty());
}

void TestProductSection::wrongTypeGivesTheDefaultAndOneLine_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("fallback");

    QTest::newRow("debug as text") << QByteArray(R"({"debug": "yes"})") << "debug" << "bool"
                                   << QVariant(false);
    QTest::newRow("port with a fraction") << QByteArray(R"({"server": 5059.5})") << "server"
                                          << "int" << QVariant(5059);
    QTest::newRow("port as text") << QByteArray(R"({"server": "6000"})") << "server" << "int"
                                  << QVariant(5059);
    QTest::newRow("port beyond int") << QByteArray(R"({"server": 1e12})") << "server" << "int"
                                     << QVariant(5059);
    QTest::newRow("title as number") << QByteArray(R"({"title": 7})") << "title" << "text"
                                     << QVariant(QStringLiteral("Doral"));
    QTest::newRow("module as object") << QByteArray(R"({"module": {"path": "plova"}})")
                                      << "module" << "array" << QVariant(QVariantList());
    QTest::newRow("splash as array") << QByteArray(R"({"splash": [true]})") << "splash"
                                     << "object" << QVariant(QVariantMap());
    QTest::newRow("splash.enable as text")
        << QByteArray(R"({"splash": {"enable": "no"}})") << "splash.enable" << "bool"
        << QVariant(true);
}

void TestProductSection::wrongTypeGivesTheDefaultAndOneLine()
{
    QFETCH(QByteArray, product);
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QVariant, fallback);
    RunFolder run;
    run.setProductText(product);

    const QVariant read = readKey(key, kind, fallback);
    // Every wrong-typed row reads back its fallback, with the int rows compared as int values.
    QCOMPARE(read, kind == QLatin1String("int") ? QVariant(fallback.toInt()) : fallback);
    // A second read of the same key must not add a line, because the final count below is one.
    readKey(key, kind, fallback);

    const QStringList lines = run.errorLines();
    QCOMPARE(lines.size(), 1);
    // The line names the file as "./product.json" and the key inside quotes.
    QVERIFY2(lines.first().contains(QStringLiteral("\"./product.json\"")),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("key \"%1\"").arg(key)),
             qPrintable(lines.first()));
}

// A null value counts as absent: the defaults come back with no error, both at the top level and
// inside splash.
void TestProductSection::nullCountsAsAbsent()
{
    RunFolder run;
    run.setProductText(R"({"debug": null, "splash": {"pixmap": null}})");
    QCOMPARE(readKey(QStringLiteral("debug"), QStringLiteral("bool"), true), QVariant(true));
    QCOMPARE(readKey(QStringLiteral("splash.pixmap"), QStringLiteral("text"),
                     QStringLiteral(":/doral/splash.png")),
             QVariant(QStringLiteral(":/doral/splash.png")));
    QVERIFY(run.errorLines().isEmpty());
}

// Unparsable text makes load() return false and write a single "not a JSON object" line. Later
// reads then fall back to the defaults.
void TestProductSection::notJsonStartsWithTheDefaults()
{
    RunFolder run;
    QVERIFY(run.writeFile(QStringLiteral("product.json"), R"({"debug": true,)"));
    QVERIFY(!host::ProductSection::load());
    QCOMPARE(readKey(QStringLiteral("debug"), QStringLiteral("bool"), false), QVariant(false));
    QCOMPARE(linesNaming(run, QStringLiteral("\"./product.json\" is not a JSON object")), 1);
    QCOMPARE(run.errorLines().size(), 1);
}

// A missing product.json also makes load() return false, but it reports nothing.
void TestProductSection::missingDescriptionIsNoError()
{
    RunFolder run;
    QVERIFY(!host::ProductSection::load());
    QCOMPARE(readKey(QStringLiteral("server"), QStringLiteral("int"), 5059), QVariant(5059));
    QVERIFY(run.errorLines().isEmpty());
}

// keys() returns the file object's keys sorted, whatever their order in the text, and keeps the
// key whose value is null.
void TestProductSection::fileKeysComeSorted()
{
    RunFolder run;
    run.setProductText(R"({"file": {"libz.so": 1, "liba.so": 0, "libm.so": null}})");
    const host::ProductSection files(host::ProductSection(), QStringLiteral("file"));
    QCOMPARE(files.keys(), QStringList({"liba.so", "libm.so", "libz.so"}));
}

QTEST_MAIN(TestProductSection)
#include "tst_productsection.moc"
