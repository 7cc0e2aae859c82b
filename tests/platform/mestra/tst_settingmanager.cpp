#include <mestra/settingmanager.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using mestra::SettingManager;

class TestSettingManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void absentKeysGiveTheDefault();
    void valuesRoundTrip();
    void objectsAreStoredAsCompactJsonText();
    void languageIsTheKeyTheHostReads();
    void unreadableObjectTextGivesTheDefault();
    void nullRemovesTheKey();
    void defaultFileIsConfigIniInTheWorkingFolder();
    void handWrittenValuesSurviveWrites_data();
    void handWrittenValuesSurviveWrites();
    void fileWrittenMeanwhileIsReadAgain_data();
    void fileWrittenMeanwhileIsReadAgain();

private:
    QTemporaryDir m_dir;
};

void TestSettingManager::init()
{
    QVERIFY(m_dir.isValid());
    const QString file = m_dir.filePath(QStringLiteral("config.ini"));
    QFile::remove(file);
    SettingManager::setFile(file);
}

void TestSettingManager::absentKeysGiveTheDefault()
{
    QCOMPARE(SettingManager::getStr(QStringLiteral("workspace"), QStringLiteral("./ws")),
             QStringLiteral("./ws"));
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), 18), 18);
    QCOMPARE(SettingManager::getObj(QStringLiteral("server")), QJsonObject());
    const QJsonObject def{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")}};
    QCOMPARE(SettingManager::getObj(QStringLiteral("server"), def), def);
    QVERIFY(!SettingManager::contains(QStringLiteral("server")));
}

void TestSettingManager::valuesRoundTrip()
{
    QVERIFY(SettingManager::set(QStringLiteral("workspace"), QStringLiteral("./workspace")));
    QVERIFY(SettingManager::set(QStringLiteral("interval"), 25));
    QVERIFY(SettingManager::set(QStringLiteral("note"), QStringLiteral("a, b, c")));
    QVERIFY(SettingManager::set(QStringLiteral("flag"), true));
    const QJsonArray list{1, QStringLiteral("two")};
    QVERIFY(SettingManager::set(QStringLiteral("list"), list));
    QCOMPARE(SettingManager::getStr(QStringLiteral("workspace")), QStringLiteral("./workspace"));
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), 18), 25);
    QCOMPARE(SettingManager::getStr(QStringLiteral("note")), QStringLiteral("a, b, c"));
    QCOMPARE(SettingManager::getBool(QStringLiteral("flag")), true);
    QCOMPARE(SettingManager::get(QStringLiteral("list")).toArray(), list);
    QCOMPARE(SettingManager::getInt(QStringLiteral("workspace"), -1), -1);
}

void TestSettingManager::objectsAreStoredAsCompactJsonText()
{
    const QJsonObject server{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                             {QStringLiteral("port"), 5050}};
    QVERIFY(SettingManager::set(QStringLiteral("server"), server));
    QCOMPARE(SettingManager::getObj(QStringLiteral("server")), server);
    QSettings raw(SettingManager::file(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("common/server")).toString(),
             QStringLiteral("{\"ip\":\"127.0.0.1\",\"port\":5050}"));
}

void TestSettingManager::languageIsTheKeyTheHostReads()
{
    QVERIFY(SettingManager::set(QStringLiteral("language"), QStringLiteral("en")));
    QSettings host(SettingManager::file(), QSettings::IniFormat);
    host.beginGroup(QStringLiteral("common"));
    QCOMPARE(host.value(QStringLiteral("language")).toString(), QStringLiteral("en"));
    host.setValue(QStringLiteral("language"), QStringLiteral("cn"));
    host.sync();
    QCOMPARE(SettingManager::getStr(QStringLiteral("language")), QStringLiteral("cn"));
}

void TestSettingManager::unreadableObjectTextGivesTheDefault()
{
    QVERIFY(SettingManager::set(QStringLiteral("local"), QStringLiteral("{not json")));
    const QJsonObject def{{QStringLiteral("ip"), QString()}};
    QCOMPARE(SettingManager::getObj(QStringLiteral("local"), def), def);
    QCOMPARE(SettingManager::getStr(QStringLiteral("local")), QStringLiteral("{not json"));
}

void TestSettingManager::nullRemovesTheKey()
{
    QVERIFY(SettingManager::set(QStringLiteral("server"), QJsonObject()));
    QVERIFY(SettingManager::contains(QStringLiteral("server")));
    QVERIFY(SettingManager::set(QStringLiteral("server"), QJsonValue()));
    QVERIFY(!SettingManager::contains(QStringLiteral("server")));
}

void TestSettingManager::defaultFileIsConfigIniInTheWorkingFolder()
{
    SettingManager::setFile(QStringLiteral("config.ini"));
    QFile::remove(QStringLiteral("config.ini"));
    QVERIFY(SettingManager::set(QStringLiteral("workspace"), QStringLiteral("./workspace")));
    QVERIFY(QFile::exists(QStringLiteral("config.ini")));
    QVERIFY(QFile::remove(QStringLiteral("config.ini")));
}

void TestSettingManager::handWrittenValuesSurviveWrites_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("warns");
    const QJsonObject server{{"ip", "127.0.0.1"}, {"port", 5150}};
    QTest::newRow("quoted JSON")
        << QByteArray(R"(server="{\"ip\":\"127.0.0.1\",\"port\":5150}")")
        << QJsonValue(server) << false;
    QTest::newRow("unquoted with commas")
        << QByteArray(R"(server={"ip":"127.0.0.1","port":5150})") << QJsonValue(server) << false;
    QTest::newRow("unquoted with blanks")
        << QByteArray(R"(server = { "ip": "127.0.0.1", "port": 5150 })") << QJsonValue(server)
        << false;
    QTest::newRow("nested object")
        << QByteArray(R"(server={"a":{"b":[1,"x, y",{"c":null}]},"d":true})")
        << QJsonValue(QJsonObject{
               {"a", QJsonObject{{"b", QJsonArray{1, "x, y", QJsonObject{{"c", QJsonValue()}}}}}},
               {"d", true}})
        << false;
    QTest::newRow("array") << QByteArray(R"(server=[{"ip":"127.0.0.1"},2])")
                           << QJsonValue(QJsonArray{QJsonObject{{"ip", "127.0.0.1"}}, 2})
                           << false;
    QTest::newRow("plain string") << QByteArray("server=./workspace")
                                  << QJsonValue("./workspace") << false;
    QTest::newRow("invalid JSON")
        << QByteArray(R"(server={"ip":"127.0.0.1","port":})")
        << QJsonValue(R"({"ip":"127.0.0.1","port":})") << true;
}

// A value written into config.ini by hand reads as what it says, and neither another
// setting's write nor the host's language write changes it: read, written, read again.
void TestSettingManager::handWrittenValuesSurviveWrites()
{
    QFETCH(QByteArray, line);
    QFETCH(QJsonValue, value);
    QFETCH(bool, warns);
    {
        QFile file(SettingManager::file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[common]\nlanguage=en\n" + line + "\nworkspace=./ws\n");
    }
    if (warns) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("setting \"server\" in .* is not valid JSON"));
    }
    QCOMPARE(SettingManager::get(QStringLiteral("server")), value);
    if (value.isObject())
        QCOMPARE(SettingManager::getObj(QStringLiteral("server")), value.toObject());

    QVERIFY(SettingManager::set(QStringLiteral("workspace"), QStringLiteral("./other")));
    QCOMPARE(SettingManager::get(QStringLiteral("server")), value);
    // Written back in the form QSettings reads back unchanged: the text of the value.
    QSettings raw(SettingManager::file(), QSettings::IniFormat);
    const QString expected = value.isString()
                                 ? value.toString()
                                 : QString::fromUtf8(
                                       value.isObject()
                                           ? QJsonDocument(value.toObject()).toJson(
                                                 QJsonDocument::Compact)
                                           : QJsonDocument(value.toArray()).toJson(
                                                 QJsonDocument::Compact));
    QCOMPARE(raw.value(QStringLiteral("common/server")).toString(), expected);

    // A write through another QSettings (the host writing "language") keeps it as well.
    {
        QSettings host(SettingManager::file(), QSettings::IniFormat);
        host.beginGroup(SettingManager::group());
        SettingManager::quoteJsonValues(host);
        host.setValue(QStringLiteral("language"), QStringLiteral("cn"));
    }
    QCOMPARE(SettingManager::get(QStringLiteral("server")), value);
    QVERIFY(SettingManager::set(QStringLiteral("workspace"), QStringLiteral("./ws")));
    QCOMPARE(SettingManager::get(QStringLiteral("server")), value);
    QCOMPARE(SettingManager::getStr(QStringLiteral("language")), QStringLiteral("cn"));
}

void TestSettingManager::fileWrittenMeanwhileIsReadAgain_data()
{
    QTest::addColumn<QString>("change");
    // Read first only once the file is older than any file clock step, so that the value
    // read is one that may be kept.
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("expected");
    // In place at once is left out: within one step of the file clock QSettings itself
    // cannot tell the file changed.
    QTest::addRow("rewritten in place at the same size") << "inPlace" << true << 26;
    for (const bool settled : {true, false}) {
        const char *when = settled ? "" : ", at once";
        QTest::addRow("replaced by another file%s", when) << "replaced" << settled << 27;
        QTest::addRow("removed%s", when) << "removed" << settled << -1;
        QTest::addRow("written by the station%s", when) << "set" << settled << 28;
    }
}

// However often a value was read, the next read after the file changed gives the file's value.
void TestSettingManager::fileWrittenMeanwhileIsReadAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, settled);
    QFETCH(int, expected);
    const QString path = SettingManager::file();
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(bytes) == bytes.size();
    };
    // Each row starts from no file, read once. The settings reader keeps what it last
    // parsed while the file's size and time look the same, and the previous row's last
    // write can fall within the same tick of the file clock as this row's first.
    QFile::remove(path);
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), -1), -1);
    QVERIFY(write(path, "[common]\ninterval=25\nlanguage=en\n"));
    if (settled) {
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(path).metadataChangeTime().msecsTo(QDateTime::currentDateTime()) > 300,
            10000);
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), -1), 25);

    if (change == QLatin1String("inPlace")) {
        QVERIFY(write(path, "[common]\ninterval=26\nlanguage=en\n"));
    } else if (change == QLatin1String("replaced")) {
        const QString other = m_dir.filePath(QStringLiteral("other.ini"));
        QVERIFY(write(other, "[common]\ninterval=27\n"));
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(path).constData())
                == 0);
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(SettingManager::set(QStringLiteral("interval"), 28));
    }
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), -1), expected);
    QCOMPARE(SettingManager::getStr(QStringLiteral("language"), QStringLiteral("none")),
             QLatin1String(change == QLatin1String("inPlace") || change == QLatin1String("set")
                               ? "en"
                               : "none"));
}

QTEST_GUILESS_MAIN(TestSettingManager)
#include "tst_settingmanager.moc"
