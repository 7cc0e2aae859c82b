/*
 * Checks the engineering helpers against the product text each RunFolder writes: whether
 * engineering mode is on, which key combination opens the terminal, which port the console takes,
 * and how the terminal and its server behave. Each case writes its own product text into a fresh
 * RunFolder before calling a helper, so the helper's answer follows that text alone. The terminal
 * is one shared object across cases, so the tests that show it close it again.
 */
#include "doral.h"
#include "engineering.h"
#include "hostresources.h"
#include "runfolder.h"

#include <os/hotkey.h>
#include <terminal/server.h>
#include <terminal/terminal.h>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTranslator>
#include <QWidget>

class TestEngineering : public QObject
{
    Q_OBJECT
private slots:
    void engineeringModeFollowsDebug_data();
    void engineeringModeFollowsDebug();
    void hotKeyFromProduct_data();
    void hotKeyFromProduct();
    void hotKeyShowsAndRaisesTheTerminal();
    void consolePort_data();
    void consolePort();
    void terminalIsTheConsole();
    void terminalSpeaksTheHostCatalogue();
    void consoleServerListensOnLoopback();
};

// Only a JSON boolean true for "debug" turns engineering mode on; a missing key or the string
// "true" leaves it off.
void TestEngineering::engineeringModeFollowsDebug_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("absent") << QByteArray("{}") << false;
    QTest::newRow("false") << QByteArray(R"({"debug": false})") << false;
    QTest::newRow("true") << QByteArray(R"({"debug": true})") << true;
    QTest::newRow("text true is no truth value") << QByteArray(R"({"debug": "true"})") << false;
}

void TestEngineering::engineeringModeFollowsDebug()
{
    QFETCH(QByteArray, product);
    QFETCH(bool, enabled);
    RunFolder run;
    run.setProductText(product);
    QCOMPARE(engineering::enabled(), enabled);
}

// With debug on, the hot key defaults to Ctrl+Shift+T, "hot_key" text replaces it, and an empty
// "hot_key" means no hot key at all.
void TestEngineering::hotKeyFromProduct_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QKeySequence>("sequence");
    QTest::newRow("default") << QByteArray(R"({"debug": true})")
                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T);
    QTest::newRow("own combination") << QByteArray(R"({"debug": true, "hot_key": "Ctrl+Alt+K"})")
                                     << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K);
    QTest::newRow("empty text: none") << QByteArray(R"({"debug": true, "hot_key": ""})")
                                      << QKeySequence();
}

void TestEngineering::hotKeyFromProduct()
{
    QFETCH(QByteArray, product);
    QFETCH(QKeySequence, sequence);
    RunFolder run;
    run.setProductText(product);
    std::unique_ptr<platform::HotKey> hotKey(engineering::createTerminalHotKey());
    // An empty expected sequence stands for the case where createTerminalHotKey returns null
    // rather than a hot key with no shortcut.
    if (sequence.isEmpty()) {
        QVERIFY(!hotKey);
        return;
    }
    QVERIFY(hotKey);
    QCOMPARE(hotKey->shortcut(), sequence);
    // The hot key has no parent, so the unique_ptr here is its only owner and deletes it when the
    // test ends.
    QVERIFY(!hotKey->parent());
    // The terminal exists from now on, closed until the combination is pressed.
    QVERIFY(engineering::terminal()->isWindow());
    QVERIFY(!engineering::terminal()->isVisible());
}

void TestEngineering::hotKeyShowsAndRaisesTheTerminal()
{
    RunFolder run;
    run.setProductText(R"({"debug": true})");
    std::unique_ptr<platform::HotKey> hotKey(engineering::createTerminalHotKey());
    QWidget *terminal = engineering::terminal();
    QVERIFY(!terminal->isVisible());

    // Emitting activated acts as the key press; each press shows the terminal and never toggles it
    // off.
    emit hotKey->activated();
    QVERIFY(terminal->isVisible());
    emit hotKey->activated();
    QVERIFY2(terminal->isVisible(), "a second press never hides it");
    // Once the terminal is closed, the next press must show it again; the last close leaves it
    // hidden for the following tests.
    terminal->close();
    emit hotKey->activated();
    QVERIFY(terminal->isVisible());
    terminal->close();
}

void TestEngineering::consolePort_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<int>("port");
    QTest::newRow("absent") << QByteArray("{}") << 5059;
    QTest::newRow("given") << QByteArray(R"({"server": 6100})") << 6100;
    QTest::newRow("not whole") << QByteArray(R"({"server": 6100.5})") << 5059;
    QTest::newRow("text") << QByteArray(R"({"server": "6100"})") << 5059;
}

void TestEngineering::consolePort()
{
    QFETCH(QByteArray, product);
    QFETCH(int, port);
    RunFolder run;
    run.setProductText(product);
    QCOMPARE(engineering::consolePort(), port);
}

void TestEngineering::terminalIsTheConsole()
{
    QCOMPARE(engineering::terminal(), static_cast<QWidget *>(Terminal::instance()));
    QCOMPARE(engineering::terminal()->objectName(), QStringLiteral("Terminal"));
}

void TestEngineering::terminalSpeaksTheHostCatalogue()
{
    // The host resources must be registered before the catalogue can load from its resource path.
    host::initHostResources();
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/doral/language/doral_cn.qm")));
    QCoreApplication::installTranslator(&catalogue);
    Terminal *terminal = Terminal::instance();
    terminal->execute(QStringLiteral("hello"));
    terminal->execute(QStringLiteral("help"));
    // Pending events run while the catalogue is still installed, so the output of both commands is
    // produced under the translation.
    QCoreApplication::processEvents();
    QCoreApplication::removeTranslator(&catalogue);

    auto *output = terminal->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    const QStringList lines = output->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Doral 终端 【版本 4.7.20.37 】"));
    QCOMPARE(lines.at(1), QStringLiteral("终端使用说明："));
    // The output area's highlighter knows the translated banner.
    const QVector<QTextLayout::FormatRange> banner =
        output->document()->firstBlock().layout()->formats();
    // The banner line must carry exactly one format range, with weight 75, which is bold in Qt 5.
    QCOMPARE(banner.size(), 1);
    QCOMPARE(banner.first().format.fontWeight(), 75);
}

void TestEngineering::consoleServerListensOnLoopback()
{
    RunFolder run;
    // Port 0 keeps the test off a fixed port; debug is on so that the console server is started.
    run.setProductText(R"({"debug": true, "server": 0})");
    engineering::startConsoleServer();
    QVERIFY(Server::instance().isListening());
    QCOMPARE(Server::instance().serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

QTEST_MAIN(TestEngineering)
#include "tst_engineering.moc"
