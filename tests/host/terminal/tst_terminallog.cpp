/*
 * Checks the log command, which switches whether Qt messages appear in the terminal's output area.
 * Each test turns tracking on through setTracking, starts capturing with fixture::startOutput,
 * raises a message and compares the captured lines. QTRY_COMPARE is used so that any delivery left
 * to the event loop can still arrive. Every test switches tracking off again, so the next one
 * starts with it off.
 */
#include "terminalfixture.h"

#include <terminal/terminal.h>

#include <core/logger.h>

#include <QThread>
#include <QtTest>

using fixture::outputLines;

// The log command and the message handler it installs. A test of its own: the handler
// takes the place of Qt Test's, and removing it leaves Qt's default one.
class TestTerminalLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logSwitchesTracking_data();
    void logSwitchesTracking();
    void messagesLoseOnlyTheFramingTheyCarry_data();
    void messagesLoseOnlyTheFramingTheyCarry();
    void messageFromAnotherThreadReachesTheWindow();
    void messageDuringAClientBatchStaysInTheWindow();
    void disablingStopsTheMessages();

private:
    void setTracking(bool on);
};

void TestTerminalLog::initTestCase()
{
    fixture::writeProduct(QJsonObject());
    // Builds the terminal once, after the empty product is written, so every test uses that same
    // instance.
    Terminal::instance();
}

void TestTerminalLog::setTracking(bool on)
{
    // Goes through the command itself rather than a setter, then confirms the state so each row
    // starts from a known one.
    Terminal::instance()->execute(on ? QStringLiteral("log") : QStringLiteral("log -d"));
    QCOMPARE(Terminal::instance()->isLogTracking(), on);
}

void TestTerminalLog::logSwitchesTracking_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<bool>("after");

    // Only a change of state prints a line; asking for the current state again prints nothing, and
    // any other argument is rejected and leaves tracking off.
    QTest::newRow("log turns it on") << false << "log" << QStringList{"log tracking is on"}
                                     << true;
    QTest::newRow("log while on prints nothing") << true << "log" << QStringList() << true;
    QTest::newRow("log -d turns it off") << true << "log -d"
                                         << QStringList{"log tracking is off"} << false;
    QTest::newRow("log -d while off prints nothing") << false << "log -d" << QStringList()
                                                     << false;
    QTest::newRow("log --disable") << true << "log --disable"
                                   << QStringList{"log tracking is off"} << false;
    QTest::newRow("other argument") << false << "log now" << QStringList{"unknown option: now"}
                                    << false;
}

void TestTerminalLog::logSwitchesTracking()
{
    QFETCH(bool, before);
    QFETCH(QString, line);
    QFETCH(QStringList, output);
    QFETCH(bool, after);

    setTracking(before);
    QCOMPARE(fixture::run(line), output);
    QCOMPARE(Terminal::instance()->isLogTracking(), after);
    // Leaves tracking off for the next row and the next test.
    setTracking(false);
}

void TestTerminalLog::messagesLoseOnlyTheFramingTheyCarry_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // The framing is removed only when the message both starts with a colour escape and ends with
    // the reset. Either one alone is kept. A message made only of the two becomes an empty line.
    QTest::newRow("coloured line") << "\033[36m[I|01/02 03:04:05.006] hello\033[0m"
                                   << "[I|01/02 03:04:05.006] hello";
    QTest::newRow("plain message") << "plain message" << "plain message";
    QTest::newRow("short message") << "short" << "short";
    QTest::newRow("colour without reset") << "\033[31mno reset here"
                                          << "\033[31mno reset here";
    QTest::newRow("reset without colour") << "text with reset\033[0m"
                                          << "text with reset\033[0m";
    QTest::newRow("empty coloured line") << "\033[32m\033[0m" << "";
}

void TestTerminalLog::messagesLoseOnlyTheFramingTheyCarry()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    setTracking(true);
    fixture::startOutput();
    // noquote keeps qDebug from adding quotes, so the handler gets the text exactly as the row
    // gives it.
    qDebug().noquote() << message;
    QTRY_COMPARE(outputLines(), QStringList{shown});
    setTracking(false);
}

void TestTerminalLog::messageFromAnotherThreadReachesTheWindow()
{
    setTracking(true);
    fixture::startOutput();
    // The line is raised on a worker thread, not the GUI thread.
    QThread *worker = QThread::create([] {
        doral::QLog(doral::logColour(QLatin1Char('W')), QStringLiteral("[W|x]")) << "from worker";
    });
    worker->start();
    // The wait is capped at 10 s, and the thread is deleted only once it has finished.
    QVERIFY(worker->wait(10000));
    delete worker;
    // Polling lets a line queued from the other thread reach the window after the worker has
    // ended.
    QTRY_COMPARE(outputLines(), QStringList{"[W|x] from worker"});
    setTracking(false);
}

void TestTerminalLog::messageDuringAClientBatchStaysInTheWindow()
{
    setTracking(true);
    fixture::startOutput();
    Terminal *terminal = Terminal::instance();
    // No channel of that name exists: anything sent to it would be lost, not shown.
    terminal->setCurrentClient(QStringLiteral("socket-none"));
    qWarning("while a batch runs");
    // The client is cleared before the check, yet the message raised while it was set must still
    // be in the window.
    terminal->setCurrentClient(QString());
    QTRY_COMPARE(outputLines(), QStringList{"while a batch runs"});
    setTracking(false);
}

void TestTerminalLog::disablingStopsTheMessages()
{
    setTracking(true);
    setTracking(false);
    fixture::startOutput();
    qDebug("after tracking ended");
    // Queued deliveries get their chance before the plain compare that asserts nothing arrived.
    QCoreApplication::processEvents();
    QCOMPARE(outputLines(), QStringList());
}

QTEST_MAIN(TestTerminalLog)
#include "tst_terminallog.moc"
