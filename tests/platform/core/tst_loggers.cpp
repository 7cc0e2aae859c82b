/*
 * Checks the log helpers: the prefix that carries a level letter and a local time stamp, the
 * colour escape chosen for each level, and the QLog, FLog and QFLog writers. From the checks
 * below, QLog sends a coloured line to Qt's message handler, FLog appends a plain line to a file
 * under ./log, and QFLog does both. init installs capture as the message handler and cleanup
 * restores the old one, so console lines land in g_messages rather than on the terminal. init also
 * deletes the log folder, so any file a test reads holds only lines that test wrote.
 */
#include <core/logger.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QStringList g_messages;

// Keeps only the formatted text and ignores the message type and context, so tests compare exact
// strings.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Splits the file at line feeds and drops the empty piece after the last one, so a\nb\n gives two
// lines; a file that cannot be opened gives an empty list.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestLoggers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir("log").removeRecursively();
        g_messages.clear();
        // The handler that was installed before is kept so cleanup can put it back.
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    void prefixCarriesLevelAndTime_data();
    void prefixCarriesLevelAndTime();
    void consoleLineIsFramedByColourAndReset_data();
    void consoleLineIsFramedByColourAndReset();
    void itemsAreSpacedUnlessAskedNot_data();
    void itemsAreSpacedUnlessAskedNot();
    void fileLoggerWritesFileOnly();
    void consoleLoggerWritesNoFile();
    void linesAppendToPathWithExtension();

private:
    QtMessageHandler m_previous = nullptr;
};

void TestLoggers::prefixCarriesLevelAndTime_data()
{
    QTest::addColumn<QChar>("level");
    QTest::addColumn<QString>("colour");
    QTest::newRow("start") << QChar('S') << "\033[35m";
    QTest::newRow("information") << QChar('I') << "\033[36m";
    QTest::newRow("warning") << QChar('W') << "\033[33m";
    QTest::newRow("error") << QChar('E') << "\033[31m";
    QTest::newRow("detach") << QChar('d') << "\033[32m";
}

void TestLoggers::prefixCarriesLevelAndTime()
{
    QFETCH(QChar, level);
    QFETCH(QString, colour);
    // The prefix must match [L|MM/DD hh:mm:ss.zzz] exactly, with L the level letter; the first
    // capture holds the two month digits.
    const QRegularExpression form(QStringLiteral(
        "^\\[%1\\|(\\d\\d)/(\\d\\d) \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]$").arg(level));
    const QDateTime now = QDateTime::currentDateTime();
    const QRegularExpressionMatch match = form.match(doral::logPrefix(level));
    QVERIFY2(match.hasMatch(), qPrintable(doral::logPrefix(level)));
    QCOMPARE(match.captured(1).toInt(), now.date().month());
    // Each level has its own escape, always five characters long, which the console-line test
    // depends on when it strips the colour.
    QCOMPARE(doral::logColour(level), colour);
    QCOMPARE(colour.size(), 5);
}

void TestLoggers::consoleLineIsFramedByColourAndReset_data()
{
    QTest::addColumn<QString>("colour");
    QTest::newRow("start") << QString(doral::LogColour::Start);
    QTest::newRow("error") << QString(doral::LogColour::Error);
}

void TestLoggers::consoleLineIsFramedByColourAndReset()
{
    QFETCH(QString, colour);
    // Items follow the prefix, separated by spaces; the empty third argument adds nothing, and the
    // string list prints in parentheses with its items separated by a comma and a space.
    doral::QLog(colour, "[I|01/02 03:04:05.006]", "") << "load:" << 5 << QStringList{"a", "b"};
    QCOMPARE(g_messages.size(), 1);
    const QString line = g_messages.first();
    QCOMPARE(line.left(5), colour);
    QCOMPARE(line.right(4), QString("\033[0m"));
    // The line is the 5-character colour, the text, then the 4-character reset, so mid(5, size -
    // 9) is the text alone; for this 37-character text the line is 46 characters long.
    QCOMPARE(line.mid(5, line.size() - 9), QString("[I|01/02 03:04:05.006] load: 5 (a, b)"));
}

void TestLoggers::itemsAreSpacedUnlessAskedNot_data()
{
    QTest::addColumn<bool>("spaced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaced") << true << "[S|t] ------ Plova 0.3 ------";
    QTest::newRow("joined") << false << "[S|t]------Plova 0.3------";
}

void TestLoggers::itemsAreSpacedUnlessAskedNot()
{
    QFETCH(bool, spaced);
    QFETCH(QString, expected);
    {
        // The path ./log/plova with the extension log gives log/plova.log. The scope makes sure
        // the line has reached the file before fileLines reads it.
        doral::QFLog log(doral::LogColour::Start, "[S|t]", "", "./log/plova", "log");
        if (spaced)
            log.space();
        else
            log.nospace();
        log << "------" << "Plova 0.3" << "------";
    }
    QCOMPARE(fileLines("log/plova.log"), QStringList{expected});
}

void TestLoggers::fileLoggerWritesFileOnly()
{
    // FLog writes to the file only: no message reaches the handler, and the line holds no escape
    // character.
    doral::FLog(doral::logPrefix('E'), "", "./log/global", "log") << "server starts failed at:"
                                                                 << 5059;
    QVERIFY(g_messages.isEmpty());
    const QStringList lines = fileLines("log/global.log");
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith("[E|"));
    QVERIFY(lines.first().endsWith("] server starts failed at: 5059"));
    QVERIFY(!lines.first().contains('\033'));
}

void TestLoggers::consoleLoggerWritesNoFile()
{
    // A console-only writer must not create the log folder.
    doral::QLog(doral::LogColour::Debug, doral::logPrefix('d')) << "plova detach";
    QCOMPARE(g_messages.size(), 1);
    QVERIFY(!QDir("log").exists());
}

void TestLoggers::linesAppendToPathWithExtension()
{
    // A second writer on the same path appends a line rather than overwriting the file; the
    // non-ASCII text comes back through fileLines' UTF-8 decoding.
    doral::QFLog(doral::LogColour::Info, "[I|a]", "", "./log/plova_3d", "log") << "one";
    doral::QFLog(doral::LogColour::Info, "[I|b]", "", "./log/plova_3d", "log")
        << QString::fromUtf8("两");
    QCOMPARE(fileLines("log/plova_3d.log"),
             (QStringList{"[I|a] one", QString::fromUtf8("[I|b] 两")}));
    // QFLog also sends each line to the handler, once per writer.
    QCOMPARE(g_messages.size(), 2);
    // The file name keeps the path's last part, plova_3d, with .log added, and no other log file
    // appears.
    QVERIFY(QDir("log").entryList({"*.log"}, QDir::Files) == QStringList{"plova_3d.log"});
}

QTEST_GUILESS_MAIN(TestLoggers)
#include "tst_loggers.moc"
