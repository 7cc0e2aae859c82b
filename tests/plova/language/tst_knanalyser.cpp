// The program-file analyser on the test's own thread: the tree it records for fixture modules,
// task folders, unreadable and oddly named files, and what it does once stopped.

#include "analysistree.h"

#include "language/kndefines.h"
#include "language/knanalyser.h"
#include "language/kngrammar.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTextCodec>
#include <QtTest>

namespace {

// Builds a fixture path as the DORAL_TEST_SOURCE_DIR environment variable, then "/data/", then the
// relative part; when the variable is unset, qEnvironmentVariable gives an empty string and the
// path starts at "/data/".
QString sourceData(const QString &relative)
{
    return qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + QStringLiteral("/data/") + relative;
}

// A fixture module's bytes; empty when it cannot be read.
QByteArray sourceBytes(const QString &name)
{
    // Fixture modules are stored as data/analyser/<name>.mod; the expected dump of each sits
    // beside it as <name>.kn.
    QFile file(sourceData(QStringLiteral("analyser/%1.mod").arg(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads an expected dump one entry per line; an unreadable file gives a one-entry list naming that
// file, so the comparison that uses it fails and shows which file could not be read.
QStringList expectedLines(const QString &file)
{
    QFile expected(file);
    if (!expected.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + file};
    // Text mode turns CRLF into '\n' on read, so splitting on '\n' alone works for dumps saved
    // with either line end.
    QStringList lines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    // Drops every empty entry, so a trailing newline or blank lines in a .kn file add nothing; an
    // expected dump therefore cannot hold an empty line.
    lines.removeAll(QString());
    return lines;
}

// Truncates any existing file and is true only when the open succeeded and every byte was written;
// an empty array writes 0 of 0 bytes and still counts as success, which leaves an empty file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The analyser's log is read from its logFile() base plus ".log"; an unreadable log gives an empty
// string, so every contains() check on it fails.
QString logText()
{
    QFile log(KNAnalyser::logFile() + QStringLiteral(".log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// Qt Test runs each private slot as a test, calling init() before each one and before each data
// row, so every test starts from an analyser with an empty tree.
class TestKNAnalyser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fixtureModuleGivesItsTree_data();
    void fixtureModuleGivesItsTree();
    void analysingTwiceGivesTheSameTree();
    void laterFileOfOneBaseNameReplacesTheEarlier();
    void baseNameEndsAtTheFirstDot();
    void hashInBaseNameRemovesTheOldResult();
    void unreadableFileKeepsOnlyItsPath_data();
    void unreadableFileKeepsOnlyItsPath();
    void emptyPathGetsNoNode();
    void windowsLineEndsCountOneLineEach();
    void legacyEncodingIsReadAsGb18030();
    void taskFolderReplacesTheWholeTree();
    void reanalysedFolderEqualsAFreshAnalysis_data();
    void reanalysedFolderEqualsAFreshAnalysis();
    void missingFolderEmptiesTheTree();
    void stoppedAnalyserIgnoresEveryRequest();
    void readersAnswerForAbsentPaths();
    void veryLongLinesAreRead();
    void routineEndsAndSocketsAreWhatTheGrammarReads_data();
    void routineEndsAndSocketsAreWhatTheGrammarReads();
    void routineHeadersAreWhatTheGrammarReads_data();
    void routineHeadersAreWhatTheGrammarReads();
    void fuzzFindingsAreReadWithoutHarm_data();
    void fuzzFindingsAreReadWithoutHarm();
    void repeatedAndOddNamesGiveTheirTree_data();
    void repeatedAndOddNamesGiveTheirTree();
    void readersFollowPathsNameByName_data();
    void readersFollowPathsNameByName();
    void pointersReadOnAnotherThreadStayWithTheAnalyser();
    void longListsKeepEachNameOnceAtItsFirstPlace();
    void namesNoPathReachesReadAsTheTreeHoldsThem();

private:
    // Requests one file and reduces the outcome to the base name the analyser signalled, or to a
    // marker text when the signal is missing, repeated or carries another context.
    QString analyse(const QString &path);
    // Writes text as the module "m" in dir and analyses it.
    QString analyseModule(const QTemporaryDir &dir, const QByteArray &text);

    // Shared by each test's analyser and by analysers built inside tests; it is declared before
    // m_analyser, so members are destroyed in reverse order and the grammar outlives the analyser
    // that points to it.
    KNGrammar m_grammar;
    // Replaced in init(); the scoped pointer deletes the previous test's analyser when it is
    // reset.
    QScopedPointer<KNAnalyser> m_analyser;
    // Passed as the requesting object with every request; tests check that the signals carry this
    // same object back.
    QObject m_context;
};

void TestKNAnalyser::init()
{
    // reset() deletes the old analyser before keeping the new one, so no tree, log state or stop
    // flag carries over from the previous test.
    m_analyser.reset(new KNAnalyser(&m_grammar));
}

// Analyses one file and answers the base name the analyser signalled.
QString TestKNAnalyser::analyse(const QString &path)
{
    // The spy exists before the request and is read straight after it without waiting, so this
    // helper only works when the analyser lives on this thread and signals during the call.
    QSignalSpy analysed(m_analyser.data(), &KNAnalyser::fileAnalysed);
    m_analyser->analyseFile(&m_context, path);
    // Exactly one fileAnalysed with m_context as its first argument is required; anything else
    // gives a marker text that makes the caller's comparison with the expected base name fail and
    // names the cause.
    if (analysed.count() != 1 || analysed.first().at(0).value<QObject *>() != &m_context)
        return QStringLiteral("<no single fileAnalysed>");
    // The signal's second argument is the base name under which the file's subtree is stored.
    return analysed.first().at(1).toString();
}

QString TestKNAnalyser::analyseModule(const QTemporaryDir &dir, const QByteArray &text)
{
    // The module is always named m.mod, so its base name and the top of its subtree are both "m".
    const QString path = dir.filePath(QStringLiteral("m.mod"));
    // A failed write gives a marker instead of an analysis, so the caller's comparison with "m"
    // fails and says why.
    return writeFile(path, text) ? analyse(path) : QStringLiteral("<not written>");
}

// Each row names one fixture: <name>.mod is analysed and its dump is compared with <name>.kn.
void TestKNAnalyser::fixtureModuleGivesItsTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("declarations of every storage and scope") << QStringLiteral("declarations");
    QTest::newRow("routines of every kind, nested blocks") << QStringLiteral("routines");
    QTest::newRow("sockets inside and outside routines") << QStringLiteral("sockets");
    QTest::newRow("declarations without routine") << QStringLiteral("noroutine");
    QTest::newRow("empty module") << QStringLiteral("empty");
}

void TestKNAnalyser::fixtureModuleGivesItsTree()
{
    QFETCH(QString, name);
    const QString path = sourceData(QStringLiteral("analyser/%1.mod").arg(name));
    // After one request the root holds that file's base name alone, and the file's own node has
    // the file's path as its value.
    QCOMPARE(analyse(path), name);
    QCOMPARE(m_analyser->names(QString()), QStringList{name});
    QCOMPARE(m_analyser->value(name).toString(), path);
    const QStringList actual = analysistree::dump(*m_analyser, name);
    const QStringList expected =
        expectedLines(sourceData(QStringLiteral("analyser/%1.kn").arg(name)));
    // QCOMPARE on two string lists reports only a size mismatch or the first differing index, so
    // the whole actual dump is printed to make a changed .kn file easy to check.
    if (actual != expected)
        qWarning().noquote() << "actual tree:\n" + actual.join(QLatin1Char('\n'));
    QCOMPARE(actual, expected);
}

// A second analysis of an unchanged file must leave the whole tree, order included, as the first
// one did, with no entries added twice.
void TestKNAnalyser::analysingTwiceGivesTheSameTree()
{
    const QString path = sourceData(QStringLiteral("analyser/routines.mod"));
    analyse(path);
    const QStringList first = analysistree::dump(*m_analyser, QString());
    analyse(path);
    QCOMPARE(analysistree::dump(*m_analyser, QString()), first);
}

// Two files named main.mod in different folders share the base name "main", so the later analysis
// takes that node over.
void TestKNAnalyser::laterFileOfOneBaseNameReplacesTheEarlier()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString first = dir.filePath(QStringLiteral("a/main.mod"));
    const QString second = dir.filePath(QStringLiteral("b/main.mod"));
    QVERIFY(writeFile(first, "VAR int onlyInA = 1\nPROC a()\nENDPROC\n"));
    QVERIFY(writeFile(second, "VAR int onlyInB = 1\n"));
    analyse(first);
    analyse(second);
    // The node's path and subtree come only from the second file: onlyInA and routine a from the
    // first file are gone rather than merged.
    QCOMPARE(m_analyser->names(QString()), QStringList{QStringLiteral("main")});
    QCOMPARE(m_analyser->value(QStringLiteral("main")).toString(), second);
    QCOMPARE(m_analyser->names(QStringLiteral("main.var.all")),
             QStringList{QStringLiteral("onlyInB")});
    QVERIFY(m_analyser->names(QStringLiteral("main.func")).isEmpty());
}

void TestKNAnalyser::baseNameEndsAtTheFirstDot()
{
    QTemporaryDir dir;
    // The base name stops at the first dot, so "main.backup.mod" is stored as "main".
    const QString path = dir.filePath(QStringLiteral("main.backup.mod"));
    QVERIFY(writeFile(path, "PROC main()\nENDPROC\n"));
    QCOMPARE(analyse(path), QStringLiteral("main"));
    QCOMPARE(m_analyser->value(QStringLiteral("main.func.all.main.e")).toInt(), 1);
}

// A '#' in the base name: the signal still carries "a#1", yet the root lists only "a", and a
// warning naming the file's path is logged.
void TestKNAnalyser::hashInBaseNameRemovesTheOldResult()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("a.mod"));
    const QString hashed = dir.filePath(QStringLiteral("a#1.mod"));
    QVERIFY(writeFile(plain, "VAR int x = 1\n"));
    QVERIFY(writeFile(hashed, "VAR int y = 1\n"));
    analyse(plain);
    QCOMPARE(analyse(hashed), QStringLiteral("a#1"));
    QCOMPARE(m_analyser->names(QString()), QStringList{QStringLiteral("a")});
    // Log entries of warning level carry the "[W|" marker that is checked here.
    QVERIFY(logText().contains(QStringLiteral("[W|")));
    QVERIFY(logText().contains(QStringLiteral("file name contains special char: ") + hashed));
}

// Two ways a file fails to open: a path with nothing at it, and a folder whose name ends in .mod.
void TestKNAnalyser::unreadableFileKeepsOnlyItsPath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing file") << QStringLiteral("gone.mod");
    QTest::newRow("folder named like a module") << QStringLiteral("folder.mod");
}

void TestKNAnalyser::unreadableFileKeepsOnlyItsPath()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    // The folder is made for both rows; in the "missing file" row it only sits beside the path
    // that is requested.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.mod")));
    const QString path = dir.filePath(relative);
    // The base name is the text before the first dot: "gone" or "folder".
    const QString base = relative.section(QLatin1Char('.'), 0, 0);
    // An earlier result under the same base name goes.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("old")));
    // A readable file with the same relative name in a subfolder shares the base name, so its
    // routine q gives the node children before the failing request.
    const QString old = dir.filePath(QStringLiteral("old/") + relative);
    QVERIFY(writeFile(old, "PROC q()\nENDPROC\n"));
    analyse(old);
    QVERIFY(!m_analyser->names(base).isEmpty());

    // The failed open still signals once with the base name; the node then keeps only the new path
    // as its value and no children.
    QCOMPARE(analyse(path), base);
    QCOMPARE(m_analyser->value(base).toString(), path);
    QVERIFY(m_analyser->names(base).isEmpty());
    // Error entries carry the "[E|" marker, and the message quotes the path it could not open.
    QVERIFY(logText().contains(QStringLiteral("[E|")));
    QVERIFY(logText().contains(QStringLiteral("cannot open: \"%1\"").arg(path)));
}

// A node without a name cannot be addressed and would be the root itself: nothing is stored,
// and the root keeps its folder.
void TestKNAnalyser::emptyPathGetsNoNode()
{
    // The root first gets a folder as its value, so the test can see that the empty-path request
    // leaves it unchanged.
    m_analyser->analyseProgram(&m_context, QStringLiteral("/nonexistent/task"));
    // An empty path still signals once, with an empty base name.
    QCOMPARE(analyse(QString()), QString());
    QVERIFY(m_analyser->names(QString()).isEmpty());
    QCOMPARE(m_analyser->value(QString()).toString(), QStringLiteral("/nonexistent/task"));
    QVERIFY(logText().contains(QStringLiteral("cannot open: \"\"")));
}

void TestKNAnalyser::windowsLineEndsCountOneLineEach()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crlf.mod"));
    QVERIFY(writeFile(path, "VAR int a = 1\r\n\r\nPROC main()\r\n    Stop\r\nENDPROC\r\n"));
    analyse(path);
    QCOMPARE(m_analyser->value(QStringLiteral("crlf.declare.e")).toInt(), 2);
    QCOMPARE(m_analyser->value(QStringLiteral("crlf.func.all.main.s")).toInt(), 2);
    QCOMPARE(m_analyser->value(QStringLiteral("crlf.func.all.main.e")).toInt(), 4);
    QCOMPARE(m_analyser->value(QStringLiteral("crlf.var.all.a.l")).toInt(), 0);
}

// The file is written in GB18030 rather than UTF-8; the analyser must read it as GB18030 for the
// stored string to match.
void TestKNAnalyser::legacyEncodingIsReadAsGb18030()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("legacy.mod"));
    const QString title = QStringLiteral("\u673a\u5668\u4eba"); // "robot" in Chinese
    // codecForName gives a null pointer when the codec is not available, which QVERIFY turns into
    // a failure before it is used.
    QTextCodec *gb18030 = QTextCodec::codecForName("GB18030");
    QVERIFY(gb18030);
    QVERIFY(writeFile(path, gb18030->fromUnicode(
                                QStringLiteral("VAR string title = \"%1\"\n").arg(title))));
    analyse(path);
    const KNVar var = m_analyser->value(QStringLiteral("legacy.var.all.title")).value<KNVar>();
    // A scalar variable keeps its one element under the key for indices (0,0,0), and the stored
    // text keeps the surrounding quotes.
    QCOMPARE(var.elements.value(KNVar::elementKey(0, 0, 0)),
             QLatin1Char('"') + title + QLatin1Char('"'));
}

// A program analysis reads a folder: only regular .mod files count, and the tree holds nothing
// else afterwards.
void TestKNAnalyser::taskFolderReplacesTheWholeTree()
{
    QTemporaryDir dir;
    const QDir task(dir.path());
    for (const char *name : {"declarations", "routines", "sockets"}) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".mod");
        QVERIFY(QFile::copy(sourceData(QStringLiteral("analyser/") + file), task.filePath(file)));
    }
    // Holds a routine header but does not end in .mod, so it must not show up in the tree.
    QVERIFY(writeFile(task.filePath(QStringLiteral("notes.txt")), "PROC notAModule()\n"));
    // A folder with a module's name and a link to a module must not show up either: only the three
    // copied files are expected.
    QVERIFY(task.mkpath(QStringLiteral("nested.mod")));
    QVERIFY(QFile::link(task.filePath(QStringLiteral("routines.mod")),
                        task.filePath(QStringLiteral("linked.mod"))));
    // A tree left from a single-file request must not survive the folder analysis.
    analyse(sourceData(QStringLiteral("analyser/noroutine.mod"))); // an earlier result goes

    QSignalSpy files(m_analyser.data(), &KNAnalyser::fileAnalysed);
    QSignalSpy programs(m_analyser.data(), &KNAnalyser::programAnalysed);
    m_analyser->analyseProgram(&m_context, dir.path());
    // The folder request sends no per-file signals, only one programAnalysed carrying the
    // requester.
    QCOMPARE(files.count(), 0);
    QCOMPARE(programs.count(), 1);
    QCOMPARE(programs.first().first().value<QObject *>(), &m_context);
    // After a program analysis the root's value is the folder path.
    QCOMPARE(m_analyser->value(QString()).toString(), dir.path());
    QStringList names = m_analyser->names(QString());
    // Sorted because the order in which the folder's files are listed is not what this test
    // checks.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("declarations"), QStringLiteral("routines"),
                                 QStringLiteral("sockets")}));
    // Each file's subtree is the one its own analysis gives.
    for (const QString &name : qAsConst(names)) {
        QCOMPARE(m_analyser->value(name).toString(), task.filePath(name + QStringLiteral(".mod")));
        QCOMPARE(analysistree::dump(*m_analyser, name),
                 expectedLines(sourceData(QStringLiteral("analyser/%1.kn").arg(name))));
    }
}

// An analysis that keeps the nodes of files that read as before, or refills them in place,
// leaves the tree a fresh analyser builds from the same files, order and pointers included.
void TestKNAnalyser::reanalysedFolderEqualsAFreshAnalysis_data()
{
    // Each row names one change made between two analyses of the same folder.
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing changed") << "none";
    QTest::newRow("a routine added") << "routine";
    QTest::newRow("a line inserted moves every line") << "shift";
    QTest::newRow("values edited, later lines moved") << "edit";
    QTest::newRow("a file emptied") << "empty";
    QTest::newRow("a file removed") << "remove";
    QTest::newRow("a file added") << "add";
    QTest::newRow("the last file alone, changed") << "last";
    QTest::newRow("the first file alone, changed") << "first";
}

void TestKNAnalyser::reanalysedFolderEqualsAFreshAnalysis()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QDir task(dir.path());
    for (const char *name : {"declarations", "routines", "sockets"}) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".mod");
        QVERIFY(QFile::copy(sourceData(QStringLiteral("analyser/") + file), task.filePath(file)));
        // Makes the copies writable by their owner, so the writes, appends and removal below can
        // succeed whatever permissions the sources have.
        QFile::setPermissions(task.filePath(file), QFile::ReadOwner | QFile::WriteOwner);
    }
    m_analyser->analyseProgram(&m_context, dir.path());
    // first and last come from the analyser's own order of names, so the "first" and "last" rows
    // change whichever file it lists at either end.
    const QStringList files = m_analyser->names(QString());
    const QString first = task.filePath(files.first() + QStringLiteral(".mod"));
    const QString last = task.filePath(files.last() + QStringLiteral(".mod"));
    const QString routines = task.filePath(QStringLiteral("routines.mod"));
    // Opens in Append mode so the existing content stays and the bytes go after it; true only when
    // every byte was written.
    const auto append = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
    };
    if (change == QLatin1String("routine"))
        QVERIFY(append(routines, "\nPROC added()\nENDPROC\n"));
    else if (change == QLatin1String("shift"))
        QVERIFY(writeFile(routines, "\n" + sourceBytes(QStringLiteral("routines"))));
    else if (change == QLatin1String("edit")) {
        // The counter value changes and a blank line goes before PROC main(), so every line from
        // the routine on moves down by one.
        QVERIFY(writeFile(task.filePath(QStringLiteral("declarations.mod")),
                          sourceBytes(QStringLiteral("declarations"))
                              .replace("counter = 0", "counter = 41")
                              .replace("PROC main()", "\nPROC main()")));
    } else if (change == QLatin1String("empty"))
        QVERIFY(writeFile(routines, QByteArray()));
    else if (change == QLatin1String("remove"))
        QVERIFY(QFile::remove(routines));
    else if (change == QLatin1String("add"))
        QVERIFY(writeFile(task.filePath(QStringLiteral("added.mod")), "PROC more()\nENDPROC\n"));
    // For these two rows only the changed file is requested again, through analyseFile, instead of
    // the whole folder.
    if (change == QLatin1String("last") || change == QLatin1String("first")) {
        const QString path = change == QLatin1String("last") ? last : first;
        QVERIFY(append(path, "\nPROC added()\nENDPROC\n"));
        m_analyser->analyseFile(&m_context, path);
    } else {
        m_analyser->analyseProgram(&m_context, dir.path());
    }

    KNAnalyser fresh(&m_grammar);
    // The fresh analyser gets the same request sequence, so both trees must come from the same
    // files read in the same order.
    if (change == QLatin1String("last") || change == QLatin1String("first")) {
        // What the same requests give from scratch: the folder as it was, then the file.
        fresh.analyseProgram(&m_context, dir.path());
        fresh.analyseFile(&m_context, change == QLatin1String("last") ? last : first);
    } else {
        fresh.analyseProgram(&m_context, dir.path());
    }
    // Name order, root value and the full dump (pointer entries included) must match those of the
    // fresh analyser.
    QCOMPARE(m_analyser->names(QString()), fresh.names(QString()));
    QCOMPARE(m_analyser->value(QString()), fresh.value(QString()));
    QCOMPARE(analysistree::dump(*m_analyser, QString()), analysistree::dump(fresh, QString()));
}

void TestKNAnalyser::missingFolderEmptiesTheTree()
{
    analyse(sourceData(QStringLiteral("analyser/routines.mod")));
    QSignalSpy programs(m_analyser.data(), &KNAnalyser::programAnalysed);
    // An absolute path under the working directory that the test never creates.
    const QString folder = QDir::current().filePath(QStringLiteral("no/such/task"));
    m_analyser->analyseProgram(&m_context, folder);
    // The request still signals once even though the folder does not exist; the earlier file's
    // tree is gone and the root's value is the folder path.
    QCOMPARE(programs.count(), 1);
    QVERIFY(m_analyser->names(QString()).isEmpty());
    QCOMPARE(m_analyser->value(QString()).toString(), folder);
}

void TestKNAnalyser::stoppedAnalyserIgnoresEveryRequest()
{
    const QString path = sourceData(QStringLiteral("analyser/routines.mod"));
    analyse(path);
    // Once stopped, the tree reads as empty and even the root has no value.
    m_analyser->stopAnalysing();
    QVERIFY(m_analyser->names(QString()).isEmpty());
    QVERIFY(!m_analyser->value(QString()).isValid());

    QSignalSpy files(m_analyser.data(), &KNAnalyser::fileAnalysed);
    QSignalSpy programs(m_analyser.data(), &KNAnalyser::programAnalysed);
    // Every kind of request after the stop, including a second stop, must send no signal and build
    // no node.
    m_analyser->analyseFile(&m_context, path);
    m_analyser->analyseFile(&m_context, path, false);
    m_analyser->analyseProgram(&m_context, QFileInfo(path).path());
    m_analyser->stopAnalysing();
    QCOMPARE(files.count(), 0);
    QCOMPARE(programs.count(), 0);
    QVERIFY(m_analyser->names(QString()).isEmpty());
    QVERIFY(!m_analyser->value(QStringLiteral("routines")).isValid());
}

void TestKNAnalyser::readersAnswerForAbsentPaths()
{
    analyse(sourceData(QStringLiteral("analyser/routines.mod")));
    // An absent path gives an empty name list and an invalid value rather than failing.
    QVERIFY(m_analyser->names(QStringLiteral("routines.no.such")).isEmpty());
    QVERIFY(!m_analyser->value(QStringLiteral("routines.func.all.nothing")).isValid());
    // contains() matches the child name without regard to letter case: "MAIN" and the file name
    // "Routines" are both found.
    QVERIFY(m_analyser->contains(QStringLiteral("routines.func.all"), QStringLiteral("MAIN")));
    QVERIFY(m_analyser->contains(QStringLiteral("routines.func.all"),
                                 QStringLiteral("lowercase")));
    QVERIFY(!m_analyser->contains(QStringLiteral("routines.func.all"),
                                  QStringLiteral("swallowed")));
    // Under a path that reaches nothing, contains() is false.
    QVERIFY(!m_analyser->contains(QStringLiteral("routines.no.such"), QStringLiteral("main")));
    QVERIFY(m_analyser->contains(QString(), QStringLiteral("Routines")));
}

// Lines of a quarter megabyte: a run of name characters in the declarations (once read again
// from each of its characters, which would take hours here), blanks, a declaration with a long
// initial value, a routine's statement.
void TestKNAnalyser::veryLongLinesAreRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.mod"));
    // 256 * 1024 = 262144 characters on each long line.
    constexpr int Length = 256 * 1024;
    QByteArray text = QByteArray(Length, 'x') + '\n';
    text += "VAR int" + QByteArray(Length, ' ') + "a = 1\n";
    text += "VAR string s = \"" + QByteArray(Length, 's') + "\"\n";
    text += "PROC main()\n    MoveJ " + QByteArray(Length, 'p') + ",v100,z10,tool0\nENDPROC\n";
    QVERIFY(writeFile(path, text));
    // Lines run 0 (the run of x), 1 (a), 2 (s), 3 (PROC main()), 4 (MoveJ), 5 (ENDPROC): the
    // declarations end at 3, main at 5, and the run of x declares nothing.
    QCOMPARE(analyse(path), QStringLiteral("long"));
    QCOMPARE(m_analyser->names(QStringLiteral("long.var.all")),
             (QStringList{QStringLiteral("a"), QStringLiteral("s")}));
    QCOMPARE(m_analyser->value(QStringLiteral("long.declare.e")).toInt(), 3);
    QCOMPARE(m_analyser->value(QStringLiteral("long.func.all.main.e")).toInt(), 5);
}

// Most lines of a routine are skipped without trying the routine-end and SocketCreate
// patterns; every line the grammar reads as either must still be found: any letter case,
// letters that only fold to the keyword's, blanks and other characters outside ASCII in
// front.
void TestKNAnalyser::routineEndsAndSocketsAreWhatTheGrammarReads_data()
{
    // Each row gives one line and whether the grammar reads it as a routine end and as a
    // SocketCreate.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("socket");
    // Lacks the leading S, so rows can put S, a long s or other characters in front of it.
    const QString create = QStringLiteral("ocketCreate(\"127.0.0.1\",5000,\"s1\")");
    QTest::newRow("ENDPROC") << "ENDPROC" << true << false;
    QTest::newRow("lower case, blanks around") << "  endproc \t" << true << false;
    QTest::newRow("mixed case trap end") << "EndTrap" << true << false;
    QTest::newRow("a block's end") << "ENDIF" << false << false;
    QTest::newRow("trap end, lower case") << "endtrap" << true << false;
    QTest::newRow("carriage return after") << "ENDPROC\r" << true << false;
    QTest::newRow("em space before, no-break space after")
        << QStringLiteral("\u2003ENDPROC\u00A0") << true << false;
    QTest::newRow("the end of a kind the language lacks") << "ENDFUNC" << false << false;
    QTest::newRow("a block's end like a routine kind's start") << "ENDTEST" << false << false;
    QTest::newRow("a routine end run on") << "ENDPROC2" << false << false;
    QTest::newRow("trap end, Kelvin sign nowhere near") << QStringLiteral("ENDTRAP K")
                                                         << false << false;
    QTest::newRow("long s for the S of a kind") << QStringLiteral("ENDſUB") << false
                                                << false;
    QTest::newRow("a sign where the keyword has a letter") << "@NDPROC" << false << false;
    QTest::newRow("END apart") << "END PROC" << false << false;
    QTest::newRow("END later in the line") << "x := 1 ENDPROC" << false << false;
    QTest::newRow("vowel separator before END") << QStringLiteral("\u180EENDPROC") << false
                                                << false;
    QTest::newRow("a comment after the end") << "ENDPROC // done" << false << false;
    QTest::newRow("a semicolon after the end") << "ENDPROC;" << false << false;
    QTest::newRow("a tab inside the end") << "END\tPROC" << false << false;
    QTest::newRow("two kinds run together") << "ENDTRAPPROC" << false << false;
    QTest::newRow("vertical tab and form feed around") << "\v\fENDTRAP\f\v" << true << false;
    QTest::newRow("no-break space, then a word") << QStringLiteral("ENDPROC\u00A0x") << false
                                                 << false;
    QTest::newRow("SocketCreate") << QLatin1Char('S') + create << false << true;
    QTest::newRow("blanks before and inside the parentheses")
        << QStringLiteral("SocketCreate (\"127.0.0.1\", 5000,\"s1\") ") << false << true;
    QTest::newRow("a field too many") << QLatin1Char('S') + create + QStringLiteral(",1)")
                                      << false << false;
    QTest::newRow("socketcreate") << QStringLiteral("socketcreate(\"127.0.0.1\",5000,\"s1\")")
                                  << false << true;
    QTest::newRow("long s") << QStringLiteral("\u017F") + create << false << true;
    QTest::newRow("Kelvin sign") << QStringLiteral("Soc\u212AetCreate(\"127.0.0.1\",5000,\"s1\")")
                                 << false << true;
    QTest::newRow("no-break space before") << QStringLiteral("\u00A0S") + create << false << true;
    QTest::newRow("em space before, carriage return after")
        << QStringLiteral("\u2003S") + create + QStringLiteral("\r") << false << true;
    QTest::newRow("vowel separator before") << QStringLiteral("\u180ES") + create << false << false;
    QTest::newRow("statement before") << QStringLiteral("x := 1 S") + create << false << false;
}

void TestKNAnalyser::routineEndsAndSocketsAreWhatTheGrammarReads()
{
    QFETCH(QString, line);
    QFETCH(bool, closes);
    QFETCH(bool, socket);
    // The grammar itself decides: the analyser must agree with it on every row.
    KNFunc end;
    // The row's expectation is checked against the grammar first, so a row that contradicts the
    // grammar fails here rather than in the analyser.
    QCOMPARE(m_grammar.parseFuncEnd(line, &end), closes);
    QHash<QString, QString> values;
    // The socket pattern is tried on the trimmed line, as the analyser's record below holds it.
    QCOMPARE(m_grammar.parseInstruction(line.trimmed(), KNDefines::SocketCreate, &values), socket);

    QTemporaryDir dir;
    QCOMPARE(analyseModule(dir, "PROC p()\n" + line.toUtf8() + "\nENDPROC\n"), QStringLiteral("m"));
    QCOMPARE(m_analyser->value(QStringLiteral("m.func.all.p.e")).toInt(), closes ? 1 : 2);
    // The socket is stored under its third field, "s1"; a line that is no SocketCreate leaves the
    // list empty.
    QCOMPARE(m_analyser->names(QStringLiteral("m.ins.all")),
             socket ? QStringList{QStringLiteral("s1")} : QStringList());
    // A socket's record holds its line as trimmed text, whatever the blanks around it.
    if (socket) {
        QCOMPARE(m_analyser->value(QStringLiteral("m.ins.all.s1")).value<KNIns>().text,
                 line.trimmed());
    }
}

// Lines between routines are skipped unless they open with a scope or a routine kind (or a
// character outside ASCII); every line the grammar reads as a header must still be found.
void TestKNAnalyser::routineHeadersAreWhatTheGrammarReads_data()
{
    // Each row gives one line and whether the grammar reads it, trimmed, as a routine header.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("header");
    QTest::newRow("procedure") << "PROC r()" << true;
    QTest::newRow("lower case trap") << "trap r" << true;
    QTest::newRow("scope in mixed case") << "Global Proc r()" << true;
    QTest::newRow("scope, tab, kind") << "LOCAL\tTRAP r" << true;
    QTest::newRow("no-break space before") << QStringLiteral("\u00A0PROC r()") << true;
    QTest::newRow("em space before the scope") << QStringLiteral("\u2003LOCAL PROC r()") << true;
    QTest::newRow("module line") << "MODULE r" << false;
    QTest::newRow("module end") << "ENDMODULE" << false;
    QTest::newRow("kind run on") << "PROCr()" << false;
    QTest::newRow("tab after the kind") << "PROC\tr()" << false;
    QTest::newRow("a word before") << "x PROC r()" << false;
    QTest::newRow("a sign before") << "@PROC r()" << false;
    QTest::newRow("fullwidth letter for the P") << QStringLiteral("\uFF30ROC r()") << false;
    QTest::newRow("vowel separator before") << QStringLiteral("\u180EPROC r()") << false;
}

void TestKNAnalyser::routineHeadersAreWhatTheGrammarReads()
{
    QFETCH(QString, line);
    QFETCH(bool, header);
    KNFunc func;
    // The grammar decides on the trimmed line; the analyser below must agree on both placements.
    QCOMPARE(m_grammar.parseFunc(line.trimmed(), &func), header);

    QTemporaryDir dir;
    // Once after the declarations and once between two routines.
    QCOMPARE(analyseModule(dir, line.toUtf8() + "\nENDPROC\nPROC q()\nENDPROC\n"
                                    + line.toUtf8() + "\nENDPROC\n"),
             QStringLiteral("m"));
    QCOMPARE(m_analyser->names(QStringLiteral("m.func.all")),
             header ? QStringList({QStringLiteral("r"), QStringLiteral("q")})
                    : QStringList{QStringLiteral("q")});
    QCOMPARE(m_analyser->value(QStringLiteral("m.func.all.q.s")).toInt(), 2);
    if (header)
        QCOMPARE(m_analyser->value(QStringLiteral("m.func.all.r.s")).toInt(), 4);
}

// Inputs that once crashed or hung the line parsers or the analyser of one file.
void TestKNAnalyser::fuzzFindingsAreReadWithoutHarm_data()
{
    // Every regular file in the fuzz folder is one row, in name order.
    QTest::addColumn<QString>("path");
    const QDir findings(sourceData(QStringLiteral("fuzz")));
    const QStringList files = findings.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << findings.filePath(file);
    // A placeholder row keeps the data function from yielding no rows; the test skips it.
    if (files.isEmpty())
        QTest::newRow("no findings") << QString();
}

void TestKNAnalyser::fuzzFindingsAreReadWithoutHarm()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("no fuzz findings kept");
    QTemporaryDir dir;
    // Copied under a fixed name, so the base name is "finding" whatever the finding's own file is
    // called.
    const QString copy = dir.filePath(QStringLiteral("finding.mod"));
    QVERIFY(QFile::copy(path, copy));
    QCOMPARE(analyse(copy), QStringLiteral("finding"));
    QCOMPARE(m_analyser->value(QStringLiteral("finding.declare.s")).toInt(), 0);
}

// Names met twice, names a path cannot reach, routines left open: the record keeps the first
// place of a name and the last word on its value, as the file reads from top to bottom.
void TestKNAnalyser::repeatedAndOddNamesGiveTheirTree_data()
{
    // Each row is one module's bytes and the dump expected under "m".
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("variable declared again, other scope and type")
        << QByteArray("VAR int x = 1\nVAR double y = 2\nGLOBAL PERS double x = 3\nVAR int X = 4\n")
        << QStringList{
               QStringLiteral("m.declare"),
               QStringLiteral("m.declare.s = 0"),
               QStringLiteral("m.declare.e = 3"),
               QStringLiteral("m.var"),
               QStringLiteral("m.var.all"),
               QStringLiteral("m.var.all.x = KNVar GLOBAL PERS DOUBLE x [0,0,0] 0,0,0=3"),
               QStringLiteral("m.var.all.x.l = 2"),
               QStringLiteral("m.var.all.y = KNVar LOCAL VAR DOUBLE y [0,0,0] 0,0,0=2"),
               QStringLiteral("m.var.all.y.l = 1"),
               QStringLiteral("m.var.all.X = KNVar LOCAL VAR INT X [0,0,0] 0,0,0=4"),
               QStringLiteral("m.var.all.X.l = 3"),
               QStringLiteral("m.var.LOCAL"),
               QStringLiteral("m.var.LOCAL.int"),
               QStringLiteral("m.var.LOCAL.int.x = -> m.var.all.x"),
               QStringLiteral("m.var.LOCAL.int.X = -> m.var.all.X"),
               QStringLiteral("m.var.LOCAL.double"),
               QStringLiteral("m.var.LOCAL.double.y = -> m.var.all.y"),
               QStringLiteral("m.var.GLOBAL"),
               QStringLiteral("m.var.GLOBAL.double"),
               QStringLiteral("m.var.GLOBAL.double.x = -> m.var.all.x"),
           };
    QTest::newRow("routine defined again, the first left open")
        << QByteArray("PROC a()\nPROC b()\nENDPROC\nGLOBAL TRAP a\nENDTRAP\nPROC c()\n")
        << QStringList{
               QStringLiteral("m.declare"),
               QStringLiteral("m.declare.s = 0"),
               QStringLiteral("m.declare.e = 0"),
               QStringLiteral("m.func"),
               QStringLiteral("m.func.all"),
               QStringLiteral("m.func.all.a = KNFunc GLOBAL TRAP a"),
               QStringLiteral("m.func.all.a.s = 3"),
               QStringLiteral("m.func.all.a.e = 4"),
               QStringLiteral("m.func.all.c = KNFunc LOCAL PROC c"),
               QStringLiteral("m.func.all.c.s = 5"),
               QStringLiteral("m.func.all.c.e = 5"),
               QStringLiteral("m.func.LOCAL"),
               QStringLiteral("m.func.LOCAL.PROC"),
               QStringLiteral("m.func.LOCAL.PROC.a = -> m.func.all.a"),
               QStringLiteral("m.func.LOCAL.PROC.c = -> m.func.all.c"),
               QStringLiteral("m.func.GLOBAL"),
               QStringLiteral("m.func.GLOBAL.TRAP"),
               QStringLiteral("m.func.GLOBAL.TRAP.a = -> m.func.all.a"),
           };
    // Of the five sockets only "all" shows in the dump, holding the line of its last creation, 5;
    // the empty, dotted and list-like names leave no entry.
    QTest::newRow("socket names: repeated, empty, dotted, list-like, the branch's own")
        << QByteArray("PROC p()\n"
                      "SocketCreate(\"1.2.3.4\",1,\"all\")\n"
                      "SocketCreate(\"1.2.3.4\",2,\"\")\n"
                      "SocketCreate(\"1.2.3.4\",3,\"a.b\")\n"
                      "SocketCreate(\"1.2.3.4\",4,\"#0\")\n"
                      "SocketCreate(\"1.2.3.4\",5,\"all\")\n"
                      "ENDPROC\n")
        << QStringList{
               QStringLiteral("m.declare"),
               QStringLiteral("m.declare.s = 0"),
               QStringLiteral("m.declare.e = 0"),
               QStringLiteral("m.func"),
               QStringLiteral("m.func.all"),
               QStringLiteral("m.func.all.p = KNFunc LOCAL PROC p"),
               QStringLiteral("m.func.all.p.s = 0"),
               QStringLiteral("m.func.all.p.e = 6"),
               QStringLiteral("m.func.LOCAL"),
               QStringLiteral("m.func.LOCAL.PROC"),
               QStringLiteral("m.func.LOCAL.PROC.p = -> m.func.all.p"),
               QStringLiteral("m.ins"),
               QStringLiteral("m.ins.all"),
               QStringLiteral("m.ins.all.all = KNIns INS_GROUP_NETWORK SocketCreate "
                              "SocketCreate(\"1.2.3.4\",5,\"all\")"),
               QStringLiteral("m.ins.all.all.l = 5"),
               QStringLiteral("m.ins.SocketCreate"),
               QStringLiteral("m.ins.SocketCreate.all = -> m.ins.all.all"),
           };
    // Names equal to the tree's own branch names (all, l, s, e, declare) are stored as ordinary
    // children.
    QTest::newRow("names of the record's own branches")
        << QByteArray("VAR int all = 1\nVAR int l = 2\nPROC s()\n"
                      "SocketCreate(\"1.2.3.4\",1,\"e\")\n"
                      "ENDPROC\nTRAP declare\nENDTRAP\n")
        << QStringList{
               QStringLiteral("m.declare"),
               QStringLiteral("m.declare.s = 0"),
               QStringLiteral("m.declare.e = 2"),
               QStringLiteral("m.var"),
               QStringLiteral("m.var.all"),
               QStringLiteral("m.var.all.all = KNVar LOCAL VAR INT all [0,0,0] 0,0,0=1"),
               QStringLiteral("m.var.all.all.l = 0"),
               QStringLiteral("m.var.all.l = KNVar LOCAL VAR INT l [0,0,0] 0,0,0=2"),
               QStringLiteral("m.var.all.l.l = 1"),
               QStringLiteral("m.var.LOCAL"),
               QStringLiteral("m.var.LOCAL.int"),
               QStringLiteral("m.var.LOCAL.int.all = -> m.var.all.all"),
               QStringLiteral("m.var.LOCAL.int.l = -> m.var.all.l"),
               QStringLiteral("m.func"),
               QStringLiteral("m.func.all"),
               QStringLiteral("m.func.all.s = KNFunc LOCAL PROC s"),
               QStringLiteral("m.func.all.s.s = 2"),
               QStringLiteral("m.func.all.s.e = 4"),
               QStringLiteral("m.func.all.declare = KNFunc GLOBAL TRAP declare"),
               QStringLiteral("m.func.all.declare.s = 5"),
               QStringLiteral("m.func.all.declare.e = 6"),
               QStringLiteral("m.func.LOCAL"),
               QStringLiteral("m.func.LOCAL.PROC"),
               QStringLiteral("m.func.LOCAL.PROC.s = -> m.func.all.s"),
               QStringLiteral("m.func.GLOBAL"),
               QStringLiteral("m.func.GLOBAL.TRAP"),
               QStringLiteral("m.func.GLOBAL.TRAP.declare = -> m.func.all.declare"),
               QStringLiteral("m.ins"),
               QStringLiteral("m.ins.all"),
               QStringLiteral("m.ins.all.e = KNIns INS_GROUP_NETWORK SocketCreate "
                              "SocketCreate(\"1.2.3.4\",1,\"e\")"),
               QStringLiteral("m.ins.all.e.l = 3"),
               QStringLiteral("m.ins.SocketCreate"),
               QStringLiteral("m.ins.SocketCreate.e = -> m.ins.all.e"),
           };
    QTest::newRow("socket before any routine, routine end without routine")
        << QByteArray("ENDPROC\nSocketCreate(\"1.2.3.4\",1,\"s\")\nVAR int v = 1\n")
        << QStringList{
               QStringLiteral("m.declare"),
               QStringLiteral("m.declare.s = 0"),
               QStringLiteral("m.declare.e = 2"),
               QStringLiteral("m.var"),
               QStringLiteral("m.var.all"),
               QStringLiteral("m.var.all.v = KNVar LOCAL VAR INT v [0,0,0] 0,0,0=1"),
               QStringLiteral("m.var.all.v.l = 2"),
               QStringLiteral("m.var.LOCAL"),
               QStringLiteral("m.var.LOCAL.int"),
               QStringLiteral("m.var.LOCAL.int.v = -> m.var.all.v"),
           };
}

void TestKNAnalyser::repeatedAndOddNamesGiveTheirTree()
{
    QFETCH(QByteArray, module);
    QFETCH(QStringList, tree);
    QTemporaryDir dir;
    QCOMPARE(analyseModule(dir, module), QStringLiteral("m"));
    const QStringList dumped = analysistree::dump(*m_analyser, QStringLiteral("m"));
    QCOMPARE(dumped, tree);
}

// A path goes down name by name, letter case and all: an empty name, a name one level too
// deep or too shallow, or a list element's name reaches nothing.
void TestKNAnalyser::readersFollowPathsNameByName_data()
{
    // Each row gives a path, the names under it and its value as the dump renders it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("value"); // as the tree's dump spells it; empty: no value
    const auto row = [](const char *path, const QStringList &names, const char *value) {
        QTest::newRow(path) << QString::fromLatin1(path) << names << QString::fromLatin1(value);
    };
    const QStringList none;
    // The root lists the file but has no value of its own here, since no folder was requested.
    row("", {QStringLiteral("m")}, "");
    row("m", {"declare", "var", "func", "ins"}, "<file>");
    // A path step must match case exactly, unlike the names contains() takes.
    row("M", none, "");
    row("m.", none, "");
    row("m..var", none, "");
    row("m.var.", none, "");
    row(".m", none, "");
    row("#0", none, "");
    row("m.#0", none, "");
    row("m.all", none, "");
    row("m.declare", {"s", "e"}, "");
    row("m.declare.e", none, "1");
    row("m.declare.e.x", none, "");
    row("m.var", {"all", "LOCAL"}, "");
    row("m.var.all", {"x"}, "");
    row("m.var.all.x", {"l"}, "KNVar LOCAL VAR INT x [0,0,0] 0,0,0=1");
    row("m.var.all.X", none, "");
    row("m.var.all.#0", none, "");
    row("m.var.all.x.l", none, "0");
    row("m.var.all.x.s", none, "");
    row("m.var.all.x.l.more", none, "");
    row("m.var.LOCAL", {"int"}, "");
    row("m.var.LOCAL.x", none, "");
    row("m.var.LOCAL.int.x", none, "-> m.var.all.x");
    row("m.var.LOCAL.int.x.l", none, "");
    row("m.var.GLOBAL", none, "");
    row("m.func.all.p", {"s", "e"}, "KNFunc LOCAL PROC p");
    row("m.func.all.p.e", none, "3");
    row("m.func.all.p.l", none, "");
    row("m.func.LOCAL.PROC", {"p"}, "");
    row("m.ins", {"all", "SocketCreate"}, "");
    row("m.ins.all.k.l", none, "2");
    row("m.ins.SocketCreate", {"k"}, "");
    row("m.ins.SocketCreate.k", none, "-> m.ins.all.k");
    row("m.ins.SocketCreate.k.l", none, "");
}

void TestKNAnalyser::readersFollowPathsNameByName()
{
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QCOMPARE(analyseModule(dir, "VAR int x = 1\nPROC p()\n"
                                "    SocketCreate(\"1.2.3.4\",1,\"k\")\nENDPROC\n"),
             QStringLiteral("m"));
    const QString file = dir.filePath(QStringLiteral("m.mod"));
    QCOMPARE(m_analyser->names(path), names);
    const QVariant read = m_analyser->value(path);
    // The read value is rendered as in the dump, so expected values can be written in dump
    // spelling; an invalid value renders as empty.
    QCOMPARE(read.isValid() ? analysistree::render(read) : QString(),
             value == QLatin1String("<file>") ? analysistree::render(file) : value);
    // Each listed name is looked up again upper-cased, which only works because contains() ignores
    // letter case.
    for (const QString &name : names)
        QVERIFY(m_analyser->contains(path, name.toUpper()));
    QVERIFY(!m_analyser->contains(path, QStringLiteral("none")));
}

// As the editor reads it: the analyser on its worker thread, the reader on this one. The nodes
// a pointer leads to are made on the reader's demand, belong to the analyser's thread and
// stay while the file reads the same; a changed file's record leads to its new nodes.
void TestKNAnalyser::pointersReadOnAnotherThreadStayWithTheAnalyser()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("routines.mod"));
    QVERIFY(writeFile(path, sourceBytes(QStringLiteral("routines"))));
    QThread worker;
    // Owned by nobody on this thread: it moves to the worker and is deleted there once the worker
    // finishes.
    auto *analyser = new KNAnalyser(&m_grammar);
    analyser->moveToThread(&worker);
    connect(&worker, &QThread::finished, analyser, &QObject::deleteLater);
    worker.start();
    // Each call makes its own event loop, connected before the request is queued so the
    // fileAnalysed signal cannot come before anyone listens; the loop blocks this thread until the
    // worker signals.
    const auto analyseOnWorker = [&] {
        QEventLoop loop;
        connect(analyser, &KNAnalyser::fileAnalysed, &loop, &QEventLoop::quit,
                Qt::QueuedConnection);
        QMetaObject::invokeMethod(analyser, "analyseFile", Qt::QueuedConnection,
                                  Q_ARG(QObject *, &m_context), Q_ARG(QString, path));
        loop.exec();
    };
    analyseOnWorker();
    const QString pointer = QStringLiteral("routines.func.LOCAL.PROC.main");
    // A pointer node read from this thread gives an object that belongs to the worker's thread.
    const auto *main = analyser->value(pointer).value<doral::ModuleObject *>();
    QVERIFY(main);
    QCOMPARE(main->thread(), &worker);
    QCOMPARE(analysistree::pointerTarget(main), QStringLiteral("routines.func.all.main"));
    QCOMPARE(main->cmobj(QStringLiteral("e"))->getInt(), 14);
    // A second read while the file is unchanged gives the same object, so it is made once and then
    // reused.
    QCOMPARE(analyser->value(pointer).value<doral::ModuleObject *>(), main);

    // The revision must change once the file's content changes.
    const quint64 before = analyser->revision();
    // A leading newline moves every line down by one, so main's end goes from 14 to 15.
    QVERIFY(writeFile(path, "\n" + sourceBytes(QStringLiteral("routines"))));
    analyseOnWorker();
    QVERIFY(analyser->revision() != before);
    const auto *moved = analyser->value(pointer).value<doral::ModuleObject *>();
    QVERIFY(moved);
    QCOMPARE(moved->thread(), &worker);
    QCOMPARE(moved->cmobj(QStringLiteral("e"))->getInt(), 15);
    // The stop is queued to the worker; nothing else here asks the thread to quit, so the test
    // expects the stop to end it within 20 seconds, after which finished deletes the analyser.
    QMetaObject::invokeMethod(analyser, &KNAnalyser::stopAnalysing, Qt::QueuedConnection);
    QVERIFY(worker.wait(20000));
}

// Lists long enough to be told apart by hashing: each name once, at its first place, in
// letter case as written; the last declaration of a name has the last word.
void TestKNAnalyser::longListsKeepEachNameOnceAtItsFirstPlace()
{
    QByteArray module;
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        // 7 and 25 share no factor, so i = 0 to 24 give each of the 25 names once (0, 7, 14, 21,
        // 3, ...) before the cycle repeats; each declaration's value and line are both i.
        const int name = (i * 7) % 25; // every name of 25, in a shuffled order, then again
        module += QStringLiteral("VAR int v%1 = %2\n").arg(name).arg(i).toUtf8();
        if (i < 25)
            expected.append(QStringLiteral("v%1").arg(name));
    }
    module += "VAR int V3 = 1\nVAR int v3 = 2\n";
    expected.append(QStringLiteral("V3"));
    QTemporaryDir dir;
    QCOMPARE(analyseModule(dir, module), QStringLiteral("m"));
    QCOMPARE(m_analyser->names(QStringLiteral("m.var.all")), expected);
    QCOMPARE(m_analyser->names(QStringLiteral("m.var.LOCAL.int")), expected);
    QCOMPARE(m_analyser->value(QStringLiteral("m.var.all.v3.l")).toInt(), 61);
    QCOMPARE(m_analyser->value(QStringLiteral("m.var.all.V3.l")).toInt(), 60);
    QCOMPARE(m_analyser->value(QStringLiteral("m.var.all.v5.l")).toInt(), 40);
}

// A grammar whose socket names may hold dots or open like a list element: such a name is no
// single step of a path, and the file reads as a tree written with those names does.
void TestKNAnalyser::namesNoPathReachesReadAsTheTreeHoldsThem()
{
    // A grammar of its own whose SocketCreate pattern takes any socket name, dots and empty text
    // included.
    KNGrammar grammar;
    grammar.patterns.insert(
        KNGrammar::instructionCaptureKey(KNDefines::SocketCreate),
        QStringLiteral(R"re(^\s*SocketCreate\s*\("([^"]*)",(\d+),"([^"]*)"\)\s*$)re"));
    KNAnalyser analyser(&grammar);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.mod"));
    QVERIFY(writeFile(path, "VAR int v = 1\nPROC p()\n"
                            "SocketCreate(\"h\",1,\"a.b\")\n"
                            "SocketCreate(\"h\",2,\"#0\")\n"
                            "SocketCreate(\"h\",3,\"\")\n"
                            "SocketCreate(\"h\",4,\"plain\")\n"
                            "SocketCreate(\"h\",5,\"a\")\n"
                            "ENDPROC\n"));
    // Lines: v on 0, PROC p() on 1, the five sockets on 2 to 6, ENDPROC on 7.
    analyser.analyseFile(&m_context, path);
    const QStringList tree = analysistree::dump(analyser, QStringLiteral("m"));
    QCOMPARE(tree, (QStringList{
                       QStringLiteral("m.declare"),
                       QStringLiteral("m.declare.s = 0"),
                       QStringLiteral("m.declare.e = 1"),
                       QStringLiteral("m.var"),
                       QStringLiteral("m.var.all"),
                       QStringLiteral("m.var.all.v = KNVar LOCAL VAR INT v [0,0,0] 0,0,0=1"),
                       QStringLiteral("m.var.all.v.l = 0"),
                       QStringLiteral("m.var.LOCAL"),
                       QStringLiteral("m.var.LOCAL.int"),
                       QStringLiteral("m.var.LOCAL.int.v = -> m.var.all.v"),
                       QStringLiteral("m.func"),
                       QStringLiteral("m.func.all"),
                       QStringLiteral("m.func.all.p = KNFunc LOCAL PROC p"),
                       QStringLiteral("m.func.all.p.s = 1"),
                       QStringLiteral("m.func.all.p.e = 7"),
                       QStringLiteral("m.func.LOCAL"),
                       QStringLiteral("m.func.LOCAL.PROC"),
                       QStringLiteral("m.func.LOCAL.PROC.p = -> m.func.all.p"),
                       QStringLiteral("m.ins"),
                       QStringLiteral("m.ins.all = ?QVariantList"),
                       QStringLiteral("m.ins.all.a = KNIns INS_GROUP_NETWORK SocketCreate "
                                      "SocketCreate(\"h\",5,\"a\")"),
                       QStringLiteral("m.ins.all.a.b = KNIns INS_GROUP_NETWORK SocketCreate "
                                      "SocketCreate(\"h\",1,\"a.b\")"),
                       QStringLiteral("m.ins.all.a.l = 6"),
                       QStringLiteral("m.ins.all.#0 = KNIns INS_GROUP_NETWORK SocketCreate "
                                      "SocketCreate(\"h\",2,\"#0\")"),
                       QStringLiteral("m.ins.all.#0.l = 3"),
                       QStringLiteral("m.ins.all.??? = KNIns INS_GROUP_NETWORK SocketCreate "
                                      "SocketCreate(\"h\",3,\"\")"),
                       QStringLiteral("m.ins.all.???.l = 4"),
                       QStringLiteral("m.ins.all.plain = KNIns INS_GROUP_NETWORK SocketCreate "
                                      "SocketCreate(\"h\",4,\"plain\")"),
                       QStringLiteral("m.ins.all.plain.l = 5"),
                       QStringLiteral("m.ins.SocketCreate = ?QVariantList"),
                       QStringLiteral("m.ins.SocketCreate.a = -> m.ins.all.a"),
                       QStringLiteral("m.ins.SocketCreate.a.b = -> "),
                       QStringLiteral("m.ins.SocketCreate.#0 = -> m.ins.all.#0"),
                       QStringLiteral("m.ins.SocketCreate.??? = -> m.ins.all.???"),
                       QStringLiteral("m.ins.SocketCreate.plain = -> m.ins.all.plain"),
                   }));
}

// Builds a QCoreApplication without a GUI, which gives the event loop that the queued calls and
// the worker thread need.
QTEST_GUILESS_MAIN(TestKNAnalyser)
#include "tst_knanalyser.moc"
