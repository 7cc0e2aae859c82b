/*
 * Runs the crash_helper program from the test binary's folder in a fresh temporary folder, with a
 * mode argument, and lets it die. It then checks the crash report that the program prints and
 * appends to log/global.log. runHelper gathers the standard output, the exit status, the exit code
 * Qt reports and the log's lines into a Crash. Each slot matches these with regular expressions.
 * On the console the report ends its lines with "\r\n"; in the log each piece is its own line
 * behind an "[S|MM/dd hh:mm:ss.zzz]" prefix.
 */
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Each case runs crash_helper in a fresh folder, lets it crash, and reads the report from
// its standard output and from the log file it leaves in "log/global.log".
class TestCrashReport : public QObject
{
    Q_OBJECT

private slots:
    void reportsTheCrash_data();
    void reportsTheCrash();
    void logHoldsOneStartEntryPerPiece();
    void frameWithoutLineInformationWritesTheLinePiece();
    void faultOutsideAnyModuleWritesTheSymbolPiece();
    void appendsToAnExistingLog();

private:
    // If the helper does not finish, every field keeps its default (empty, NormalExit, -1). The
    // later comparisons then fail instead of the run.
    struct Crash
    {
        QString console;
        QStringList logLines;
        QProcess::ExitStatus status = QProcess::NormalExit;
        int exitCode = -1;
    };
    Crash runHelper(const QString &mode, const QString &folder);
};

namespace {

// Group 1 is the time stamp, month and day without a year. Group 2 is the entry text after a
// single space.
const QString StartEntry = QStringLiteral(
    "^\\[S\\|(\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)\\] (.*)$");

// Builds the pattern for one call-stack line naming the function. A class or namespace prefix and
// a parameter list are optional. The source file must end in crashhelper.cpp and the line number
// must be positive, so a frame without line information does not match.
QString frameOf(const QString &function)
{
    // "%08llx:%s [%s][%ld]": address, full name (C++ names with their parameters), source
    // file, line.
    return QStringLiteral("^[0-9a-f]{8,}:(\\S+::)?") + function
        + QStringLiteral("(\\(.*\\))? \\[[^\\]]*crashhelper\\.cpp\\]\\[[1-9]\\d*\\]\\r$");
}

bool matchesLine(const QString &text, const QString &pattern)
{
    // MultilineOption lets ^ and $ anchor at each line inside the whole console text. This is why
    // frame patterns end in "\r$".
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

} // namespace

TestCrashReport::Crash TestCrashReport::runHelper(const QString &mode, const QString &folder)
{
    Crash crash;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/crash_helper"),
                  {mode});
    // If the helper does not finish within 60 s, the default Crash is returned.
    if (!process.waitForFinished(60000))
        return crash;
    crash.console = QString::fromUtf8(process.readAllStandardOutput());
    crash.status = process.exitStatus();
    // On a crash Qt reports the number of the signal that ended the process.
    crash.exitCode = process.exitCode();
    QFile log(folder + QStringLiteral("/log/global.log"));
    if (log.open(QIODevice::ReadOnly)) {
        // Splits on "\n" only. logHoldsOneStartEntryPerPiece checks separately that no "\r" is
        // left in an entry.
        crash.logLines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        // A final newline leaves one empty trailing element, which is dropped. An empty log file
        // gives [""], which becomes an empty list.
        if (crash.logLines.constLast().isEmpty())
            crash.logLines.removeLast();
    }
    return crash;
}

void TestCrashReport::reportsTheCrash_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("faultModule");

    // faultModule is matched as the end of the module path. It is the helper's own binary for
    // faults in its own code, and libc.so.6 for abort and for the signal the program sends itself.
    const QString helper = QStringLiteral("/crash_helper");
    const QString libc = QStringLiteral("/libc.so.6");
    QTest::newRow("null pointer") << "null" << SIGSEGV
                                  << QString::fromUtf8("c0000005 ACCESS_VIOLATION(读写内存非法)")
                                  << "crashByNullPointer" << helper;
    QTest::newRow("integer division by zero")
        << "divzero" << SIGFPE << QString::fromUtf8("c0000094 INT_DIVIDE_BY_ZERO(整数除0异常)")
        << "crashByIntegerDivision" << helper;
    // Sent signals have no table entry, so the code is followed by a plain text ("Aborted")
    // instead of a table name and description.
    QTest::newRow("abort") << "abort" << SIGABRT << "e0000006 Aborted" << "crashByAbort" << libc;
    QTest::newRow("stack overflow") << "overflow" << SIGSEGV
                                    << QString::fromUtf8("c00000fd STACK_OVERFLOW(栈溢出)")
                                    << "crashByRecursion" << helper;
    QTest::newRow("second thread") << "thread" << SIGSEGV
                                   << QString::fromUtf8("c0000005 ACCESS_VIOLATION(读写内存非法)")
                                   << "crashOnWorkerThread" << helper;
    QTest::newRow("signal sent by the program")
        << "sent" << SIGBUS << "e0000007 Bus error" << "crashBySentSignal" << libc;
#if defined(__x86_64__)
    // This row is added only in x86-64 builds.
    QTest::newRow("breakpoint") << "breakpoint" << SIGTRAP
                                << QString::fromUtf8("80000003 BREAKPOINT(遇到一个断点)")
                                << "crashAtBreakpoint" << helper;
#endif
}

void TestCrashReport::reportsTheCrash()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(QString, code);
    QFETCH(QString, function);
    QFETCH(QString, faultModule);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Crash crash = runHelper(mode, folder.path());

    // The helper must end by the signal rather than exit: the status is CrashExit and the signal
    // number is the exit code.
    QCOMPARE(crash.status, QProcess::CrashExit);
    QCOMPARE(crash.exitCode, signal);
    // The report must begin with exactly "Exceptions:" and the code line, followed by the start of
    // the fault address line.
    QVERIFY2(crash.console.startsWith(QStringLiteral("Exceptions:\r\nException Code :") + code
                                      + QStringLiteral("\r\nFault address:  ")),
             qPrintable(crash.console));
    // Upper-case hex groups of 8, 2 and 8 digits, then a path ending in the escaped module name.
    const QString faultLine =
        QStringLiteral("^Fault address:  [0-9A-F]{8} [0-9A-F]{2}:[0-9A-F]{8} \\S*")
        + QRegularExpression::escape(faultModule) + QStringLiteral("\\r$");
    QVERIFY2(matchesLine(crash.console, faultLine), qPrintable(crash.console));
    // One empty line separates the fault address from the call-stack heading.
    QVERIFY(crash.console.contains(QStringLiteral("\r\n\r\nShow CallStack:\r\n")));
    QVERIFY2(matchesLine(crash.console, frameOf(function)), qPrintable(crash.console));
}

void TestCrashReport::logHoldsOneStartEntryPerPiece()
{
    QTemporaryDir folder;
    const Crash crash = runHelper(QStringLiteral("abort"), folder.path());
    // Abort leaves the log to check; every line after this must be a start entry.
    QVERIFY(!crash.logLines.isEmpty());

    const QRegularExpression entry(StartEntry);
    QStringList texts;
    for (const QString &line : crash.logLines) {
        const QRegularExpressionMatch match = entry.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QVERIFY(!line.contains(QLatin1Char('\r')));
        const QDateTime stamp =
            QDateTime::fromString(QString::number(QDate::currentDate().year())
                                      + QLatin1Char('/') + match.captured(1),
                                  QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
        // Each stamp must lie within 600 s of the current time. The year is not logged, so the
        // current year is put in front before parsing.
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 600);
        texts << match.captured(2);
    }
    // The code and its text are separate pieces; a text without a table entry is followed
    // by its own line-end piece, which leaves an empty entry.
    QCOMPARE(texts.mid(0, 4), (QStringList{QStringLiteral("Exceptions:"),
                                           QStringLiteral("Exception Code :e0000006 "),
                                           QStringLiteral("Aborted"), QString()}));
    // Piece 4 is the fault address and piece 5 is the empty piece after it.
    QVERIFY(texts.value(4).startsWith(QLatin1String("Fault address:  ")));
    QCOMPARE(texts.value(5), QString());
    QCOMPARE(texts.value(6), QStringLiteral("Show CallStack:"));
    // Console and log carry the same pieces.
    QCOMPARE(texts.join(QString()), QString(crash.console).remove(QStringLiteral("\r\n")));
}

void TestCrashReport::frameWithoutLineInformationWritesTheLinePiece()
{
    QTemporaryDir folder;
    // The "nolines" mode faults in a frame that has a symbol but no source line.
    const Crash crash = runHelper(QStringLiteral("nolines"), folder.path());
    QCOMPARE(crash.exitCode, SIGSEGV);

    const QRegularExpressionMatch fault =
        QRegularExpression(QStringLiteral("Fault address:  ([0-9A-F]{8}) "))
            .match(crash.console);
    QVERIFY(fault.hasMatch());
    // The fault line prints the address in upper case but the call-stack piece prints it in lower
    // case, so it is lowered before the search.
    const QString address = fault.captured(1).toLower();
    // In place of its frame line, the frame without line information gives a piece naming
    // SymGetLineFromAddr64, the fault address and an error number.
    QVERIFY2(crash.console.contains(QStringLiteral("Show CallStack:\r\nCall SymGetLineFromAddr64 "
                                                   ",Address ")
                                    + address + QStringLiteral(" Error:000001e7\r\n")),
             qPrintable(crash.console));
    // The caller has line information again.
    QVERIFY2(matchesLine(crash.console, frameOf(QStringLiteral("main"))),
             qPrintable(crash.console));
}

void TestCrashReport::faultOutsideAnyModuleWritesTheSymbolPiece()
{
    QTemporaryDir folder;
    const Crash crash = runHelper(QStringLiteral("nomodule"), folder.path());
    // Jumping outside every module ends the helper with SIGILL, which maps to the
    // illegal-instruction code.
    QCOMPARE(crash.exitCode, SIGILL);
    QVERIFY2(crash.console.contains(QString::fromUtf8(
                 "Exception Code :c000001d ILLEGAL_INSTRUCTION(线程视图执行无效指令)\r\n")),
             qPrintable(crash.console));

    // With no module, both hex groups after the address are zero and "(no module)" replaces the
    // path.
    const QRegularExpressionMatch fault = QRegularExpression(
        QStringLiteral("Fault address:  ([0-9A-F]{8}) 00:00000000 \\(no module\\)\\r\\n"))
                                              .match(crash.console);
    QVERIFY2(fault.hasMatch(), qPrintable(crash.console));
    // Here the symbol lookup itself fails, so the piece names SymGetSymFromAddr64, with the same
    // address in lower case.
    QVERIFY2(crash.console.contains(QStringLiteral("Show CallStack:\r\nCall SymGetSymFromAddr64 "
                                                   ",Address ")
                                    + fault.captured(1).toLower()
                                    + QStringLiteral(" Error:0000007e\r\n")),
             qPrintable(crash.console));
}

void TestCrashReport::appendsToAnExistingLog()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("log")));
    QFile log(folder.filePath(QStringLiteral("log/global.log")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // This is an earlier entry written before the crash; it must survive untouched.
    log.write("[S|01/01 00:00:00.000] [doral version: 4.7.20.37, min api: 4]\n");
    log.close();

    const Crash crash = runHelper(QStringLiteral("null"), folder.path());
    // The first line is unchanged and the crash entries follow it, so the report is appended to
    // the log, not written over it.
    QCOMPARE(crash.logLines.value(0),
             QStringLiteral("[S|01/01 00:00:00.000] [doral version: 4.7.20.37, min api: 4]"));
    QVERIFY(crash.logLines.value(1).endsWith(QLatin1String("] Exceptions:")));
}

QTEST_GUILESS_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
