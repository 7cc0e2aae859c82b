/*
 * Checks KNVar, the record of one declared variable: its element keys, how elements are stored and
 * read, and the text forms of its dimensions and initial value. Elements are kept under
 * elementKey(i, j, k), with indices counted from 1 in each present dimension. An element that was
 * never stored reads as the grammar's default literal for the type, or as an empty string when no
 * grammar is given. The overloads without a grammar argument use KNGrammar::shared(), which starts
 * empty and is cleared when the grammar registered there is destroyed.
 */
#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knvar.h"

#include <QSet>
#include <QtTest>

#include <memory>

using Dims = QList<int>;

class TestKNVar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elementKeysAreDistinctUpTo999PerDimension();
    void elementsAreReplacedUnderTheirIndices();
    void missingElementsTakeTheDefaultLiteral();
    void dimensionText_data();
    void dimensionText();
    void valueText_data();
    void valueText();
    void typesWithoutLiteralHaveNoValueText_data();
    void typesWithoutLiteralHaveNoValueText();
    void grammarLessFormsUseTheSharedGrammar();

private:
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestKNVar::initTestCase()
{
    // Only INT and BOOL get defaults, so element() and valueText fall back to "0" and "false"
    // here.
    m_grammar = std::make_unique<KNGrammar>();
    m_grammar->dataTypeDefaults.insert(KNDefines::INT, QStringLiteral("0"));
    m_grammar->dataTypeDefaults.insert(KNDefines::BOOL, QStringLiteral("false"));
}

// The index triples that a key of the form d1*100+d2*10+d3 mixes up, every triple of indices
// near the decimal steps, and a full 1000 x 1000 plane get keys of their own.
void TestKNVar::elementKeysAreDistinctUpTo999PerDimension()
{
    // Worked numbers for that form: (1,10,0) and (2,0,0) both give 200, (0,1,10) and (0,2,0) both
    // give 20, and (1,0,100) also gives 200.
    QVERIFY(KNVar::elementKey(1, 10, 0) != KNVar::elementKey(2, 0, 0));
    QVERIFY(KNVar::elementKey(0, 1, 10) != KNVar::elementKey(0, 2, 0));
    QVERIFY(KNVar::elementKey(1, 0, 100) != KNVar::elementKey(2, 0, 0));
    // Keys must also order by the first index past 999: a key with i = 5000 must exceed every key
    // with i = 4999.
    QVERIFY(KNVar::elementKey(5000, 0, 0) > KNVar::elementKey(4999, 999, 999));

    const QList<int> steps = {0, 1, 2, 9, 10, 11, 99, 100, 101, 998, 999};
    QSet<qint64> keys;
    for (int i : steps) {
        for (int j : steps) {
            for (int k : steps)
                keys.insert(KNVar::elementKey(i, j, k));
        }
    }
    // 11 values per index give 1331 triples, and each must get a key of its own.
    QCOMPARE(keys.size(), steps.size() * steps.size() * steps.size());

    keys.clear();
    // Reserving space avoids rehashing while a million keys go in.
    keys.reserve(1000 * 1000);
    for (int j = 0; j <= 999; ++j) {
        for (int k = 0; k <= 999; ++k)
            keys.insert(KNVar::elementKey(1, j, k));
    }
    QCOMPARE(keys.size(), 1000 * 1000);
}

void TestKNVar::elementsAreReplacedUnderTheirIndices()
{
    KNVar var;
    var.type = KNDefines::INT;
    var.setDimensions(20, 20, 0);
    var.setElement(QStringLiteral("1"), 1, 10, 0);
    var.setElement(QStringLiteral("2"), 2, 0, 0);
    // Setting 1,10,0 again replaces its text instead of adding a third entry.
    var.setElement(QStringLiteral("3"), 1, 10, 0);
    QCOMPARE(var.elements.size(), 2);
    QCOMPARE(var.element(1, 10, 0, m_grammar.get()), QStringLiteral("3"));
    QCOMPARE(var.element(2, 0, 0, m_grammar.get()), QStringLiteral("2"));
    // Shrinking the dimensions replaces all three sizes; the stored elements are not checked
    // afterwards.
    var.setDimensions(4, 0, 0);
    QCOMPARE(var.dims, Dims({4, 0, 0}));
}

void TestKNVar::missingElementsTakeTheDefaultLiteral()
{
    KNVar var;
    var.type = KNDefines::BOOL;
    // For an element that was never stored, the grammar's BOOL default is returned; with no
    // grammar, an empty string.
    QCOMPARE(var.element(1, 2, 3, m_grammar.get()), QStringLiteral("false"));
    QCOMPARE(var.element(1, 2, 3, nullptr), QString());
    var.setElement(QStringLiteral("true"), 1, 2, 3);
    // A stored element is read without any grammar.
    QCOMPARE(var.element(1, 2, 3, nullptr), QStringLiteral("true"));
}

void TestKNVar::dimensionText_data()
{
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << Dims{0, 0, 0} << "";
    QTest::newRow("one") << Dims{5, 0, 0} << "[5]";
    QTest::newRow("two") << Dims{3, 4, 0} << "[3][4]";
    QTest::newRow("three") << Dims{2, 3, 999} << "[2][3][999]";
    QTest::newRow("stops at the first absent") << Dims{2, 0, 5} << "[2]";
    // Counting stops at the first size that is zero or less, so {-1, 2, 0} gives no brackets even
    // though 2 follows.
    QTest::newRow("negative counts as absent") << Dims{-1, 2, 0} << "";
}

void TestKNVar::dimensionText()
{
    QFETCH(Dims, dims);
    QFETCH(QString, text);
    KNVar var;
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    QCOMPARE(var.dimensionText(), text);
}

void TestKNVar::valueText_data()
{
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<QStringList>("stored"); // "i,j,k=text"
    QTest::addColumn<QString>("text");
    QTest::newRow("single default") << Dims{0, 0, 0} << QStringList() << "0";
    QTest::newRow("single stored") << Dims{0, 0, 0} << QStringList{"0,0,0=7"} << "7";
    // Indices are 1-based: the element stored at 2 fills the middle of the three places, and the
    // rest take INT's default "0".
    QTest::newRow("row") << Dims{3, 0, 0} << QStringList{"2,0,0=5"} << "{0,5,0}";
    QTest::newRow("matrix of defaults") << Dims{2, 3, 0} << QStringList()
                                        << "{{0,0,0},{0,0,0}}";
    // Inner braces follow the last index: 1,1,2 is the second value in the first row of the first
    // plane, and 2,2,1 is the first value in the second row of the second plane.
    QTest::newRow("cube") << Dims{2, 2, 2} << QStringList{"1,1,2=1", "2,2,1=2"}
                          << "{{{0,1},{0,0}},{{0,0},{2,0}}}";
    // 1,10,0 must land in the tenth column of row one, and 2,0,0, which lies outside this
    // two-dimensional shape, must not show anywhere.
    QTest::newRow("tenth column") << Dims{2, 10, 0} << QStringList{"1,10,0=9", "2,0,0=8"}
                                  << "{{0,0,0,0,0,0,0,0,0,9},{0,0,0,0,0,0,0,0,0,0}}";
}

void TestKNVar::valueText()
{
    QFETCH(Dims, dims);
    QFETCH(QStringList, stored);
    QFETCH(QString, text);
    KNVar var;
    var.type = KNDefines::INT;
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    for (const QString &entry : stored) {
        const QStringList parts = entry.split(QLatin1Char('='));
        const QStringList indices = parts.first().split(QLatin1Char(','));
        var.setElement(parts.last(), indices.at(0).toInt(), indices.at(1).toInt(),
                       indices.at(2).toInt());
    }
    QCOMPARE(var.valueText(m_grammar.get()), text);
}

void TestKNVar::typesWithoutLiteralHaveNoValueText_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("triggdata") << int(KNDefines::TRIGGDATA);
    QTest::newRow("clock") << int(KNDefines::CLOCK);
    QTest::newRow("intnum") << int(KNDefines::INTNUM);
    QTest::newRow("syncident") << int(KNDefines::SYNCIDENT);
    QTest::newRow("none") << int(KNDefines::NONE);
}

void TestKNVar::typesWithoutLiteralHaveNoValueText()
{
    QFETCH(int, type);
    KNVar var;
    var.type = type;
    // Even with an element stored, single or in a row, these types give no value text.
    var.setElement(QStringLiteral("5"), 0, 0, 0);
    QCOMPARE(var.valueText(m_grammar.get()), QString());
    var.setDimensions(2, 0, 0);
    var.setElement(QStringLiteral("5"), 1, 0, 0);
    QCOMPARE(var.valueText(m_grammar.get()), QString());
}

void TestKNVar::grammarLessFormsUseTheSharedGrammar()
{
    KNVar var;
    var.type = KNDefines::INT;
    var.setDimensions(2, 0, 0);
    // Relies on no earlier slot having registered a shared grammar.
    QCOMPARE(KNGrammar::shared(), nullptr);
    QCOMPARE(var.valueText(), QString());
    QCOMPARE(var.element(1, 0, 0), QString());

    KNGrammar::setShared(m_grammar.get());
    QCOMPARE(var.valueText(), QStringLiteral("{0,0}"));
    QCOMPARE(var.element(1, 0, 0), QStringLiteral("0"));

    // A grammar that goes away takes itself out of the shared place.
    {
        KNGrammar other;
        KNGrammar::setShared(&other);
    }
    // The shared place stays empty; the earlier registration of m_grammar is not restored.
    QCOMPARE(KNGrammar::shared(), nullptr);
}

QTEST_APPLESS_MAIN(TestKNVar)
#include "tst_knvar.moc"
