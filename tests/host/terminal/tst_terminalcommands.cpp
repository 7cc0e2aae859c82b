/*
 * Tests the terminal's built-in commands by feeding lines to the Terminal singleton and checking
 * the printed lines and the node tree afterwards. initTestCase writes an empty product object
 * before it first creates the singleton, and every later test shares that one instance. Before
 * each test, init() checks that no wait is still holding lines, resets the tree and returns to the
 * root. Most tests then move to a node with fixture::goTo, pass a line through fixture::run and
 * compare the lines it returns. The sh tests write script files into one temporary directory that
 * lasts for the whole test case.
 */
#include "terminalfixture.h"

#include <terminal/terminal.h>

#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using fixture::run;

// The built-in commands, run as a console client's lines are: without echo or history.
class TestTerminalCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void navigation_data();
    void navigation();
    void failedNavigationKeepsTheCurrentNode();
    void namesAndGet_data();
    void namesAndGet();
    void setPrintsBothTypesBeforeTheChange_data();
    void setPrintsBothTypesBeforeTheChange();
    void insertAndRemove_data();
    void insertAndRemove();
    void copyFollowsItsOptions_data();
    void copyFollowsItsOptions();
    void clearFollowsItsOptions_data();
    void clearFollowsItsOptions();
    void exportShowsTheCurrentNode_data();
    void exportShowsTheCurrentNode();
    void importFillsTheCurrentNode_data();
    void importFillsTheCurrentNode();
    void xmlRoundTripsThroughExportAndImport();
    void helloClearsTheOutputAndShowsTheBanner();
    void helpListsEveryCommand_data();
    void helpListsEveryCommand();
    void unknownCommandsAndEmptyLines_data();
    void unknownCommandsAndEmptyLines();
    void waitRefusesWhatIsNoPositiveNumber_data();
    void waitRefusesWhatIsNoPositiveNumber();
    void waitHoldsLaterLinesAndRunsThemInOrder();
    void shRunsAFileSilentlyOrVerbose_data();
    void shRunsAFileSilentlyOrVerbose();
    void shThatRunsItselfEndsWithOneMessage_data();
    void shThatRunsItselfEndsWithOneMessage();
    void shHoldsItsLinesAfterAWait();
    void shRunsRegularFilesOnly_data();
    void shRunsRegularFilesOnly();
    void shStopsAtALineTooLong();

private:
    QString writeFile(const QString &name, const QString &text);
    // This directory and its files persist across all tests and data rows, which is why the FIFO
    // test only creates its FIFO when it is not there yet.
    QTemporaryDir m_dir;
};

void TestTerminalCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixture::writeProduct(QJsonObject());
    Terminal::instance();
}

void TestTerminalCommands::init()
{
    // A wait left pending by an earlier test would queue this test's lines instead of running
    // them, so each test requires that none is active.
    QVERIFY(!Terminal::instance()->isWaiting());
    fixture::resetTree();
    // An empty path is the root, as the navigation rows show with their bare ">" prompt.
    fixture::goTo(QString());
}

// Writes text as UTF-8 to name inside the temporary directory and returns the full path. WriteOnly
// truncates an existing file, so rewriting long.sh replaces its old lines. If the file cannot be
// opened, the path is still returned.
QString TestTerminalCommands::writeFile(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// A successful move prints an empty line followed by the new prompt, which is the path plus '>';
// the prompt lambda builds that pair.
void TestTerminalCommands::navigation_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("output");

    const auto prompt = [](const QString &path) {
        return QStringList{QString(), path + QLatin1Char('>')};
    };
    QTest::newRow("p moves to the parent") << "t.alpha.beta" << "p" << "t.alpha"
                                           << prompt("t.alpha");
    QTest::newRow("r .. moves to the parent") << "t.alpha.beta" << "r .." << "t.alpha"
                                              << prompt("t.alpha");
    QTest::newRow("cd .. moves to the parent") << "t.alpha" << "cd .." << "t" << prompt("t");
    // The number counts levels beyond the first, so "p 1" from t.alpha.beta goes up two levels and
    // reaches t.
    QTest::newRow("p 1 moves two levels up") << "t.alpha.beta" << "p 1" << "t" << prompt("t");
    QTest::newRow("p to the root empties the path") << "t" << "p" << "" << prompt("");
    // Failed moves print "<command>mobj not exists" followed by the unchanged prompt.
    QTest::newRow("p at the root") << "" << "p" << ""
                                   << (QStringList{"pmobj not exists"} + prompt(""));
    QTest::newRow("p above the root") << "t.alpha" << "p 4" << "t.alpha"
                                      << (QStringList{"pmobj not exists"} + prompt("t.alpha"));
    // Zero, non-numbers and negative counts are option errors: one line, no prompt and no move.
    QTest::newRow("p 0") << "t.alpha" << "p 0" << "t.alpha"
                         << QStringList{"unknown option: 0"};
    QTest::newRow("p x") << "t.alpha" << "p x" << "t.alpha"
                         << QStringList{"unknown option: x"};
    QTest::newRow("p -1") << "t.alpha" << "p -1" << "t.alpha"
                          << QStringList{"unknown option: -1"};
    QTest::newRow("m alone goes to the root") << "t.alpha" << "m" << "" << prompt("");
    QTest::newRow("m with a full name") << "t.alpha" << "m t.list.#1" << "t.list.#1"
                                        << prompt("t.list.#1");
    // A failed m prints its message but, unlike failed p, c and r, no prompt line.
    QTest::newRow("m with a missing name") << "t.alpha" << "m t.nothing" << "t.alpha"
                                           << QStringList{"module not exists"};
    QTest::newRow("c by name") << "t" << "c alpha" << "t.alpha" << prompt("t.alpha");
    // c -i picks a child by position in the order names lists them: alpha, list, text, value, so
    // index 2 is text.
    QTest::newRow("c -i=2") << "t" << "c -i=2" << "t.text" << prompt("t.text");
    // A non-numeric index is read as 0, which selects alpha.
    QTest::newRow("c -i=x takes index 0") << "t" << "c -i=x" << "t.alpha" << prompt("t.alpha");
    QTest::newRow("c -i= past the end") << "t" << "c -i=9" << "t"
                                        << (QStringList{"cmobj not exists"} + prompt("t"));
    QTest::newRow("c missing child") << "t" << "c nothing" << "t"
                                     << (QStringList{"cmobj not exists"} + prompt("t"));
    QTest::newRow("r relative path") << "t" << "r alpha.beta" << "t.alpha.beta"
                                     << prompt("t.alpha.beta");
    QTest::newRow("cd relative path") << "t" << "cd alpha.bravo" << "t.alpha.bravo"
                                      << prompt("t.alpha.bravo");
    QTest::newRow("r missing path") << "t" << "r alpha.gamma" << "t"
                                    << (QStringList{"rmobj not exists"} + prompt("t"));
    // The extra space between command and argument is ignored, and "alpha" is still found.
    QTest::newRow("r with two spaces") << "t" << "r  alpha" << "t.alpha" << prompt("t.alpha");
}

void TestTerminalCommands::navigation()
{
    QFETCH(QString, start);
    QFETCH(QString, line);
    QFETCH(QString, path);
    QFETCH(QStringList, output);

    fixture::goTo(start);
    // Checks that goTo reached the start node, so a setup failure is not mistaken for a failure of
    // the command.
    QCOMPARE(Terminal::instance()->currentPath(), start);
    QCOMPARE(run(line), output);
    QCOMPARE(Terminal::instance()->currentPath(), path);
}

void TestTerminalCommands::failedNavigationKeepsTheCurrentNode()
{
    // The current node is held by its name: removed and inserted again, it is current
    // again; while it is gone, commands find no node and change nothing.
    fixture::goTo(QStringLiteral("t.alpha"));
    // Removes the current node while the terminal is still on it.
    doral::m(QStringLiteral("t"))->remove(nullptr, QStringLiteral("alpha"));
    QCOMPARE(run(QStringLiteral("c beta")),
             (QStringList{"cmobj not exists", "", "t.alpha>"}));
    // Only the line count is checked here; set reports its two lines even though no node is found.
    QCOMPARE(run(QStringLiteral("set 3")).size(), 2);
    // A new node with the same name is inserted, and the insert below lands in it, showing that
    // the path is resolved again by name.
    doral::m(QStringLiteral("t"))->insert(nullptr, QStringLiteral("alpha"));
    QCOMPARE(run(QStringLiteral("insert back")), QStringList{"back inserted"});
    QVERIFY(doral::exists(doral::m(QStringLiteral("t.alpha.back"))));
}

void TestTerminalCommands::namesAndGet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");

    // Child names are joined with a tab and a space; a leaf has no children, so names prints
    // nothing for it.
    QTest::newRow("names") << "t" << "names"
                           << QStringList{"alpha\t list\t text\t value"};
    QTest::newRow("ls") << "t.alpha" << "ls" << QStringList{"beta\t bravo"};
    QTest::newRow("names of a list") << "t.list" << "names" << QStringList{"#0\t #1\t #2"};
    QTest::newRow("names of a leaf prints nothing") << "t.value" << "names" << QStringList();
    QTest::newRow("names with an argument") << "t" << "names -a"
                                            << QStringList{"unknown option: -a"};
    // get prints the type name and the value in brackets; a node without a value gets empty
    // brackets for both.
    QTest::newRow("get a number") << "t.value" << "get"
                                  << QStringList{"type: [double], value: [5]"};
    QTest::newRow("g a text") << "t.text" << "g" << QStringList{"type: [QString], value: [hi]"};
    QTest::newRow("get without value") << "t.alpha" << "get"
                                       << QStringList{"type: [], value: []"};
    QTest::newRow("get with an argument") << "t.value" << "get x"
                                          << QStringList{"unknown option: x"};
    QTest::newRow("hello with an argument") << "t" << "hello there"
                                            << QStringList{"unknown option: there"};
}

void TestTerminalCommands::namesAndGet()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(QStringList, output);

    fixture::goTo(path);
    QCOMPARE(run(line), output);
}

// t.value starts as double 5, so every row expects "ori\ttype: [double], value: [5]" first, then
// its own "new" line.
void TestTerminalCommands::setPrintsBothTypesBeforeTheChange_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("newLine");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("-int=12") << "set -int=12" << "new\ttype: [int], value: [12]" << QVariant(12);
    // A value that does not parse gives 0 for -int=.
    QTest::newRow("-int= not a number gives 0") << "s -int=x" << "new\ttype: [int], value: [0]"
                                                << QVariant(0);
    QTest::newRow("-double=1.5") << "set -double=1.5" << "new\ttype: [double], value: [1.5]"
                                 << QVariant(1.5);
    QTest::newRow("-double= empty gives 0") << "set -double="
                                            << "new\ttype: [double], value: [0]"
                                            << QVariant(0.0);
    // Each of these texts, whether not finite or overflowing like 1e999, is stored as double 0.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999"}) {
        QTest::newRow(qPrintable(QStringLiteral("-double=%1 gives 0").arg(text)))
            << QStringLiteral("set -double=%1").arg(text) << "new\ttype: [double], value: [0]"
            << QVariant(0.0);
    }
    QTest::newRow("-bool=TRUE") << "set -bool=TRUE" << "new\ttype: [bool], value: [true]"
                                << QVariant(true);
    // "TRUE" gives true, but "yes" gives false.
    QTest::newRow("-bool=yes") << "set -bool=yes" << "new\ttype: [bool], value: [false]"
                               << QVariant(false);
    QTest::newRow("a=b stays text") << "set a=b" << "new\ttype: [QString], value: [a=b]"
                                    << QVariant(QStringLiteral("a=b"));
    // Option names are matched case-sensitively, so -Int=4 is stored as plain text.
    QTest::newRow("-Int= is case-sensitive") << "set -Int=4"
                                             << "new\ttype: [QString], value: [-Int=4]"
                                             << QVariant(QStringLiteral("-Int=4"));
    // Everything after the first '=' is "1=2", which is no number, so 0 is stored.
    QTest::newRow("-int= keeps later =") << "set -int=1=2" << "new\ttype: [int], value: [0]"
                                         << QVariant(0);
    QTest::newRow("-null") << "set -null" << "new\ttype: [], value: []" << QVariant();
    QTest::newRow("plain text") << "s two words" << "new\ttype: [QString], value: [two words]"
                                << QVariant(QStringLiteral("two words"));
    // A bare set stores an empty string (type QString), not a null value.
    QTest::newRow("empty sets empty text") << "set" << "new\ttype: [QString], value: []"
                                           << QVariant(QString());
}

void TestTerminalCommands::setPrintsBothTypesBeforeTheChange()
{
    QFETCH(QString, line);
    QFETCH(QString, newLine);
    QFETCH(QVariant, stored);

    fixture::goTo(QStringLiteral("t.value"));
    doral::ModuleObject *node = doral::m(QStringLiteral("t.value"));
    QStringList seenInSignal;
    // The handler copies the output printed so far at the moment the node changes; matching it
    // against the full output below proves both lines were printed before the change.
    connect(node, &doral::ModuleObject::changed, this,
            [&seenInSignal] { seenInSignal = fixture::outputLines(); });

    const QStringList output = run(line);

    QCOMPARE(output, (QStringList{"ori\ttype: [double], value: [5]", newLine}));
    QCOMPARE(seenInSignal, output);
    // The types are compared separately because QVariant equality can convert between numeric
    // types, for example int 0 against double 0.0.
    QCOMPARE(node->get().userType(), stored.userType());
    QCOMPARE(node->get(), stored);
    // The lambda captures a local by reference, so it must be disconnected before seenInSignal
    // goes out of scope and later tests change the node.
    node->disconnect(this);
}

// Runs at t.alpha, whose children start as beta and bravo. A taken name, a missing name or no name
// at all gives the same failure line and leaves the children unchanged.
void TestTerminalCommands::insertAndRemove_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("names");

    QTest::newRow("insert") << "insert gamma" << QStringList{"gamma inserted"}
                            << "beta,bravo,gamma";
    QTest::newRow("insert a taken name") << "insert beta" << QStringList{"insert falied"}
                                         << "beta,bravo";
    QTest::newRow("insert without name") << "insert" << QStringList{"insert falied"}
                                         << "beta,bravo";
    QTest::newRow("remove") << "remove bravo" << QStringList{"bravo removed"} << "beta";
    QTest::newRow("remove a missing name") << "remove gamma" << QStringList{"remove falied"}
                                           << "beta,bravo";
    QTest::newRow("remove without name") << "remove" << QStringList{"remove falied"}
                                         << "beta,bravo";
}

void TestTerminalCommands::insertAndRemove()
{
    QFETCH(QString, line);
    QFETCH(QStringList, output);
    QFETCH(QString, names);

    fixture::goTo(QStringLiteral("t.alpha"));
    QCOMPARE(run(line), output);
    QCOMPARE(doral::m(QStringLiteral("t.alpha"))->cmobjNames().join(QLatin1Char(',')), names);
}

// t.dst starts as {"b":5,"c":3} and t.src as {"a":1,"b":2}. Plain cp adds a and overwrites b, -nai
// overwrites b but adds nothing new, and -ar also removes c because src lacks it.
void TestTerminalCommands::copyFollowsItsOptions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");

    QTest::newRow("cp adds and overwrites") << "cp t.src" << R"({"a":1,"b":2,"c":3})";
    QTest::newRow("cp -nai adds nothing") << "cp t.src -nai" << R"({"b":2,"c":3})";
    QTest::newRow("cp -ar removes the rest") << "cp t.src -ar" << R"({"a":1,"b":2})";
    QTest::newRow("cp -nai -ar") << "cp t.src -nai -ar" << R"({"b":2})";
    // A missing source, no name or only options leaves dst as it was, and cp prints nothing in
    // every row.
    QTest::newRow("cp from a missing node") << "cp t.none" << R"({"b":5,"c":3})";
    QTest::newRow("cp without a name copies nothing") << "cp" << R"({"b":5,"c":3})";
    QTest::newRow("cp with only options copies nothing") << "cp -ar" << R"({"b":5,"c":3})";
}

void TestTerminalCommands::copyFollowsItsOptions()
{
    QFETCH(QString, line);
    QFETCH(QString, result);

    doral::ModuleObject *t = doral::m(QStringLiteral("t"));
    t->importFromJson(nullptr, QJsonDocument::fromJson(
                                   R"({"src": {"a": 1, "b": 2}, "dst": {"b": 5, "c": 3}})")
                                   .object());
    fixture::goTo(QStringLiteral("t.dst"));
    QCOMPARE(run(line), QStringList());
    QCOMPARE(fixture::compactJson(doral::m(QStringLiteral("t.dst"))), result);
}

// t.alpha holds the value "v" and the children beta and bravo. clear removes the children, -nad
// keeps them, and -ov also resets the value to null.
void TestTerminalCommands::clearFollowsItsOptions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("clear removes children") << "clear" << "" << QVariant(QStringLiteral("v"));
    QTest::newRow("clear -nad keeps children") << "clear -nad" << "beta,bravo"
                                               << QVariant(QStringLiteral("v"));
    QTest::newRow("clear -ov also resets the value") << "clear -ov" << "" << QVariant();
    QTest::newRow("clear -nad -ov resets only the value") << "clear -nad -ov" << "beta,bravo"
                                                          << QVariant();
}

void TestTerminalCommands::clearFollowsItsOptions()
{
    QFETCH(QString, line);
    QFETCH(QString, names);
    QFETCH(QVariant, value);

    doral::ModuleObject *alpha = doral::m(QStringLiteral("t.alpha"));
    alpha->set(nullptr, QStringLiteral("v"));
    fixture::goTo(QStringLiteral("t.alpha"));
    QCOMPARE(run(line), QStringList());
    QCOMPARE(alpha->cmobjNames().join(QLatin1Char(',')), names);
    QCOMPARE(alpha->get(), value);
}

// The kind is matched case-insensitively, and -c gives one compact line. Indented JSON ends with
// an empty line, and a leaf prints its type and value using JSON type names ("string", "null")
// rather than get's "QString".
void TestTerminalCommands::exportShowsTheCurrentNode_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");

    QTest::newRow("JSON -c on an object is one line")
        << "t.alpha" << "export JSON -c" << QStringList{R"({"beta":{"leaf":1},"bravo":2})"};
    QTest::newRow("json -c on a list") << "t.list" << "export json -c"
                                       << QStringList{"[10,20,30]"};
    QTest::newRow("JSON indented") << "t.alpha.beta" << "export JSON"
                                   << QStringList{"{", R"(    "leaf": 1)", "}", ""};
    QTest::newRow("JSON on a number") << "t.value" << "export JSON"
                                      << QStringList{"type: [double], value: [5]"};
    QTest::newRow("JSON on a text") << "t.text" << "export Json"
                                    << QStringList{"type: [string], value: [hi]"};
    QTest::newRow("JSON on a node without value") << "t.empty" << "export JSON"
                                                  << QStringList{"type: [null], value: []"};
    QTest::newRow("other kind") << "t" << "export YAML" << QStringList{"unknown option: YAML"};
    // With no kind, the message ends with the empty remainder of the line.
    QTest::newRow("no kind") << "t" << "export" << QStringList{"unknown option: "};
}

void TestTerminalCommands::exportShowsTheCurrentNode()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(QStringList, output);

    // Gives the "node without value" row a node to visit; init() rebuilds the tree, so it is added
    // again for each row.
    doral::m(QStringLiteral("t"))->insert(nullptr, QStringLiteral("empty"));
    fixture::goTo(path);
    QCOMPARE(run(line), output);
}

void TestTerminalCommands::importFillsTheCurrentNode_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("result");

    const QString before = QStringLiteral(R"({"beta":{"leaf":1},"bravo":2})");
    // An object is merged into the node: bravo is overwritten, new is added and beta is kept.
    QTest::newRow("JSON object merges") << R"(import JSON -data={"bravo": 7, "new": "x"})"
                                        << QStringList()
                                        << R"({"beta":{"leaf":1},"bravo":7,"new":"x"})";
    QTest::newRow("JSON array") << "import JSON -data=[1,2]" << QStringList() << "[1,2]";
    QTest::newRow("json {} imports an empty array") << "import json -data={}" << QStringList()
                                                    << "[]";
    // Only the last -data= is used; x from the first one never appears.
    QTest::newRow("last -data= counts")
        << R"(import JSON -data={"x": 1} -data={"bravo": 3})" << QStringList()
        << R"({"beta":{"leaf":1},"bravo":3})";
    // The data may span several lines of the command.
    QTest::newRow("JSON spanning lines") << "import JSON -data={\n\"bravo\":\n4\n}"
                                         << QStringList() << R"({"beta":{"leaf":1},"bravo":4})";
    // The expected message is built from Qt's own parse error for the same text, so the row does
    // not depend on Qt's wording.
    QJsonParseError error;
    QJsonDocument::fromJson(R"({"bravo": )", &error);
    QTest::newRow("broken JSON changes nothing")
        << R"(import JSON -data={"bravo": )"
        << QStringList{"import failed: " + error.errorString()} << before;
    QTest::newRow("broken XML changes nothing") << "import XML -data=<mobj"
                                                << QStringList{"import failed: not an XML text"}
                                                << before;
    // For an unknown kind, the message repeats the rest of the line, data included.
    QTest::newRow("other kind") << "import CSV -data=1"
                                << QStringList{"unknown option: CSV -data=1"} << before;
}

void TestTerminalCommands::importFillsTheCurrentNode()
{
    QFETCH(QString, line);
    QFETCH(QStringList, output);
    QFETCH(QString, result);

    fixture::goTo(QStringLiteral("t.alpha"));
    QCOMPARE(run(line), output);
    QCOMPARE(fixture::compactJson(doral::m(QStringLiteral("t.alpha"))), result);
}

void TestTerminalCommands::xmlRoundTripsThroughExportAndImport()
{
    fixture::goTo(QStringLiteral("t.alpha"));
    // Indented export is compared line by line with exportToXmlStr(4), and -c is compared with
    // exportToXmlStr(-1) as a single line.
    const QStringList indented = run(QStringLiteral("export XML"));
    QVERIFY(indented.size() > 3);
    QCOMPARE(indented.join(QLatin1Char('\n')),
             doral::m(QStringLiteral("t.alpha"))->exportToXmlStr(4));
    QCOMPARE(run(QStringLiteral("export XML -c")),
             QStringList{doral::m(QStringLiteral("t.alpha"))->exportToXmlStr(-1)});

    doral::m(QStringLiteral("t"))->insert(nullptr, QStringLiteral("copy"));
    fixture::goTo(QStringLiteral("t.copy"));
    // Importing the indented XML into a new, empty node must reproduce alpha's children and
    // values, checked below as compact JSON.
    QCOMPARE(run(QStringLiteral("import xml -data=") + indented.join(QLatin1Char('\n'))),
             QStringList());
    QCOMPARE(fixture::compactJson(doral::m(QStringLiteral("t.copy"))),
             QStringLiteral(R"({"beta":{"leaf":1},"bravo":2})"));
}

void TestTerminalCommands::helloClearsTheOutputAndShowsTheBanner()
{
    // Old lines are placed in the output first, so the check below shows that hello clears them
    // and leaves only the banner.
    fixture::outputArea()->setPlainText(QStringLiteral("old\nlines"));
    Terminal::instance()->execute(QStringLiteral("hello"));
    QCOMPARE(fixture::outputArea()->toPlainText(),
             QStringLiteral("Doral Terminal [Version 4.7.20.37]"));
}

namespace {

// A command that does nothing, whose usage and description give known text for its help row.
class UsageCommand : public doral::BaseCommand
{
public:
    using BaseCommand::BaseCommand;
    void exec(doral::ModuleObject *, const QString &) override {}
    QString usage() const override { return name() + QStringLiteral(" <what>"); }
    QString description() const override { return QStringLiteral("Shows what"); }
};

} // namespace

void TestTerminalCommands::helpListsEveryCommand_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("descriptions");

    QTest::newRow("help") << "" << false;
    QTest::newRow("help -d") << "-d" << true;
}

void TestTerminalCommands::helpListsEveryCommand()
{
    QFETCH(QString, args);
    QFETCH(bool, descriptions);

    // shown lives on the stack and is cancelled before the test returns, so the command manager
    // keeps no registration of it after this test.
    UsageCommand shown(QStringLiteral("zshow"));
    auto *gone = new UsageCommand(QStringLiteral("zgone"));
    QVERIFY(doral::command()->regist(&shown));
    QVERIFY(doral::command()->regist(gone));
    // Withdrawn behind the terminal's back: the name stays known, the row is skipped.
    doral::command()->blockSignals(true);
    doral::command()->cancel(QStringLiteral("zgone"));
    doral::command()->blockSignals(false);
    delete gone;

    const QStringList output = run(QStringLiteral("help ") + args);
    doral::command()->cancel(QStringLiteral("zshow"));

    // Two header lines, 18 built-in command rows (indexes 2 to 19, hello first and su last) and
    // the zshow row; zgone adds no row.
    QCOMPARE(output.size(), 2 + 18 + 1);
    QCOMPARE(output.at(0), QStringLiteral("usage of termial:"));
    QCOMPARE(output.at(1), QString());
    const QString pad = QStringLiteral("\t ");
    // Each usage is padded with spaces to 58 characters, then "\t " and, with -d, the description.
    // For example, "  hello" is 7 characters plus 51 spaces, and "  zshow <what>" is 14 plus 44.
    QCOMPARE(output.at(2), QStringLiteral("  hello") + QString(51, QLatin1Char(' ')) + pad);
    const QString m = QStringLiteral("  m [<full_name>]") + QString(41, QLatin1Char(' ')) + pad;
    QCOMPARE(output.at(3), descriptions ? m + QStringLiteral("Enter module manager") : m);
    const QString su = QStringLiteral("  su [-user=<user_name> -passwd=<password>]")
                       + QString(15, QLatin1Char(' ')) + pad;
    QVERIFY2(output.at(19).startsWith(su), qPrintable(output.at(19)));
    // Only the end of su's row is checked, and the description appears only with -d.
    QCOMPARE(output.at(19).endsWith(QStringLiteral("input no parameters")), descriptions);
    const QString zshow = QStringLiteral("  zshow <what>") + QString(44, QLatin1Char(' ')) + pad;
    QCOMPARE(output.at(20), descriptions ? zshow + QStringLiteral("Shows what") : zshow);
    // help accepts -d and no other option.
    QCOMPARE(run(QStringLiteral("help -x")), QStringList{"unknown option: -x"});
}

void TestTerminalCommands::unknownCommandsAndEmptyLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<bool>("result");

    QTest::newRow("unknown command") << "frobnicate now"
                                     << QStringList{"unknown command: frobnicate"} << true;
    QTest::newRow("names are case-sensitive") << "GET" << QStringList{"unknown command: GET"}
                                              << true;
    // execute() returns true for an empty line and for an unknown command alike; false appears
    // only when a wait holds the line.
    QTest::newRow("empty line") << "" << QStringList() << true;
    // A line starting with a space runs no command and prints nothing.
    QTest::newRow("leading space runs nothing") << " names" << QStringList() << true;
}

void TestTerminalCommands::unknownCommandsAndEmptyLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, output);
    QFETCH(bool, result);

    fixture::goTo(QStringLiteral("t"));
    fixture::startOutput();
    QCOMPARE(Terminal::instance()->execute(line), result);
    QCOMPARE(fixture::outputLines(), output);
}

void TestTerminalCommands::waitRefusesWhatIsNoPositiveNumber_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("wait 0") << "wait 0";
    QTest::newRow("wait -5") << "wait -5";
    QTest::newRow("wait abc") << "wait abc";
    QTest::newRow("wait 1.5") << "wait 1.5";
}

void TestTerminalCommands::waitRefusesWhatIsNoPositiveNumber()
{
    QFETCH(QString, line);
    // mid(5) drops "wait ", so the message repeats the rejected argument.
    QCOMPARE(run(line), QStringList{"unknown option: " + line.mid(5)});
    QVERIFY(!Terminal::instance()->isWaiting());
    // The next command prints at once, showing that no wait was started.
    QCOMPARE(run(QStringLiteral("m t")), (QStringList{"", "t>"}));
}

void TestTerminalCommands::waitHoldsLaterLinesAndRunsThemInOrder()
{
    Terminal *terminal = Terminal::instance();
    fixture::startOutput();
    // wait 50 itself returns true; every later line returns false because it is queued, including
    // the empty line and a second wait.
    QVERIFY(terminal->execute(QStringLiteral("wait 50")));
    QVERIFY(!terminal->execute(QStringLiteral("m t.value")));
    QVERIFY(!terminal->execute(QString()));
    QVERIFY(!terminal->execute(QStringLiteral("get")));
    QVERIFY(!terminal->execute(QStringLiteral("wait 30")));
    QVERIFY(!terminal->execute(QStringLiteral("m t.text")));
    QVERIFY(!terminal->execute(QStringLiteral("get")));
    QVERIFY(terminal->isWaiting());
    QCOMPARE(fixture::outputLines(), QStringList());

    // QTRY_VERIFY runs the event loop until the waits end. The queued lines run in order, wait 30
    // holds the rest again, and the empty line adds no output.
    QTRY_VERIFY(!terminal->isWaiting());
    QCOMPARE(fixture::outputLines(),
             (QStringList{"", "t.value>", "type: [double], value: [5]", "", "t.text>",
                          "type: [QString], value: [hi]"}));
}

void TestTerminalCommands::shRunsAFileSilentlyOrVerbose_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("history");

    QTest::newRow("silent") << false << QStringList{"", "t.alpha>", "beta\t bravo"}
                            << QStringList{"earlier"};
    QTest::newRow("verbose") << true
                             << QStringList{"t> c alpha", "", "t.alpha>", "",
                                            "t.alpha> names", "beta\t bravo", ""}
                             << QStringList{"earlier", "c alpha", "names"};
}

void TestTerminalCommands::shRunsAFileSilentlyOrVerbose()
{
    QFETCH(bool, verbose);
    QFETCH(QStringList, output);
    QFETCH(QStringList, history);

    // The CRLF ending and the blank line check that a carriage return is dropped before "c alpha"
    // is looked up and that blank lines run nothing.
    const QString path = writeFile(QStringLiteral("walk.sh"),
                                   QStringLiteral("c alpha\r\n\nnames"));
    Terminal *terminal = Terminal::instance();
    // Marks where this test's entries begin, since the shared singleton keeps its history between
    // tests.
    terminal->addHistory(QStringLiteral("earlier"));
    fixture::goTo(QStringLiteral("t"));

    // Silent sh prints only command output and adds no history. Verbose sh echoes each line after
    // its prompt, follows each command's output with an empty line, and records each line in
    // history.
    QCOMPARE(run((verbose ? QStringLiteral("sh -v ") : QStringLiteral("sh ")) + path), output);
    const QStringList after = terminal->history();
    QCOMPARE(after.mid(after.indexOf(QStringLiteral("earlier"))), history);
}

void TestTerminalCommands::shThatRunsItselfEndsWithOneMessage_data()
{
    QTest::addColumn<int>("callsPerLevel");

    QTest::newRow("once per level") << 1;
    QTest::newRow("twice per level") << 2;
}

void TestTerminalCommands::shThatRunsItselfEndsWithOneMessage()
{
    QFETCH(int, callsPerLevel);

    const QString path = m_dir.filePath(QStringLiteral("self.sh"));
    QString text = QStringLiteral("insert x\n");
    // With two calls per level, each file runs itself twice, yet the depth message must still
    // appear once and end the output.
    for (int i = 0; i < callsPerLevel; ++i)
        text += QStringLiteral("sh ") + path + QLatin1Char('\n');
    writeFile(QStringLiteral("self.sh"), text);
    fixture::goTo(QStringLiteral("t"));

    const QStringList output = run(QStringLiteral("sh ") + path);

    const QString message =
        QStringLiteral("sh nested deeper than %1 levels: %2").arg(Terminal::MaxShDepth).arg(path);
    QCOMPARE(output.count(message), 1);
    QCOMPARE(output.last(), message);
    // Every level inserted before it went deeper; the first level's insert worked.
    QCOMPARE(output.count(QStringLiteral("x inserted")), 1);
    // The level limit is MaxShDepth; every level after the first finds x already there.
    QCOMPARE(output.count(QStringLiteral("insert falied")), Terminal::MaxShDepth - 1);
    // The bound resets: the next run goes as deep again.
    QCOMPARE(run(QStringLiteral("sh ") + path).count(message), 1);
}

void TestTerminalCommands::shHoldsItsLinesAfterAWait()
{
    const QString path = writeFile(QStringLiteral("held.sh"),
                                   QStringLiteral("m t.value\nwait 20\nget\n"));
    // run returns once the wait starts, having printed only the m output; the held get prints
    // later.
    QCOMPARE(run(QStringLiteral("sh ") + path), (QStringList{"", "t.value>"}));
    QVERIFY(Terminal::instance()->isWaiting());
    QTRY_COMPARE(fixture::outputLines(),
                 (QStringList{"", "t.value>", "type: [double], value: [5]"}));
    // A file that cannot be opened gets a message that repeats the whole argument text, -v
    // included.
    QCOMPARE(run(QStringLiteral("sh -v missing.sh")),
             QStringList{"cannot open sh file: -v missing.sh"});
}

void TestTerminalCommands::shRunsRegularFilesOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link";
    QTest::newRow("character device") << "device";
    QTest::newRow("folder") << "folder";
}

void TestTerminalCommands::shRunsRegularFilesOnly()
{
    // Reading a FIFO that nobody writes would hold the GUI thread for good.
    QFETCH(QString, kind);
    const QString fifo = m_dir.filePath(QStringLiteral("console.fifo"));
    // m_dir persists across rows, so the FIFO is made only once.
    if (!QFile::exists(fifo))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString path = fifo;
    if (kind == QLatin1String("link")) {
        path = m_dir.filePath(QStringLiteral("commands.sh"));
        // An earlier row may have left the link, and QFile::link does not overwrite an existing
        // file.
        QFile::remove(path);
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("folder")) {
        path = m_dir.path();
    }
    QCOMPARE(run(QStringLiteral("sh ") + path),
             QStringList{QStringLiteral("sh runs regular files only: ") + path});
    // A following command runs normally, showing that the refusal left nothing blocked.
    QCOMPARE(run(QStringLiteral("nope")), QStringList{QStringLiteral("unknown command: nope")});
}

void TestTerminalCommands::shStopsAtALineTooLong()
{
    const QString path = writeFile(QStringLiteral("long.sh"),
                                   QStringLiteral("insert a\nset %1\ninsert b\n")
                                       .arg(QString(Terminal::MaxShLineBytes, 'x')));
    fixture::goTo(QStringLiteral("t"));
    QCOMPARE(run(QStringLiteral("sh ") + path),
             (QStringList{"a inserted",
                          QStringLiteral("sh line 2 longer than %1 bytes, file stopped: %2")
                              .arg(Terminal::MaxShLineBytes).arg(path)}));
    QVERIFY(doral::m(QStringLiteral("t.b"))->isEmptyMobj());
    // A line of the longest length still runs.
    writeFile(QStringLiteral("long.sh"),
              QStringLiteral("set %1\n").arg(QString(Terminal::MaxShLineBytes - 4, 'y')));
    run(QStringLiteral("sh ") + path);
    // The full length of the stored text shows the longest allowed line was neither refused nor
    // cut.
    QCOMPARE(doral::m(QStringLiteral("t"))->getString().size(), Terminal::MaxShLineBytes - 4);
}

QTEST_MAIN(TestTerminalCommands)
#include "tst_terminalcommands.moc"
