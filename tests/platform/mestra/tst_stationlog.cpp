/*
 * Checks StationLog::record: the JSON record it returns, the recorder hook that gets the same
 * object, one change of the log resource cur_hmi_log per call, and the line it writes to the log
 * file named after the sender's library. libraryOf answers with the library that defines the
 * sender's class, or global when there is none. levelLetter gives the one-letter level used in
 * that line.
 */
#include <core/doral.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/nodebinder.h>
#include <mestra/stationlog.h>

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace mestra;

class TestStationLog : public QObject
{
    Q_OBJECT
private slots:
    void recordCarriesLevelTitleTimeAndController();
    void everyRecordReachesTheLogResourceEvenWhenRepeated();
    void lineGoesToTheSenderLibraryLog();
    void libraryIsTheOneThatDefinesTheSenderClass();
    void levelLetters_data();
    void levelLetters();
};

void TestStationLog::recordCarriesLevelTitleTimeAndController()
{
    // The rcid field is read from the mestra.r.id node, so the node is set before recording.
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"),
                                          QStringLiteral("RC-0001"));
    QList<QJsonObject> recorded;
    // The lambda holds a reference to the local list, so the recorder is cleared again before the
    // list goes out of scope.
    StationLog::setRecorder([&](const QJsonObject &r) { recorded.append(r); });
    const QJsonObject record = StationLog::record(this, QStringLiteral("warning"),
                                                  QStringLiteral("Please enable soft limit!"));
    StationLog::setRecorder(nullptr);
    QCOMPARE(recorded, QList<QJsonObject>({record}));
    // QJsonObject::keys() comes back sorted, so this checks for exactly these four fields and no
    // others.
    QCOMPARE(record.keys(), QStringList({"date_time", "level", "rcid", "title"}));
    QCOMPARE(record.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
    QCOMPARE(record.value(QStringLiteral("title")).toString(),
             QStringLiteral("Please enable soft limit!"));
    QCOMPARE(record.value(QStringLiteral("rcid")).toString(), QStringLiteral("RC-0001"));
    // Date and time are joined by a slash: a four-digit year, and two digits for every other
    // field.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}/\\d{2}:\\d{2}:\\d{2}$"))
                .match(record.value(QStringLiteral("date_time")).toString())
                .hasMatch());
}

void TestStationLog::everyRecordReachesTheLogResourceEvenWhenRepeated()
{
    QSignalSpy entries(doral::resource()->getWatcher(this, QStringLiteral("log"),
                                                     QStringLiteral("cur_hmi_log")),
                       &doral::ResourceWatcher::valueChanged);
    // Two records with the same content must still give two change signals, so an equal value is
    // not dropped.
    StationLog::record(this, QStringLiteral("info"), QStringLiteral("same"));
    StationLog::record(this, QStringLiteral("info"), QStringLiteral("same"));
    QCOMPARE(entries.count(), 2);
    QCOMPARE(entries.last().at(0).toJsonValue().toObject().value(QStringLiteral("title")),
             QJsonValue(QStringLiteral("same")));
}

void TestStationLog::lineGoesToTheSenderLibraryLog()
{
    const QString text = QStringLiteral("Cannot write to file: /tmp/x");
    StationLog::record(this, QStringLiteral("error"), text);
    // The path is relative to the working directory, and global is what libraryOf gives for this
    // test class.
    QFile log(QStringLiteral("log/global.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(log.readAll());
    // E is the letter for error, as the levelLetters rows show.
    QVERIFY(content.contains(QStringLiteral("[E|")));
    QVERIFY(content.contains(text));
}

void TestStationLog::libraryIsTheOneThatDefinesTheSenderClass()
{
    QCOMPARE(StationLog::libraryOf(this), QStringLiteral("global"));
    // NodeBinder's class is defined in mestra_core.
    QCOMPARE(StationLog::libraryOf(NodeBinder::instance()), QStringLiteral("mestra_core"));
    QObject plain;
    QCOMPARE(StationLog::libraryOf(&plain), QStringLiteral("global"));
    // A plain QObject and a null sender both fall back to global.
    QCOMPARE(StationLog::libraryOf(nullptr), QStringLiteral("global"));
}

void TestStationLog::levelLetters_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("letter");
    QTest::newRow("info") << "info" << "I";
    QTest::newRow("warning") << "warning" << "W";
    QTest::newRow("error") << "error" << "E";
    // A level it does not know counts as info.
    QTest::newRow("unknown") << "notice" << "I";
}

void TestStationLog::levelLetters()
{
    QFETCH(QString, level);
    QFETCH(QString, letter);
    QCOMPARE(QString(StationLog::levelLetter(level)), letter);
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStationLog)
#include "tst_stationlog.moc"
