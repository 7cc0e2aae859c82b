/*
 * Tests how `KNGrammar::loadKeywords` turns a keyword file into `keywords` and `typeKeywords`.
 * Words before the first ';' go to `keywords`, words after the last go to `typeKeywords`, and with
 * no ';' both lists get every word. Blank, comma, tab and line feed split words, carriage returns
 * are dropped, and separators that meet give empty entries. One grammar is loaded from the
 * embedded resource in `initTestCase` and shared as the reference by the tests that read the
 * shipped lists. The remaining tests build their own grammars from files written to a temporary
 * directory.
 */
#include "language/kngrammar.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Splits on line feed only, so each piece keeps its carriage return. 29 CRLF-ended lines give 30
// pieces, the last one empty.
QList<QByteArray> fileLines(const QByteArray &data)
{
    return data.split('\n');
}

// Index of the entry that follows the n-th occurrence of word (n from 1).
int after(const QStringList &list, const QString &word, int n = 1)
{
    // Starting at -1 makes the first search begin at index 0. For {x, y, x} and n = 2, `at` goes
    // -1, 0, 2, and 3 is returned.
    int at = -1;
    for (int i = 0; i < n; ++i)
        at = list.indexOf(word, at + 1);
    return at < 0 ? -1 : at + 1;
}

} // namespace

class TestKeywordLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void embeddedFileIsByteExact();
    void embeddedFileLines();
    void shippedLists();
    void emptyEntriesWhereSeparatorsMeet();
    void duplicatesAndCaseVariantsStay();
    void newGrammarHasNoKeywords();
    void missingFileChangesNothing();
    void loading_data();
    void loading();

private:
    // Filled once in `initTestCase` from the embedded file and only read afterwards, so tests may
    // run in any order.
    std::unique_ptr<KNGrammar> m_grammar;
    // Holds the absent and written keyword files; the directory is removed with the test object.
    QTemporaryDir m_dir;
};

void TestKeywordLists::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_grammar = std::make_unique<KNGrammar>();
    m_grammar->loadKeywords(KNGrammar::keywordFile());
}

void TestKeywordLists::embeddedFileIsByteExact()
{
    QCOMPARE(KNGrammar::keywordFile(), QStringLiteral(":/plova/res/keywords.txt"));
    QFile file(KNGrammar::keywordFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Size and SHA-256 pin the resource byte for byte. Any edit to it fails here first, and the
    // counts in the later tests must be rechecked with it.
    QCOMPARE(data.size(), 3164);
    QCOMPARE(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(),
             QByteArray("3918593091a6b72a23cf7da4dd90cd19a14fa85cdfae8b475d7bcbeab2230f7c"));
}

// 29 lines, each ending in carriage return and line feed; lines 24, 28 and 29 empty; the
// one tab ends line 25; the blanks at the line ends make the empty entries.
void TestKeywordLists::embeddedFileLines()
{
    QFile file(KNGrammar::keywordFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QCOMPARE(data.count('\n'), 29);
    QCOMPARE(data.count('\r'), 29);
    QCOMPARE(data.count("\r\n"), 29);
    QVERIFY(data.endsWith("\r\n\r\n\r\n"));
    QCOMPARE(data.count('\t'), 1);
    // The single ';' is what splits the file into the two lists.
    QCOMPARE(data.count(';'), 1);
    const QList<QByteArray> lines = fileLines(data);
    QCOMPARE(lines.size(), 30);
    QVERIFY(lines.last().isEmpty());
    // Line numbers count from 1, and an empty line is left as just "\r" after the split.
    for (int n : {24, 28, 29})
        QCOMPARE(lines.at(n - 1), QByteArray("\r"));
    QVERIFY(lines.at(24).endsWith("ZYX\t\r"));
    QCOMPARE(lines.at(22), QByteArray("ENDMODULE MODULE MainModule moveabsj MoveL PROC var VAR "
                                      "Var;\r"));
    QList<int> leading, trailing;
    // Records 1-based numbers of lines with a leading or trailing blank; each such blank meets
    // another separator and makes an empty entry.
    for (int i = 0; i < 29; ++i) {
        if (lines.at(i).startsWith(' '))
            leading.append(i + 1);
        if (lines.at(i).endsWith(" \r"))
            trailing.append(i + 1);
    }
    QCOMPARE(leading, QList<int>({7, 8, 10}));
    QCOMPARE(trailing, QList<int>({1, 3, 7, 11, 15, 19}));
    QCOMPARE(lines.at(0), QByteArray("asm auto break case catch class const_cast const global "
                                     "var pers local continue default delete do di go gi "
                                     "dynamic_cast else enum explicit extern false for friend "
                                     "goto if inline mutable \r"));
}

void TestKeywordLists::shippedLists()
{
    const QStringList &words = m_grammar->keywords;
    const QStringList &types = m_grammar->typeKeywords;
    QCOMPARE(words.size(), 297);
    QCOMPARE(types.size(), 126);
    QCOMPARE(words.count(QString()), 9);
    QCOMPARE(types.count(QString()), 6);
    QCOMPARE(words.first(), QStringLiteral("asm"));
    QCOMPARE(words.last(), QStringLiteral("Var"));
    QCOMPARE(types.at(2), QStringLiteral("bool"));
    QCOMPARE(types.at(types.size() - 4), QStringLiteral("FC_ROT_Z"));
    for (const QStringList *list : {&words, &types}) {
        for (const QString &word : *list) {
            // No entry may keep a blank, comma, tab, line break or ';', which shows every one of
            // them was split on or dropped.
            QVERIFY2(!word.contains(QRegularExpression(QStringLiteral("[ ,\t\r\n;]"))),
                     qPrintable(word));
        }
    }
    // The file's own spellings stay, "FCSupvPosCyliner" included.
    QVERIFY(words.contains(QStringLiteral("FCSupvPosCyliner")));
    QVERIFY(words.contains(QStringLiteral("DO_ALL")));
    QVERIFY(types.contains(QStringLiteral("FC_LINE_X")));
    // "bool" appears only after the ';', so it is a type keyword alone.
    QVERIFY(!words.contains(QStringLiteral("bool")));
}

void TestKeywordLists::emptyEntriesWhereSeparatorsMeet()
{
    const QStringList &words = m_grammar->keywords;
    QList<int> empties;
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).isEmpty())
            empties.append(i);
    }
    // "ENDPROC" is followed by two empty entries in a row, hence `endproc` and `endproc + 1`.
    const int endproc = after(words, QStringLiteral("ENDPROC"));
    QCOMPARE(empties, QList<int>({after(words, QStringLiteral("mutable")),
                                  after(words, QStringLiteral("signed")),
                                  after(words, QStringLiteral("CloseRefAO")), endproc,
                                  endproc + 1, after(words, QStringLiteral("routine")),
                                  after(words, QStringLiteral("SocketSendString")),
                                  after(words, QStringLiteral("ActUnit")),
                                  after(words, QStringLiteral("FCSetSDPara"))}));

    const QStringList &types = m_grammar->typeKeywords;
    empties.clear();
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).isEmpty())
            empties.append(i);
    }
    const int end = types.size();
    QCOMPARE(empties, QList<int>({0, 1, after(types, QStringLiteral("ZYX")), end - 3, end - 2,
                                  end - 1}));
}

void TestKeywordLists::duplicatesAndCaseVariantsStay()
{
    const QStringList &words = m_grammar->keywords;
    // Loading neither removes duplicates nor folds case, so each spelling is counted as it
    // appears.
    QCOMPARE(words.count(QStringLiteral("MoveL")), 2);
    QCOMPARE(words.count(QStringLiteral("moveabsj")), 2);
    QCOMPARE(words.count(QStringLiteral("movel")), 1);
    QCOMPARE(words.count(QStringLiteral("MOVEL")), 1);
    const QStringList &types = m_grammar->typeKeywords;
    for (const char *word : {"int", "double", "bool", "z"})
        QCOMPARE(types.count(QLatin1String(word)), 2);
}

void TestKeywordLists::newGrammarHasNoKeywords()
{
    // Construction alone loads nothing; keywords appear only through `loadKeywords`.
    const KNGrammar grammar;
    QVERIFY(grammar.keywords.isEmpty());
    QVERIFY(grammar.typeKeywords.isEmpty());
}

void TestKeywordLists::missingFileChangesNothing()
{
    KNGrammar grammar;
    grammar.loadKeywords(m_dir.filePath(QStringLiteral("absent.txt")));
    QVERIFY(grammar.keywords.isEmpty());
    QVERIFY(grammar.typeKeywords.isEmpty());
    // A missing file after a successful load leaves the loaded lists as they were instead of
    // clearing them.
    grammar.loadKeywords(KNGrammar::keywordFile());
    grammar.loadKeywords(QStringLiteral(":/plova/res/absent.txt"));
    QCOMPARE(grammar.keywords, m_grammar->keywords);
    QCOMPARE(grammar.typeKeywords, m_grammar->typeKeywords);
}

void TestKeywordLists::loading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("no separator: every word in both")
        << QByteArray("a b") << QStringList{"a", "b"} << QStringList{"a", "b"};
    // Splitting empty text yields one empty piece, so each list holds one empty string.
    QTest::newRow("empty file") << QByteArray() << QStringList{""} << QStringList{""};
    QTest::newRow("words between two separators are left out")
        << QByteArray("a;b;c") << QStringList{"a"} << QStringList{"c"};
    QTest::newRow("line ends with carriage return")
        << QByteArray("a\r\nb;c\r\n") << QStringList{"a", "b"} << QStringList{"c", ""};
    QTest::newRow("line ends without carriage return")
        << QByteArray("a\nb;c\n") << QStringList{"a", "b"} << QStringList{"c", ""};
    // The lone carriage return is removed before splitting, joining "a" and "b" into one word.
    QTest::newRow("a lone carriage return is dropped")
        << QByteArray("a\rb;c\r") << QStringList{"ab"} << QStringList{"c"};
    QTest::newRow("comma and tab separate")
        << QByteArray("a,b\tc;d,e") << QStringList{"a", "b", "c"} << QStringList{"d", "e"};
    QTest::newRow("blanks at the ends give empty entries")
        << QByteArray(" a ;b ") << QStringList{"", "a", ""} << QStringList{"b", ""};
    QTest::newRow("two blanks give an empty entry")
        << QByteArray("a  b;") << QStringList{"a", "", "b"} << QStringList{""};
    // Bytes are decoded as UTF-8, and an invalid byte becomes U+FFFD instead of ending the word.
    QTest::newRow("invalid bytes become replacement characters")
        << QByteArray("a\xff" "b;c") << QStringList{QStringLiteral("a\ufffdb")}
        << QStringList{"c"};
    QTest::newRow("utf-8 words") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e;\xe4\xb8\xad")
                                 << QStringList{QStringLiteral("Gr\u00f6\u00dfe")}
                                 << QStringList{QStringLiteral("\u4e2d")};
}

void TestKeywordLists::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, words);
    QFETCH(QStringList, types);
    const QString path = m_dir.filePath(QStringLiteral("keywords.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Checks the full length was written, so a short write cannot pass as different file content.
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();
    KNGrammar grammar;
    // Seeding "earlier" makes each row show that a successful load replaces the list instead of
    // appending to it.
    grammar.keywords = QStringList{"earlier"};
    grammar.loadKeywords(path);
    QCOMPARE(grammar.keywords, words);
    QCOMPARE(grammar.typeKeywords, types);
}

QTEST_APPLESS_MAIN(TestKeywordLists)
#include "tst_keywordlists.moc"
