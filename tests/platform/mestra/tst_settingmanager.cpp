#include "../../filesizelimit.h"
#include "../../smallfilesystem.h"

#include <mestra/settingmanager.h>
#include <mestra/settingsfile.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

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
    void writeIsWholeOrNone_data();
    void writeIsWholeOrNone();
    void twoWritersKeepEachOthersKeys();
    void lockOfAnotherProcess_data();
    void lockOfAnotherProcess();
    void fifoIsNeverOpened();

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

void TestSettingManager::writeIsWholeOrNone_data()
{
    QTest::addColumn<int>("fileLimit"); // bytes; 0: none
    QTest::addColumn<bool>("diskFull"); // the file on a disk with one page free
    QTest::addColumn<int>("older");     // size of the file before
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("reason"); // empty: saved

    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("file limit below the older file")
        << 1000 << false << 5000 << "interval" << QJsonValue(40) << tooLarge;
    // The older file is copied whole; QSettings' own save of the new one is cut short.
    QTest::newRow("file limit below the new file only")
        << 1000 << false << 600 << "note" << QJsonValue(QString(3000, 'n')) << "not written";
    QTest::newRow("disk with one page free")
        << 0 << true << 5000 << "interval" << QJsonValue(40)
        << QString::fromLocal8Bit(std::strerror(ENOSPC));
    // Not even the lock file fits.
    QTest::newRow("disk with no page free")
        << 0 << true << 9000 << "interval" << QJsonValue(40)
        << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("room: a number") << 0 << false << 5000 << "interval" << QJsonValue(40)
                                    << QString();
    QTest::newRow("room: an object")
        << 0 << false << 5000 << "upgrade_server"
        << QJsonValue(QJsonObject{{"ip", "127.0.0.1"}, {"port", 5151}}) << QString();
}

// A write the disk does not take whole leaves the older file byte for byte and says why, in
// the answer and in the log; one it takes reads back everywhere. Nothing is left beside it.
void TestSettingManager::writeIsWholeOrNone()
{
    QFETCH(int, fileLimit);
    QFETCH(bool, diskFull);
    QFETCH(int, older);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reason);
    const QString folder = m_dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<SmallFileSystem> disk;
    if (diskFull) {
        disk = std::make_unique<SmallFileSystem>(folder, 3 * 4096);
        if (!disk->isMounted())
            QSKIP("mounting a small file system takes root's rights");
    }
    const QString path = QDir(folder).filePath(QStringLiteral("config.ini"));
    QFile::remove(path);
    SettingManager::setFile(path);
    QByteArray before = "[common]\nlanguage=en\nserver={\"ip\":\"127.0.0.1\",\"port\":5150}\n"
                        "padding=";
    const QByteArray padding(older - before.size() - 1, 'p');
    before += padding + '\n';
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), qint64(before.size()));
    }
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                      | QDir::NoDotAndDotDot);
    QFile::remove(QStringLiteral("log/global.log"));
    // Open all along, as the host's is.
    QSettings open(path, QSettings::IniFormat);

    QString why;
    bool saved = false;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (fileLimit > 0)
            limit = std::make_unique<FileSizeLimit>(rlim_t(fileLimit));
        saved = SettingManager::set(key, value, &why);
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             entries);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (!reason.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(why, reason);
        QCOMPARE(file.readAll(), before);
        QFile log(QStringLiteral("log/global.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(log.readAll());
        QVERIFY2(line.contains(path) && line.contains(reason), qPrintable(line));
        return;
    }
    QVERIFY(saved);
    QVERIFY(why.isEmpty());
    const QString text = value.isObject()
                             ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(
                                 QJsonDocument::Compact))
                             : value.toVariant().toString();
    // Objects read back as objects, anything else as its text.
    QCOMPARE(SettingManager::get(key), value.isObject() ? value : QJsonValue(text));
    const QString full = SettingManager::group() + QLatin1Char('/') + key;
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(full).toString(), text);
    QCOMPARE(open.value(full).toString(), text);
    // What was there stays, the value written by hand included.
    QCOMPARE(SettingManager::getObj(QStringLiteral("server")),
             QJsonObject({{"ip", "127.0.0.1"}, {"port", 5150}}));
    QCOMPARE(SettingManager::getStr(QStringLiteral("padding")), QString::fromLatin1(padding));
}

namespace {

// This test program started again in a role of its own (SETTINGS_ROLE), on the settings file
// SETTINGS_FILE, in the working folder given.
std::unique_ptr<QProcess> startRole(const QString &role, const QString &file,
                                    const QString &folder,
                                    const QStringList &more = QStringList())
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SETTINGS_ROLE"), role);
    environment.insert(QStringLiteral("SETTINGS_FILE"), file);
    for (const QString &setting : more)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    child->setProcessEnvironment(environment);
    child->setWorkingDirectory(folder);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), QStringList());
    return child;
}

// The first line the child writes; empty when it ends first.
QByteArray firstLine(QProcess *child)
{
    while (!child->canReadLine()) {
        if (!child->waitForReadyRead(30000))
            return QByteArray();
    }
    return child->readLine().trimmed();
}

} // namespace

// Two processes set keys of one file at once, as two stations on one folder would: each
// process keeps every key it was told it set, and what it was refused names the lock. Without
// the lock, each save renders from a file the other one replaces meanwhile.
void TestSettingManager::twoWritersKeepEachOthersKeys()
{
    const QString path = m_dir.filePath(QStringLiteral("shared.ini"));
    QFile::remove(path);
    const int count = 200;
    std::unique_ptr<QProcess> writers[2];
    for (int i = 0; i < 2; ++i) {
        writers[i] = startRole(QStringLiteral("writer"), path, m_dir.path(),
                               {QStringLiteral("SETTINGS_PREFIX=w%1_").arg(i),
                                QStringLiteral("SETTINGS_COUNT=%1").arg(count)});
    }
    for (auto &writer : writers)
        QCOMPARE(firstLine(writer.get()), QByteArray("ready"));
    // Released together: a write waits in the process object until it is pushed.
    for (auto &writer : writers)
        writer->write("go\n");
    for (auto &writer : writers)
        QVERIFY(writer->waitForBytesWritten());
    QMap<QString, QString> refused;
    QStringList saved[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writers[i]->waitForFinished(120000));
        QCOMPARE(writers[i]->exitCode(), 0);
        const QList<QByteArray> lines = writers[i]->readAllStandardOutput().split('\n');
        int answered = 0;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> words = line.split(' ');
            if (words.value(0) == "true") {
                saved[i].append(QString::fromUtf8(words.value(1)));
            } else if (words.value(0) == "false") {
                refused.insert(QString::fromUtf8(words.value(1)),
                               QString::fromUtf8(line.mid(line.indexOf(' ', 6) + 1)));
            } else {
                continue;
            }
            ++answered;
        }
        QCOMPARE(answered, count);
    }
    const QSettings file(path, QSettings::IniFormat);
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(!saved[i].isEmpty(), qPrintable(QStringLiteral("writer %1").arg(i)));
        QStringList lost;
        for (const QString &key : qAsConst(saved[i])) {
            const QString full = SettingManager::group() + QLatin1Char('/') + key;
            if (file.value(full).toString() != key.section(QLatin1Char('_'), 1))
                lost.append(key);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("writer %1 lost %2 of %3: %4")
                                                .arg(i)
                                                .arg(lost.size())
                                                .arg(saved[i].size())
                                                .arg(lost.mid(0, 5).join(QLatin1Char(' ')))));
    }
    for (auto it = refused.cbegin(); it != refused.cend(); ++it)
        QVERIFY2(it.value().contains(path + QStringLiteral(".lock")), qPrintable(it.value()));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
}

void TestSettingManager::lockOfAnotherProcess_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("left by a killed process") << true;
    QTest::newRow("held throughout") << false;
}

// The lock QSettings takes for its saves: one left by a process that no longer runs is taken
// over; one a live process holds fails the save within the bound, naming the lock, and the
// file stays as it was.
void TestSettingManager::lockOfAnotherProcess()
{
    QFETCH(bool, killed);
    const QString path = m_dir.filePath(QStringLiteral("config.ini"));
    const QByteArray before = "[common]\nlanguage=en\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), qint64(before.size()));
    }
    const QString lockName = path + QStringLiteral(".lock");
    std::unique_ptr<QProcess> holder = startRole(QStringLiteral("holder"), path, m_dir.path());
    QCOMPARE(firstLine(holder.get()), QByteArray("locked"));
    QVERIFY(QFileInfo::exists(lockName));
    if (killed) {
        holder->kill();
        QVERIFY(holder->waitForFinished());
        QVERIFY(QFileInfo::exists(lockName));
    }
    const int bound = 300;
    mestra::setSettingsLockBound(bound);
    QString why;
    QElapsedTimer clock;
    clock.start();
    const bool saved = SettingManager::set(QStringLiteral("interval"), 40, &why);
    const qint64 took = clock.elapsed();
    mestra::setSettingsLockBound(mestra::DefaultSettingsLockBound);
    if (!killed) {
        holder->closeWriteChannel();
        QVERIFY(holder->waitForFinished());
        QCOMPARE(holder->exitCode(), 0);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (killed) {
        QVERIFY2(saved, qPrintable(why));
        QCOMPARE(SettingManager::getInt(QStringLiteral("interval")), 40);
        QVERIFY(!QFileInfo::exists(lockName));
        return;
    }
    QVERIFY(!saved);
    QVERIFY2(why.contains(lockName), qPrintable(why));
    // It gave up, as QSettings' own save never does; the margin is for a loaded machine.
    QVERIFY2(took >= bound && took < bound + 20000, qPrintable(QString::number(took)));
    QCOMPARE(file.readAll(), before);
}

// A FIFO at the settings' name would hold a reader in its open until something writes to
// it: reads give their defaults at once, the log names it once, and it stays.
void TestSettingManager::fifoIsNeverOpened()
{
    const QString path = m_dir.filePath(QStringLiteral("fifo.ini"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    SettingManager::setFile(path);
    QFile::remove(QStringLiteral("log/global.log"));
    QCOMPARE(SettingManager::getStr(QStringLiteral("language"), QStringLiteral("none")),
             QStringLiteral("none"));
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), 18), 18);
    QString why;
    QVERIFY(!SettingManager::set(QStringLiteral("interval"), 40, &why));
    QCOMPARE(SettingManager::getInt(QStringLiteral("interval"), 18), 18);
    QFile log(QStringLiteral("log/global.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QCOMPARE(text.count(QStringLiteral("\"%1\" cannot be read").arg(path)), 1);
    struct stat info;
    QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

namespace {

// Sets SETTINGS_COUNT keys "<SETTINGS_PREFIX><n>" = n once the test says go, one line for
// each: "true <key>" or "false <key> <reason>".
int writeKeys()
{
    SettingManager::setFile(QString::fromLocal8Bit(qgetenv("SETTINGS_FILE")));
    const QString prefix = QString::fromLocal8Bit(qgetenv("SETTINGS_PREFIX"));
    const int count = qgetenv("SETTINGS_COUNT").toInt();
    QFile out;
    QFile in;
    if (!out.open(stdout, QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
        return 2;
    out.write("ready\n");
    out.flush();
    if (in.readLine().trimmed() != "go")
        return 3;
    for (int n = 0; n < count; ++n) {
        const QString key = prefix + QString::number(n);
        QString why;
        const bool saved = SettingManager::set(key, QString::number(n), &why);
        out.write((saved ? "true " : "false ") + key.toUtf8() + ' ' + why.toUtf8() + '\n');
    }
    out.flush();
    return 0;
}

// Holds the file's lock, as QSettings takes it for a save, until its input ends.
int holdLock()
{
    QLockFile lock(QString::fromLocal8Bit(qgetenv("SETTINGS_FILE")) + QStringLiteral(".lock"));
    if (!lock.lock())
        return 2;
    QFile out;
    QFile in;
    if (!out.open(stdout, QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
        return 2;
    out.write("locked\n");
    out.flush();
    in.readAll();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QByteArray role = qgetenv("SETTINGS_ROLE");
    if (role == "writer")
        return writeKeys();
    if (role == "holder")
        return holdLock();
    TestSettingManager test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingmanager.moc"
