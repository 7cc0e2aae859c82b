/*
 * Checks the fixed texts of the language key constants and the dotted IPv4 pattern `PATTERN_IPV4`.
 * Each key constant must equal its literal word. The pattern must equal an exact string, compile
 * in both `QRegularExpression` and `QRegExp`, and have one capture group. With the whole input
 * matched it must accept and refuse the same inputs in both engines. Searched without anchors, it
 * still finds an address inside a longer text.
 */
#include "language/keyconstants.h"

#include <QRegExp>
#include <QRegularExpression>
#include <QtTest>

class TestKeyConstants : public QObject
{
    Q_OBJECT

private slots:
    void wordsHaveTheirFixedTexts_data();
    void wordsHaveTheirFixedTexts();
    void ipv4PatternIsTheUnanchoredDottedAddress();
    void ipv4WholeMatch_data();
    void ipv4WholeMatch();
    void searchFindsAnAddressInsideALargerNumber();
};

void TestKeyConstants::wordsHaveTheirFixedTexts_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("text");
    // Each row pairs a constant with the literal it must equal, so renaming a constant's text
    // fails exactly that row.
    QTest::newRow("conf") << KEY_CONF << "conf";
    QTest::newRow("double_ninf") << KEY_DOUBLE_NINF << "double_ninf";
    QTest::newRow("double_pinf") << KEY_DOUBLE_PINF << "double_pinf";
    QTest::newRow("ej") << KEY_EJ << "ej";
    QTest::newRow("hex") << KEY_HEX << "hex";
    QTest::newRow("ip") << KEY_IP << "ip";
    QTest::newRow("joint") << KEY_JOINT << "joint";
    QTest::newRow("name") << KEY_NAME << "name";
    QTest::newRow("offs") << KEY_OFFS << "offs";
    QTest::newRow("ori") << KEY_ORI << "ori";
    QTest::newRow("pos") << KEY_POS << "pos";
    QTest::newRow("reltool") << KEY_RELTOOL << "reltool";
    QTest::newRow("xyz") << KEY_XYZ << "xyz";
}

void TestKeyConstants::wordsHaveTheirFixedTexts()
{
    QFETCH(QString, constant);
    QFETCH(QString, text);
    QCOMPARE(constant, text);
}

void TestKeyConstants::ipv4PatternIsTheUnanchoredDottedAddress()
{
    const QString expected = QStringLiteral(
        R"(((?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|[01]?\d?\d)))");
    QCOMPARE(PATTERN_IPV4, expected);
    // The outer parentheses are the only capturing group, since every inner group is `(?:...)`,
    // hence a capture count of 1.
    QCOMPARE(PATTERN_IPV4.size(), 73);
    const QRegularExpression pcre(PATTERN_IPV4);
    QVERIFY(pcre.isValid());
    QCOMPARE(pcre.captureCount(), 1);
    QVERIFY(QRegExp(PATTERN_IPV4, Qt::CaseSensitive, QRegExp::RegExp).isValid());
}

void TestKeyConstants::ipv4WholeMatch_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all ones") << "255.255.255.255" << true;
    QTest::newRow("all zeros") << "0.0.0.0" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    // `[01]?\d?\d` lets an octet have up to three digits led by 0 or 1: "010" is 0, 1, 0 and "099"
    // is 0, 9, 9.
    QTest::newRow("leading zeros") << "010.001.000.099" << true;
    // For "256", `25[0-5]` fails on 6 and `2[0-4]\d` fails on 5. `[01]?\d?\d` takes only "25" and
    // then finds no dot, so the whole match fails.
    QTest::newRow("256 first") << "256.1.1.1" << false;
    QTest::newRow("256 last") << "1.1.1.256" << false;
    QTest::newRow("three parts") << "1.1.1" << false;
    QTest::newRow("five parts") << "1.1.1.1.1" << false;
    QTest::newRow("trailing blank") << "1.1.1.1 " << false;
    QTest::newRow("empty") << "" << false;
}

// The editors match the whole input: with either engine a larger text is refused.
void TestKeyConstants::ipv4WholeMatch()
{
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    // `anchoredPattern` wraps the pattern so it must span the whole subject, the same rule
    // `QRegExp::exactMatch` applies.
    const QRegularExpression pcre(QRegularExpression::anchoredPattern(PATTERN_IPV4));
    QCOMPARE(pcre.match(input).hasMatch(), accepted);
    QRegExp traditional(PATTERN_IPV4, Qt::CaseSensitive, QRegExp::RegExp);
    QCOMPARE(traditional.exactMatch(input), accepted);
}

void TestKeyConstants::searchFindsAnAddressInsideALargerNumber()
{
    const QRegularExpressionMatch match = QRegularExpression(PATTERN_IPV4).match("256.1.1.1");
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), QStringLiteral("56.1.1.1"));
    QCOMPARE(match.capturedStart(), 1);
}

QTEST_APPLESS_MAIN(TestKeyConstants)
#include "tst_keyconstants.moc"
