// Settings for one run only: the keys given in DORAL_RUN_SETTINGS are read and written in
// memory, the others go to the file as ever, and the file never learns the run's keys.

#include <mestra/settingmanager.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using mestra::SettingManager;

class TestRunSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runKeysStayOutOfTheFile();

private:
    QTemporaryDir m_dir;
};

void TestRunSettings::initTestCase()
{
    // Read once, at the first use of the store.
    qputenv("DORAL_RUN_SETTINGS",
            R"({"server":{"ip":"127.0.0.1","port":6150},"detect_targets":[{"ip":"127.0.0.1",)"
            R"("port":6153}],"detect_port":0,"gone":null})");
    QVERIFY(m_dir.isValid());
    SettingManager::setFile(m_dir.filePath("config.ini"));
}

void TestRunSettings::runKeysStayOutOfTheFile()
{
    const QString file = SettingManager::file();
    {
        QSettings stored(file, QSettings::IniFormat);
        stored.setValue("common/server", R"({"ip":"10.1.2.3","port":5050})");
        stored.setValue("common/gone", "kept in the file");
    }
    const QJsonObject server{{"ip", "127.0.0.1"}, {"port", 6150}};
    QCOMPARE(SettingManager::getObj("server"), server);
    QCOMPARE(SettingManager::get("detect_targets"),
             QJsonValue(QJsonArray{QJsonObject{{"ip", "127.0.0.1"}, {"port", 6153}}}));
    QCOMPARE(SettingManager::getInt("detect_port", 5052), 0);
    QVERIFY(!SettingManager::contains("gone"));

    // The run's own writes stay in memory; other keys reach the file.
    const QJsonObject connected{{"ip", "127.0.0.1"}, {"port", 6151}};
    QVERIFY(SettingManager::set("server", connected));
    QVERIFY(SettingManager::set("language", "cn"));
    QCOMPARE(SettingManager::getObj("server"), connected);
    QVERIFY(SettingManager::set("detect_port", QJsonValue()));
    QVERIFY(!SettingManager::contains("detect_port"));

    QSettings stored(file, QSettings::IniFormat);
    QCOMPARE(stored.value("common/server").toString(), QString(R"({"ip":"10.1.2.3","port":5050})"));
    QCOMPARE(stored.value("common/language").toString(), QString("cn"));
    QCOMPARE(stored.value("common/gone").toString(), QString("kept in the file"));
    QVERIFY(!stored.contains("common/detect_targets"));
    QVERIFY(!stored.contains("common/detect_port"));
}

QTEST_APPLESS_MAIN(TestRunSettings)
#include "tst_runsettings.moc"
