// The checks that everything the controller and the network send passes before use.

#include <mestra/controllerinput.h>

#include <QJsonArray>
#include <QtTest>

using namespace mestra;

class TestControllerInput : public QObject
{
    Q_OBJECT

private slots:
    void valuesConformToTheirSample_data();
    void valuesConformToTheirSample();
    void onlyConformingMembersAreKept();
    void addressesAreParsedNotTrusted_data();
    void addressesAreParsedNotTrusted();
    void welcomeKeepsOnlyFieldsOfTheRightType();
    void requestIdsAreWholeNumbers_data();
    void requestIdsAreWholeNumbers();
};

// Each row pairs a value with a sample, and the expected results set out the rules. The JSON type
// must match. A null sample accepts anything, but a null value does not pass as a number. A list
// may be any length if every element matches the type of the sample's elements, and an empty list
// sample accepts any list. Objects compare only the members both sides have, so missing or extra
// members are allowed. An empty object sample accepts any object.
void TestControllerInput::valuesConformToTheirSample_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QJsonValue>("sample");
    QTest::addColumn<bool>("conforms");
    QTest::newRow("number") << QJsonValue(3.5) << QJsonValue(0) << true;
    QTest::newRow("text for number") << QJsonValue("3") << QJsonValue(0) << false;
    QTest::newRow("bool for text") << QJsonValue(true) << QJsonValue("") << false;
    QTest::newRow("null sample takes anything") << QJsonValue(QJsonArray{1}) << QJsonValue()
                                                << true;
    QTest::newRow("null for number") << QJsonValue() << QJsonValue(0) << false;
    QTest::newRow("longer list of numbers")
        << QJsonValue(QJsonArray{1, 2, 3, 4, 5, 6, 7}) << QJsonValue(QJsonArray{0.0, 0.0})
        << true;
    QTest::newRow("list element of another type") << QJsonValue(QJsonArray{1, "x"})
                                                  << QJsonValue(QJsonArray{0.0}) << false;
    QTest::newRow("empty list sample takes any list") << QJsonValue(QJsonArray{"a", 1})
                                                      << QJsonValue(QJsonArray()) << true;
    QTest::newRow("nested member of another type")
        << QJsonValue(QJsonObject{{"pos", QJsonObject{{"x", "1"}}}})
        << QJsonValue(QJsonObject{{"pos", QJsonObject{{"x", 0}, {"y", 0}}}}) << false;
    QTest::newRow("nested members missing or extra")
        << QJsonValue(QJsonObject{{"pos", QJsonObject{{"x", 1}, {"w", true}}}})
        << QJsonValue(QJsonObject{{"pos", QJsonObject{{"x", 0}, {"y", 0}}}}) << true;
    QTest::newRow("empty object sample takes a map")
        << QJsonValue(QJsonObject{{"DI1", true}}) << QJsonValue(QJsonObject()) << true;
}

void TestControllerInput::valuesConformToTheirSample()
{
    QFETCH(QJsonValue, value);
    QFETCH(QJsonValue, sample);
    QFETCH(bool, conforms);
    QCOMPARE(conformsTo(value, sample), conforms);
}

void TestControllerInput::onlyConformingMembersAreKept()
{
    QStringList dropped;
    // The sample gives "user_level" as a number, so the text "3" is dropped and named in the list.
    // "name" matches and is kept. "extra" has no sample and is kept as given.
    const QJsonObject kept = conformingMembers(
        {{"user_level", "3"}, {"name", "x"}, {"extra", 1}},
        {{"user_level", 3}, {"name", ""}}, &dropped);
    QCOMPARE(kept, (QJsonObject{{"name", "x"}, {"extra", 1}}));
    QCOMPARE(dropped, QStringList{"user_level"});
}

void TestControllerInput::addressesAreParsedNotTrusted_data()
{
    // The rows expect surrounding spaces to be trimmed and an IPv4-mapped IPv6 address to come
    // back as plain IPv4. Anything that is not a literal address, such as markup, a host name or a
    // JSON number, yields empty text.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("ipv4") << QJsonValue(" 127.0.0.1 ") << "127.0.0.1";
    QTest::newRow("ipv6") << QJsonValue("::1") << "::1";
    QTest::newRow("mapped ipv4") << QJsonValue("::ffff:127.0.0.2") << "127.0.0.2";
    QTest::newRow("markup") << QJsonValue("<b>127.0.0.1</b>") << "";
    QTest::newRow("host name") << QJsonValue("robot.local") << "";
    QTest::newRow("number") << QJsonValue(2130706433) << "";
}

void TestControllerInput::addressesAreParsedNotTrusted()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(addressText(value), text);
}

void TestControllerInput::welcomeKeepsOnlyFieldsOfTheRightType()
{
    // The expected result drops "t". The slash in "id" becomes an underscore. The text "7" for
    // "version" becomes the number 0. "state" keeps only the text fields "operate" and
    // "robot_state", so "power" given as a number and the unknown "other" both go.
    const QJsonObject welcome = checkedWelcome(
        {{"t", "welcome"}, {"id", "a/b"}, {"version", "7"},
         {"state", QJsonObject{{"operate", "auto"}, {"power", 1}, {"robot_state", "idle"},
                               {"other", "x"}}}});
    QCOMPARE(welcome, (QJsonObject{{"id", "a_b"}, {"version", 0.0},
                                   {"state", QJsonObject{{"operate", "auto"},
                                                         {"robot_state", "idle"}}}}));
}

void TestControllerInput::requestIdsAreWholeNumbers_data()
{
    // Only a JSON number without a fraction counts. 1e300 has no fraction yet is rejected, so the
    // check also limits the size. Text that reads as a number is refused.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("whole");
    QTest::newRow("whole") << QJsonValue(42) << true;
    QTest::newRow("fraction") << QJsonValue(4.5) << false;
    QTest::newRow("text") << QJsonValue("42") << false;
    QTest::newRow("huge") << QJsonValue(1e300) << false;
}

void TestControllerInput::requestIdsAreWholeNumbers()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, whole);
    QCOMPARE(isWholeNumber(value), whole);
}

QTEST_GUILESS_MAIN(TestControllerInput)
#include "tst_controllerinput.moc"
