#include <mestra/settingmanager.h>

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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

QTEST_GUILESS_MAIN(TestSettingManager)
#include "tst_settingmanager.moc"
