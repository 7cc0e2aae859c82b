// Upgrade packages on real files in a temporary folder: which files are zip and which zkt
// packages, the categories a header offers, the headers refused, the rewritten copy (header
// replaced, word, type and payload unchanged) and where the copy goes.

#include "diagnosis/upgradepackage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace plova::upgradepackage;

namespace {

// Four bytes that sit between the length field and the type byte; the rewrite test expects them in
// the copy unchanged.
const QByteArray Word("\x11\x22\x33\x44", 4);
// The literal's own length: a count written by hand read past its end.
const char PayloadBytes[] = "payload \x00\x01\x02 bytes";
// Holds 17 bytes: 8 for "payload ", 3 control bytes including a zero, and 6 for " bytes". The
// explicit size keeps the bytes after the embedded zero, which a plain C-string constructor would
// cut off.
const QByteArray Payload(PayloadBytes, sizeof PayloadBytes - 1);

// Builds a zkt package as bytes: a little-endian 16-bit length, Word, one type byte, the JSON,
// then the payload. A negative length means the true one, which is JSON size plus 5 and so counts
// word, type and JSON but not the length field itself. For example, 10 JSON bytes give length 15,
// a header of 17 bytes, and a payload that starts at offset 17. A length passed in is written as
// is, so a row can forge a bad one.
QByteArray zkt(quint8 type, const QByteArray &json, const QByteArray &payload = Payload,
               int length = -1)
{
    // Two zero bytes for qToLittleEndian to overwrite with the length field.
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(length < 0 ? json.size() + 5 : length), bytes.data());
    return bytes + Word + char(type) + json + payload;
}

// Compact JSON with the categories under cfg_file.user_data, plus the sibling members "kept" and
// "version" that a rewrite must leave in place.
QByteArray userData(const QJsonArray &categories)
{
    return QJsonDocument(QJsonObject{{"cfg_file", QJsonObject{{"user_data", categories},
                                                              {"kept", 7}}},
                                     {"version", "2.1"}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestUpgradePackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void headerAndOfferedCategories_data();
    void headerAndOfferedCategories();
    void rewriteReplacesOnlyTheHeader_data();
    void rewriteReplacesOnlyTheHeader();
    void headerOver65530BytesIsRefused();
    void copyGoesBesideThePackageAndReplacesNothing_data();
    void copyGoesBesideThePackageAndReplacesNothing();

private:
    QString write(const QString &name, const QByteArray &bytes);

    // A folder of its own for each case.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each case gets a new temporary folder. Resetting the pointer deletes the previous folder.
void TestUpgradePackage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Relative paths in the copy-path test resolve against this folder, so files written through
    // m_dir are the ones copyPathFor sees.
    QDir::setCurrent(m_dir->path());
}

// Creates missing parent folders so names such as "pkg/ctrl.zkt" work. Returns an empty path if
// the open or a full write fails.
QString TestUpgradePackage::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestUpgradePackage::headerAndOfferedCategories_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QStringList>("offered");

    // The zip magic in a file named .zkt shows that the content decides the kind, not the
    // extension.
    const QByteArray zipBytes = QByteArray("PK\x03\x04", 4) + QByteArray(40, 'z');
    QTest::newRow("zip magic in a .zkt") << "a.zkt" << zipBytes << true << true << true
                                         << QStringList();
    // The four magic bytes alone are enough for zip. The 7-byte minimum for zkt does not apply.
    QTest::newRow("short zip magic file") << "b.zip" << QByteArray("PK\x03\x04", 4) << true
                                          << true << true << QStringList();
    // An empty zip archive starts with its end record: it is read as a zkt package, whose
    // header length would reach past the end.
    QTest::newRow("zip without the magic")
        << "c.zip" << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << false << false
        << false << QStringList();
    // The offered list keeps the fixed order interactive, robot_cfg, log, project, whatever the
    // array order. Unknown names such as "other" are dropped.
    QTest::newRow("type 2, two categories")
        << "d.zkt" << zkt(2, userData({"project", "interactive", "other"})) << true << true
        << false << QStringList({"interactive", "project"});
    QTest::newRow("type 2, all four")
        << "e.zkt" << zkt(2, userData({"log", "project", "robot_cfg", "interactive"})) << true
        << true << false << QStringList({"interactive", "robot_cfg", "log", "project"});
    QTest::newRow("type 2 without user_data")
        << "f.zkt" << zkt(2, R"({"cfg_file": {}})") << true << true << false << QStringList();
    // JSON that fails to parse still leaves the header readable and valid; it just offers nothing.
    QTest::newRow("type 2, JSON that does not parse")
        << "g.zkt" << zkt(2, "{cfg_file: [") << true << true << false << QStringList();
    // Type 0 is valid but offers no categories. Type 7, next row, reads but is not valid.
    QTest::newRow("type 0 offers nothing")
        << "h.zkt" << zkt(0, userData({"log"})) << true << true << false << QStringList();
    QTest::newRow("type 7 is not ours")
        << "i.zkt" << zkt(7, userData({"log"})) << true << false << false << QStringList();
    // Three bytes cannot hold the 7 fixed bytes: length, word and type.
    QTest::newRow("shorter than 7 bytes") << "j.zkt" << QByteArray("\x05\x00\x01", 3) << false
                                          << false << false << QStringList();
    // A length below 5 cannot even cover the word and type byte.
    QTest::newRow("header length 4")
        << "k.zkt" << zkt(2, "", Payload, 4) << false << false << false << QStringList();
    // Length 400 points past the bytes actually in the file.
    QTest::newRow("header length past the end")
        << "l.zkt" << zkt(2, userData({"log"}), QByteArray(), 400) << false << false << false
        << QStringList();
    // A header that ends on the last byte, with an empty payload, is still accepted.
    QTest::newRow("header to the last byte, no payload")
        << "m.zkt" << zkt(2, userData({"log"}), QByteArray()) << true << true << false
        << QStringList({"log"});
}

void TestUpgradePackage::headerAndOfferedCategories()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(bool, valid);
    QFETCH(bool, zip);
    QFETCH(QStringList, offered);
    const QString path = write(name, bytes);
    Header header;
    QString error;
    QCOMPARE(readHeader(path, &header, &error), readable);
    // An error text is expected exactly when reading fails, and none when it succeeds.
    QCOMPARE(error.isEmpty(), readable);
    if (!readable)
        return;
    QCOMPARE(isValidType(header), valid);
    QCOMPARE(header.zip, zip);
    QCOMPARE(offeredCategories(header), offered);
}

void TestUpgradePackage::rewriteReplacesOnlyTheHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QJsonObject>("expected");

    // Chosen categories come back in the fixed order, interactive before project. "kept" and
    // "version" survive.
    QTest::newRow("two chosen, other members kept")
        << zkt(2, userData({"log"})) << QStringList({"project", "interactive"})
        << QJsonObject{{"cfg_file", QJsonObject{{"user_data", QJsonArray{"interactive",
                                                                         "project"}},
                                                {"kept", 7}}},
                       {"version", "2.1"}};
    // An empty choice leaves an empty user_data array rather than removing the key.
    QTest::newRow("none chosen")
        << zkt(2, userData({"log", "project"})) << QStringList()
        << QJsonObject{{"cfg_file", QJsonObject{{"user_data", QJsonArray()}, {"kept", 7}}},
                       {"version", "2.1"}};
    // Unparsable JSON is replaced by an object holding only cfg_file.user_data.
    QTest::newRow("JSON that does not parse")
        << zkt(2, "not json") << QStringList({"log"})
        << QJsonObject{{"cfg_file", QJsonObject{{"user_data", QJsonArray{"log"}}}}};
    // The type 0 byte is kept, and a 3 MiB payload (3 << 20 = 3,145,728 bytes) must come through
    // intact.
    QTest::newRow("type 0 kept")
        << zkt(0, "{}", QByteArray(3 << 20, 'p')) << QStringList()
        << QJsonObject{{"cfg_file", QJsonObject{{"user_data", QJsonArray()}}}};
}

void TestUpgradePackage::rewriteReplacesOnlyTheHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, chosen);
    QFETCH(QJsonObject, expected);
    const QString path = write(QStringLiteral("pkg/ctrl.zkt"), bytes);
    Header header;
    QVERIFY(readHeader(path, &header));
    // An empty result would mean the rewrite was refused.
    const QByteArray newHeader = rewrittenHeader(header, chosen);
    QVERIFY(!newHeader.isEmpty());
    const QString copy = copyPathFor(path);
    QVERIFY(writeCopy(path, header, newHeader, copy));

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The copy's own length field locates its JSON: from offset 7 for length minus 5 bytes.
    const quint16 length = qFromLittleEndian<quint16>(written.constData());
    const QByteArray json = written.mid(7, length - 5);
    QCOMPARE(QJsonDocument::fromJson(json).object(), expected);
    // Indented, four blanks a level.
    QCOMPARE(json, QJsonDocument(expected).toJson(QJsonDocument::Indented));
    QCOMPARE(written.mid(2, 4), Word);
    QCOMPARE(quint8(written.at(6)), header.type);
    // The payload in the copy starts at 2 + length. It must equal whatever followed the original
    // header, whose size may differ.
    QCOMPARE(written.mid(2 + length), bytes.mid(int(header.size())));
    // The package itself is untouched.
    QFile package(path);
    QVERIFY(package.open(QIODevice::ReadOnly));
    QCOMPARE(package.readAll(), bytes);
}

// header.json is only padded to measure size limits. bare is the JSON byte count with an empty pad
// string, so a pad of 65530 − bare makes the JSON 65530 bytes. The length field is then 65530 + 5
// = 65535, the largest quint16. One pad character more must give an empty result.
void TestUpgradePackage::headerOver65530BytesIsRefused()
{
    Header header;
    header.type = 2;
    header.word = Word;
    const auto padded = [](int pad) {
        return QJsonDocument(QJsonObject{{"pad", QString(pad, QLatin1Char('x'))}})
            .toJson(QJsonDocument::Compact);
    };
    header.json = padded(0);
    const int bare = rewrittenHeader(header, {}).size() - 7;
    header.json = padded(65530 - bare);
    const QByteArray largest = rewrittenHeader(header, {});
    QCOMPARE(largest.size(), 7 + 65530);
    QCOMPARE(qFromLittleEndian<quint16>(largest.constData()), quint16(65535));
    header.json = padded(65531 - bare);
    QVERIFY(rewrittenHeader(header, {}).isEmpty());
}

void TestUpgradePackage::copyGoesBesideThePackageAndReplacesNothing_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("copy");
    // "_tmp" goes before the file name's last extension. A dot in a folder name does not count,
    // and a name without one just gets the suffix.
    QTest::newRow("extension") << "pkg/ctrl.zkt" << QStringList() << "pkg/ctrl_tmp.zkt";
    QTest::newRow("dot in the folder only")
        << "pkg.d/ctrl" << QStringList() << "pkg.d/ctrl_tmp";
    QTest::newRow("two dots") << "up.2024.zkt" << QStringList() << "up.2024_tmp.zkt";
    // Existing copies are never replaced: the first free numbered name, here -2, is used.
    QTest::newRow("copy already there")
        << "pkg/ctrl.zkt" << QStringList({"pkg/ctrl_tmp.zkt", "pkg/ctrl_tmp-1.zkt"})
        << "pkg/ctrl_tmp-2.zkt";
}

void TestUpgradePackage::copyGoesBesideThePackageAndReplacesNothing()
{
    QFETCH(QString, package);
    QFETCH(QStringList, present);
    QFETCH(QString, copy);
    // Placeholder files that copyPathFor must step over.
    for (const QString &name : present)
        QVERIFY(!write(name, "keep me").isEmpty());
    // The relative form relies on the current folder set in init; the next line checks the same
    // case with absolute paths.
    QCOMPARE(copyPathFor(package), copy);
    QCOMPARE(copyPathFor(m_dir->filePath(package)), m_dir->filePath(copy));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestUpgradePackage)
#include "tst_upgradepackage.moc"
