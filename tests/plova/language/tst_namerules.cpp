/*
 * Tests NameRules, which decides whether a name may be given to a new item and proposes free item
 * names. It checks names against project records, controller signals, grammar keywords and names
 * declared in program files. A KNGrammar is loaded once for its keywords. Before every test, init
 * rebuilds the project, signal and analysis trees, so edits made by one test never reach the next.
 * rules() builds a new NameRules from the current trees on each call, so a test that edits a tree
 * and calls it again sees the edit. The check rows fix both the verdict and the exact message,
 * including which source wins when a name clashes with several.
 */
#include "language/kngrammar.h"
#include "language/namerules.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QtTest>

#include <memory>

namespace {

// The test build must set DORAL_TEST_SOURCE_DIR to the folder that holds the data directory; the
// fixture name is appended below it.
QJsonValue readFixture(const QString &name)
{
    return doral::ModuleManager::readFromJson(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR")
                                              + QStringLiteral("/data/") + name);
}

} // namespace

// Each private slot is one Qt Test function; a slot ending in _data only adds the rows for the
// slot of the same name without the suffix.
class TestNameRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void check_data();
    void check();
    void checkWithoutMessageStillRefuses();
    void toolRecordsComeBeforePredefinedWorkObjects();
    void projectRecordsComeBeforeSignals();
    void programNamesOfEveryFileCount();
    void missingSourcesRefuseNothingMore();
    void newItemName_data();
    void newItemName();
    void newItemNameFollowsTheCurrentRecords();

private:
    NameRules rules() const;

    // Loaded once in initTestCase and shared by every test, since no test changes its keyword
    // lists.
    std::unique_ptr<KNGrammar> m_grammar;
    // Project records such as tools, work objects, IO records and points, read anew from
    // project_records.json before every test.
    std::unique_ptr<doral::ModuleObject> m_project;
    // Controller signal details; init requires the fixture to hold four top-level entries.
    std::unique_ptr<doral::ModuleObject> m_signals;
    // Analysis tree whose paths run file.section.all.name; init fills it with the names of two
    // program files, main and tools.
    std::unique_ptr<doral::ModuleObject> m_kn;
};

void TestNameRules::initTestCase()
{
    m_grammar = std::make_unique<KNGrammar>();
    m_grammar->loadKeywords(KNGrammar::keywordFile());
    // Makes a failed keyword load show up here rather than as mismatched messages in the keyword
    // rows of check.
    QVERIFY(m_grammar->keywords.contains(QStringLiteral("if")));
}

// Fresh sources per test: the project records, the controller's signals and an analysis
// tree of two program files.
void TestNameRules::init()
{
    m_project = std::make_unique<doral::ModuleObject>(QStringLiteral("project"));
    m_project->importFromJson(nullptr, readFixture(QStringLiteral("project_records.json")));
    // Confirms the fixture loaded and that its first predefined tool is tool0, which the
    // predefined-tool rows and the tool1 row of newItemName rely on.
    QVERIFY(m_project->rmobj(QStringLiteral("tool.system_list.#0.name"))->getString()
            == QLatin1String("tool0"));
    m_signals = std::make_unique<doral::ModuleObject>(QStringLiteral("signal_detail"));
    m_signals->importFromJson(nullptr, readFixture(QStringLiteral("signal_detail.json")));
    // A changed signal fixture is caught here, before the rows that name controller signals.
    QCOMPARE(m_signals->cmobjCount(), 4);

    m_kn = std::make_unique<doral::ModuleObject>(QStringLiteral("kn"));
    // The names cover the var, func and ins sections of main and a variable of tools;
    // tools.declare.s lies outside those sections, and the "analyser bookkeeping is no name" row
    // shows it is not taken as a name.
    const QStringList declared = {
        QStringLiteral("main.var.all.counter2"), QStringLiteral("main.func.all.routine1"),
        QStringLiteral("main.func.all.TASK3"),   QStringLiteral("main.ins.all.sock1"),
        QStringLiteral("tools.var.all.late_var"), QStringLiteral("tools.declare.s"),
    };
    // Creating each path is what makes the names visible to treeNames; the value 0 is the same for
    // all of them.
    for (const QString &path : declared)
        m_kn->set(nullptr, path, 0);
}

NameRules TestNameRules::rules() const
{
    // Built afresh on each call so that edits to the trees made during a test are seen; treeNames
    // turns the analysis tree into the ProgramNames callback that NameRules asks path by path.
    return NameRules(m_project.get(), m_signals.get(), m_grammar->keywords,
                     m_grammar->typeKeywords, NameRules::treeNames(m_kn.get()));
}

void TestNameRules::check_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("message");

    // Two wordings are checked: "used by" for clashes with project records and "defined as" for
    // controller signals, keywords and program names; %1 is the item word, %2 the owner.
    const QString used = QStringLiteral("The %1 name is already used by %2");
    const QString defined = QStringLiteral("The %1 name is already defined as %2");
    const QString pattern = QStringLiteral("The %1 name does not match the naming conventions!");
    auto row = [](const char *tag, const QString &name, const QString &word, int max,
                  const QString &message) {
        QTest::newRow(tag) << name << word << max << message;
    };
    const QString t = QStringLiteral("task");
    const QString p = QStringLiteral("point");

    // Accepted rows expect an empty message, so check must also clear the "stale" text that
    // check() puts in beforehand.
    row("valid", QStringLiteral("weld_start"), t, 15, QString());
    row("underscore first", QStringLiteral("_a1"), t, 15, QString());
    // The limit is inclusive: 15 characters pass at a maximum of 15, 16 fail, and the same 16 pass
    // for a caller that allows 20.
    row("exactly the maximum", QStringLiteral("abcdefghij12345"), p, 15, QString());
    row("longer limit of another caller", QStringLiteral("abcdefghij123456"), p, 20, QString());
    // "point" is only a prefix of the record point2, so only whole names clash.
    row("prefix of a record", QStringLiteral("point"), p, 15, QString());
    row("empty", QString(), t, 15, QStringLiteral("The task name is empty!"));
    row("one over the maximum", QStringLiteral("abcdefghij123456"), p, 15,
        QStringLiteral("The length of point is longer than 15 characters!"));
    // Sixteen digits break both the length and the pattern rule; the length message is expected,
    // so length is checked first.
    row("length before pattern", QStringLiteral("1234567890123456"), p, 15,
        QStringLiteral("The length of point is longer than 15 characters!"));
    // A name must start with a letter or underscore; blanks, dashes, accented or Chinese letters
    // and a final line feed anywhere in it all fail the pattern.
    row("digit first", QStringLiteral("1abc"), t, 15, pattern.arg(t));
    row("blank", QStringLiteral("a b"), t, 15, pattern.arg(t));
    row("dash", QStringLiteral("a-b"), t, 15, pattern.arg(t));
    row("non-Latin letter", QStringLiteral("punkt\u00e9"), t, 15, pattern.arg(t));
    row("Chinese letters", QStringLiteral("\u70b9\u4f4d"), t, 15, pattern.arg(t));
    row("final line break", QStringLiteral("abc\n"), t, 15, pattern.arg(t));
    // Record names compare without letter case: TOOL0 clashes with the predefined tool0.
    row("predefined tool, other case", QStringLiteral("TOOL0"), t, 15,
        used.arg(t, QStringLiteral("a predefined tool")));
    row("tool", QStringLiteral("Gripper"), t, 15, used.arg(t, QStringLiteral("a tool")));
    row("predefined work object", QStringLiteral("wobj0"), t, 15,
        used.arg(t, QStringLiteral("a predefined work object")));
    row("work object", QStringLiteral("table"), t, 15,
        used.arg(t, QStringLiteral("a work object")));
    row("predefined user frame", QStringLiteral("UserFrame0"), t, 15,
        used.arg(t, QStringLiteral("a predefined user frame")));
    row("user frame", QStringLiteral("bench"), t, 15,
        used.arg(t, QStringLiteral("a user frame")));
    row("IO signal record", QStringLiteral("Signal0"), t, 15,
        used.arg(t, QStringLiteral("an IO signal")));
    row("predefined variable", QStringLiteral("V5"), t, 15,
        used.arg(t, QStringLiteral("a predefined variable")));
    // The predefined zone fine is reported in the same words as a predefined variable.
    row("predefined zone", QStringLiteral("fine"), t, 15,
        used.arg(t, QStringLiteral("a predefined variable")));
    row("variable", QStringLiteral("counter"), t, 15,
        used.arg(t, QStringLiteral("a variable")));
    row("task", QStringLiteral("AUX"), p, 15, used.arg(p, QStringLiteral("a task")));
    row("point", QStringLiteral("point2"), p, 15, used.arg(p, QStringLiteral("a point")));
    // Standard controller signals clash in any case and are called a standard IO signal; USER_OUT,
    // a signal without that mark, gives "an IO signal".
    row("standard controller signal", QStringLiteral("DO_Alarm"), t, 15,
        defined.arg(t, QStringLiteral("a standard IO signal")));
    row("standard controller signal, other case", QStringLiteral("di_start"), t, 15,
        defined.arg(t, QStringLiteral("a standard IO signal")));
    row("controller signal", QStringLiteral("USER_OUT"), t, 15,
        defined.arg(t, QStringLiteral("an IO signal")));
    row("keyword", QStringLiteral("if"), t, 15, defined.arg(t, QStringLiteral("a keyword")));
    row("keyword, other case", QStringLiteral("If"), t, 15,
        defined.arg(t, QStringLiteral("a keyword")));
    // X is one of the grammar's type keywords and is reported in the same words as a plain
    // keyword.
    row("type keyword", QStringLiteral("X"), t, 15, defined.arg(t, QStringLiteral("a keyword")));
    // Program names also compare without case (Counter2 against counter2); the variable and
    // function messages end in "!", and a name from the ins section gets a sentence of its own.
    row("declared variable", QStringLiteral("Counter2"), t, 15,
        defined.arg(t, QStringLiteral("a variable!")));
    row("routine", QStringLiteral("routine1"), t, 15,
        defined.arg(t, QStringLiteral("a function!")));
    row("socket", QStringLiteral("SOCK1"), t, 15,
        QStringLiteral("The task name is already defined in instructions!"));
    // late_var comes from the second file, tools, so every file of the tree is searched.
    row("variable of the second file", QStringLiteral("late_var"), t, 15,
        defined.arg(t, QStringLiteral("a variable!")));
    row("analyser bookkeeping is no name", QStringLiteral("declare"), t, 15, QString());
    // The item word is inserted once as plain text: its %2 and % stay in the message and are not
    // filled as further arguments.
    row("item word inserted as it is", QStringLiteral(""), QStringLiteral("%2 50%"), 15,
        QStringLiteral("The %2 50% name is empty!"));
}

void TestNameRules::check()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    QFETCH(int, maxLength);
    QFETCH(QString, message);

    // Pre-filled so that the comparison proves check overwrites the text in every case, clearing
    // it when the name is accepted.
    QString text = QStringLiteral("stale");
    QCOMPARE(rules().check(name, word, maxLength, &text), message.isEmpty());
    QCOMPARE(text, message);
}

void TestNameRules::checkWithoutMessageStillRefuses()
{
    // Without the message pointer the verdict is the same: tool0 is refused and tool9 is free.
    QVERIFY(!rules().check(QStringLiteral("tool0"), QStringLiteral("tool"), 15));
    QVERIFY(rules().check(QStringLiteral("tool9"), QStringLiteral("tool"), 15));
}

void TestNameRules::toolRecordsComeBeforePredefinedWorkObjects()
{
    // A project tool named Wobj0 makes "wobj0" match both a tool record and the predefined work
    // object; the expected "a tool" shows that tool records are searched first.
    m_project->set(nullptr, QStringLiteral("tool._list.#1.name"), QStringLiteral("Wobj0"));
    QString text;
    QVERIFY(!rules().check(QStringLiteral("wobj0"), QStringLiteral("tool"), 15, &text));
    QCOMPARE(text, QStringLiteral("The tool name is already used by a tool"));
}

// "grip" is an IO record of the project and a signal of the controller.
void TestNameRules::projectRecordsComeBeforeSignals()
{
    QString text;
    QVERIFY(!rules().check(QStringLiteral("grip"), QStringLiteral("signal"), 15, &text));
    QCOMPARE(text, QStringLiteral("The signal name is already used by an IO signal"));
    // With the project IO record at index 3 gone, the same name falls through to the controller
    // signals and gets the "defined as" wording.
    m_project->remove(nullptr, QStringLiteral("io._list.#3"));
    QVERIFY(!rules().check(QStringLiteral("grip"), QStringLiteral("signal"), 15, &text));
    QCOMPARE(text, QStringLiteral("The signal name is already defined as an IO signal"));
}

void TestNameRules::programNamesOfEveryFileCount()
{
    QStringList asked;
    const NameRules::ProgramNames tree = NameRules::treeNames(m_kn.get());
    // The wrapper records every path NameRules asks for and passes it on to the real tree
    // callback.
    NameRules spy(m_project.get(), m_signals.get(), {}, {}, [&](const QString &path) {
        asked << path;
        return tree(path);
    });
    // A free name must pass every lookup, so the whole sequence of questions is seen: the empty
    // path once, then the var, func and ins sections of main, then the same three of tools.
    QVERIFY(spy.check(QStringLiteral("free_name"), QStringLiteral("task"), 15));
    QCOMPARE(asked, QStringList({QString(), QStringLiteral("main.var.all"),
                                 QStringLiteral("main.func.all"), QStringLiteral("main.ins.all"),
                                 QStringLiteral("tools.var.all"),
                                 QStringLiteral("tools.func.all"),
                                 QStringLiteral("tools.ins.all")}));
}

void TestNameRules::missingSourcesRefuseNothingMore()
{
    // With no project, no signals, no keywords and no program-names callback, only the length and
    // pattern rules remain: tool0 passes, 0tool fails, and newItemName counts from 0.
    const NameRules bare(nullptr, nullptr, {}, {});
    QVERIFY(bare.check(QStringLiteral("tool0"), QStringLiteral("tool"), 15));
    QVERIFY(!bare.check(QStringLiteral("0tool"), QStringLiteral("tool"), 15));
    QCOMPARE(bare.newItemName(QStringLiteral("point"), QString()), QStringLiteral("point0"));
}

void TestNameRules::newItemName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");

    auto row = [](const char *tag, const char *kind, const char *prefix, const char *name) {
        QTest::newRow(tag) << QString::fromLatin1(kind) << QString::fromLatin1(prefix)
                           << QString::fromLatin1(name);
    };
    // An empty prefix means the kind itself is the prefix; a name is formed from the prefix and a
    // number, and one that is already taken is skipped.
    row("point2 exists, count 2", "point", "", "point3");
    row("signals count from their records", "io", "signal", "signal4");
    row("user frames", "user_frame", "userframe", "userframe1");
    row("tool0 is predefined, count 1", "tool", "", "tool1");
    row("work objects", "wobj", "", "wobj1");
    row("routine TASK3 in a program file", "task", "", "task4");
    // The candidate z1 clashes with a predefined zone, so the number moves on to 2.
    row("predefined zone z1 skipped", "var", "z", "z2");
    row("unknown kind counts from 0", "robot", "", "robot0");
    // When no number yields a name that passes the rules, the result is the prefix followed by
    // 99999, although check would refuse that name.
    row("nothing fits the length", "var", "a_very_long_name", "a_very_long_name99999");
    row("nothing fits the pattern", "var", "1st", "1st99999");
}

void TestNameRules::newItemName()
{
    QFETCH(QString, kind);
    QFETCH(QString, prefix);
    QFETCH(QString, name);

    QCOMPARE(rules().newItemName(kind, prefix), name);
}

void TestNameRules::newItemNameFollowsTheCurrentRecords()
{
    // With the IO list emptied, the count starts at 0 and signal0 is free.
    m_project->cmobj(QStringLiteral("io"))->cmobj(QStringLiteral("_list"))->clear(nullptr);
    QCOMPARE(rules().newItemName(QStringLiteral("io"), QStringLiteral("signal")),
             QStringLiteral("signal0"));
    // A single IO record moves the start to 1; its name x plays no part in the count.
    m_project->set(nullptr, QStringLiteral("io._list.#0.name"), QStringLiteral("x"));
    m_signals->set(nullptr, QStringLiteral("SIGNAL1.is_default_IO"), true);
    // Count 1; signal1 is a controller signal in another case.
    QCOMPARE(rules().newItemName(QStringLiteral("io"), QStringLiteral("signal")),
             QStringLiteral("signal2"));
}

// Runs without an application object, since none of these tests needs an event loop.
QTEST_APPLESS_MAIN(TestNameRules)
#include "tst_namerules.moc"
