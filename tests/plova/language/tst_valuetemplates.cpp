/*
 * Tests the field language of KNGrammar. Templates hold fields between dollar signs, and a
 * statement is composed by filling each field from a hash keyed by the field's full text. A
 * statement is read back into such a hash through a regular-expression pattern that has one
 * capture group per field. initTestCase puts a fixed set of templates and patterns into the one
 * shared grammar object, and the later tests read and fill those entries. A failing compose, build
 * or parse call must leave its output argument unchanged, so each test pre-fills that argument and
 * checks it afterwards. Values and variable declarations that hold control characters are refused
 * with an error naming the field.
 */
#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knvar.h"

#include <QtTest>

#include <memory>

using Values = QHash<QString, QString>;

namespace {

// The atoms that the statement patterns below are filled with.
const QString NumberAtom =
    QStringLiteral(R"re(\s*(?:(?:[-\+]?\d+(?:\.\d*)?|\.\d+)(?:[eE][-\+]?\d+)?)\s*)re");
// NumberAtom above takes an optional sign, then digits with an optional fraction or a bare
// fraction, then an optional exponent, so " -1.5e3 " matches. IntegerAtom takes only an optional
// minus and digits, so "+5" and "5.0" do not match it. Both take blanks on either side into the
// match.
const QString IntegerAtom = QStringLiteral(R"re(\s*(?:-?\d+)\s*)re");

// Each field text below is the exact text between a template's dollar signs, and that whole text,
// case for case, is the key of its value. The rows "label alone is no key" and "kind in other case
// is no key" show that "index:" or a changed case of the kind does not find the value.
const QString MemIn = QStringLiteral("index:#spn#0,255#true");
const QString High = QStringLiteral("\\High#chb#true");
const QString Length = QStringLiteral("length(0.001s-2000s):#dspn#0.001,2000#0");
const QString DigitalOut = QStringLiteral("DO:#cmb#IO_NORMAL_DO#true");
const QString Byte = QStringLiteral("Byte:#ce#BYTE,p_INT");
const QString Socket = QStringLiteral("Socket:#cmb#SOCKET");
const QString Text = QStringLiteral("String:#edt");
const QString Target = QStringLiteral("Target point:#robtarget##false");
const QString Speed = QStringLiteral("Speed:#cmb#SPEED,true#false");
const QString Zone = QStringLiteral("Zone:#cmb#ZONE,true#false");
const QString Tool = QStringLiteral("Tool:#cmb#TOOL#false");
const QString Wobj = QStringLiteral("Wobj:#cmb#WOBJ#false");

} // namespace

class TestValueTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compose_data();
    void compose();
    void parseFields_data();
    void parseFields();
    void statementsRoundTrip_data();
    void statementsRoundTrip();
    void pointOffsetsRoundTrip();
    void lastCaptureIsTheCapturesLast_data();
    void lastCaptureIsTheCapturesLast();
    void templateFieldsFollowTheTemplate();
    void instructionWithoutTemplateComposesToNothing();
    void composeRefusesControlCharacters_data();
    void composeRefusesControlCharacters();
    void otherCharactersAreWritten();
    void composeVarRefusesControlCharacters_data();
    void composeVarRefusesControlCharacters();
    void composeVarWritesCleanDeclarations();

private:
    void addFixture(int type, const QString &templateText, const QString &patternText);

    // Created once in initTestCase and shared by every test, so the fixtures added there are seen
    // by all later tests.
    std::unique_ptr<KNGrammar> m_grammar;
};

// Statement templates and patterns of a few instructions, one per kind of field, so that
// these tests depend only on the field language and not on the instruction tables.
void TestValueTemplates::addFixture(int type, const QString &templateText,
                                    const QString &patternText)
{
    // Both keys come from KNGrammar's own key helpers, so buildInstruction, parseInstruction and
    // templateFields find the fixture under the instruction's type.
    m_grammar->templates.insert(KNGrammar::instructionTemplateKey(type), templateText);
    m_grammar->patterns.insert(KNGrammar::instructionCaptureKey(type), patternText);
}

void TestValueTemplates::initTestCase()
{
    // Built here rather than in a constructor because QtTest runs initTestCase before any _data
    // function, and parseFields_data already reads patterns and templates from the grammar.
    m_grammar = std::make_unique<KNGrammar>();
    // The grammar's own sub-patterns are read before any fixture is added, so the fixture patterns
    // embed them as they stand.
    const QString name = m_grammar->pattern(QStringLiteral("p_name"));
    const QString offs = m_grammar->pattern(QStringLiteral("p_offs"));
    const QString relTool = m_grammar->pattern(QStringLiteral("p_reltool"));
    const QString captureName = m_grammar->pattern(QStringLiteral("c_name"));
    // One field and one capture group. The group holds the blanks of IntegerAtom, so " 7 " is read
    // with its blanks.
    addFixture(KNDefines::MemIn, QStringLiteral("MemIn($%1$)").arg(MemIn),
               QStringLiteral(R"re(^\s*MemIn\s*\((%1)\)\s*$)re").arg(IntegerAtom));
    // The High field sits right before the Length field with no separator. The optional group
    // (\\High,) therefore captures either the backslash word with its comma, or nothing. The
    // round-trip rows pass "\\High," or "" to match this.
    addFixture(KNDefines::PulseDO,
               QStringLiteral("PulseDO $%1$$%2$,$%3$").arg(High, Length, DigitalOut),
               QStringLiteral(R"re(^\s*PulseDO (\\High,)?(%1),(%2)\s*$)re")
                   .arg(NumberAtom, name));
    // The first group accepts either a name or an integer, so the same field reads a variable or a
    // constant. The quoted second part is filled with the name pattern.
    addFixture(KNDefines::SocketSendByte,
               QStringLiteral("SocketSendByte($%1$,\"$%2$\")").arg(Byte, Socket),
               QStringLiteral(R"re(^\s*SocketSendByte\s*\((%1|%2),\"(%1)\"\)\s*$)re")
                   .arg(name, IntegerAtom));
    addFixture(KNDefines::SocketSendString,
               QStringLiteral("SocketSendString(\"$%1$\",\"$%2$\")").arg(Text, Socket),
               QStringLiteral(R"re(^\s*SocketSendString\s*\(\"(%1)\",\"(%1)\"\)\s*$)re")
                   .arg(name));
    // The pattern writes only the first group itself, which accepts an offset, a relative-tool
    // expression or a plain name. The four later fields are read through the c_name inserts, and
    // the last of them is optional. The round trip of five values shows the group count matches
    // the five fields.
    addFixture(KNDefines::MoveJ,
               QStringLiteral("MoveJ $%1$,$%2$,$%3$,$%4$,$%5$")
                   .arg(Target, Speed, Zone, Tool, Wobj),
               QStringLiteral(R"re(^\s*MoveJ (%1|%2|%3),%4,%4,%4(?:,%4)?\s*$)re")
                   .arg(offs, relTool, name, captureName));
    // TriggIO's fields are plain words and it has an empty pattern. It is used to show that
    // templateFields lists fields in template order, including the adjacent
    // "$distance$$optional$".
    addFixture(KNDefines::TriggIO,
               QStringLiteral("TriggIO $triggdata$,$distance$$optional$,$io_signal$,$value$"),
               QString());
    // This is the point-offset template that pointOffsetsRoundTrip composes and parses under the
    // key "offs".
    m_grammar->templates.insert(QStringLiteral("s_offs"),
                                QStringLiteral("Offs($name$,$x$,$y$,$z$)"));
}

// When ok is false, out is never compared: compose must fail and leave its output as it was.
void TestValueTemplates::compose_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("out");

    const QString memIn = QStringLiteral("MemIn($%1$)").arg(MemIn);
    QTest::newRow("field filled") << memIn << Values{{MemIn, "5"}} << true << "MemIn(5)";
    QTest::newRow("label alone is no key") << memIn << Values{{"index:", "5"}} << false << "";
    QTest::newRow("kind in other case is no key")
        << memIn << Values{{"index:#SPN#0,255#true", "5"}} << false << "";
    // Every field of the template needs a value. One missing value fails the whole compose, even
    // though the other field could be filled.
    QTest::newRow("a field without value") << "$a$,$b$" << Values{{"a", "1"}} << false << "";
    QTest::newRow("keys that are no field are ignored")
        << "$a$" << Values{{"a", "1"}, {"b", "2"}} << true << "1";
    // "$distance$$optional$" is two fields back to back, not one field with an empty name. The
    // closing dollar of one field and the opening dollar of the next meet with nothing between
    // them.
    QTest::newRow("adjacent fields")
        << "TriggIO $t$,$distance$$optional$,$s$"
        << Values{{"t", "td"}, {"distance", "5"}, {"optional", "\\DOp"}, {"s", "do1"}} << true
        << "TriggIO td,5\\DOp,do1";
    QTest::newRow("a field twice") << "$x$+$x$" << Values{{"x", "1"}} << true << "1+1";
    QTest::newRow("empty value") << "($a$)" << Values{{"a", ""}} << true << "()";
    // Substitution is a single pass over the template. A value that looks like a field is written
    // as it is and is never scanned again.
    QTest::newRow("value holding dollars") << "$a$" << Values{{"a", "$b$"}} << true << "$b$";
    QTest::newRow("value holding another field stays as it is")
        << "$a$,$b$" << Values{{"a", "$b$"}, {"b", "2"}} << true << "$b$,2";
    // Keys compare case-sensitively, so "Q1#dspn" and "q1#dspn" are two separate fields.
    QTest::newRow("fields differing only in case")
        << "$Q1#dspn$,$q1#dspn$" << Values{{"Q1#dspn", "1"}, {"q1#dspn", "2"}} << true
        << "1,2";
    // A label may hold a line break, although values with line breaks are refused (see
    // composeRefusesControlCharacters).
    QTest::newRow("line break inside a label")
        << "StrMap($From map\nstring:#ce#STRING$)"
        << Values{{"From map\nstring:#ce#STRING", "s1"}} << true << "StrMap(s1)";
    QTest::newRow("fixed text") << "StopMove" << Values() << true << "StopMove";
    QTest::newRow("empty template") << "" << Values{{"a", "1"}} << true << "";
    // A dollar that opens no closed field makes the template malformed, so compose fails even with
    // nothing to fill.
    QTest::newRow("dollar outside any field") << "a$b" << Values() << false << "";
    // The trailing dollar is left unmatched after the last field, so the compose fails although
    // "$a$" has its value.
    QTest::newRow("dollar after the fields")
        << "$a$ costs 5$" << Values{{"a", "1"}} << false << "";
}

void TestValueTemplates::compose()
{
    QFETCH(QString, templateText);
    QFETCH(Values, values);
    QFETCH(bool, ok);
    QFETCH(QString, out);
    // The pre-filled text proves that a failed compose writes nothing to the result.
    QString result = QStringLiteral("untouched");
    QCOMPARE(m_grammar->compose(values, templateText, &result), ok);
    QCOMPARE(result, ok ? out : QStringLiteral("untouched"));
}

void TestValueTemplates::parseFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("patternText");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Values>("values");

    const QString memIn = QStringLiteral("MemIn($%1$)").arg(MemIn);
    // This pattern is read from the grammar by name, not from a fixture variable.
    const QString memInPattern = m_grammar->pattern(QStringLiteral("c_MemIn"));
    QTest::newRow("one field") << "MemIn(7)" << memInPattern << memIn << true
                               << Values{{MemIn, "7"}};
    // The match ignores case and accepts blanks around the statement. The captured value keeps the
    // blanks that the integer group takes in: "  memin( 7 )  " gives " 7 ".
    QTest::newRow("any case, trimmed") << "  memin( 7 )  " << memInPattern << memIn << true
                                       << Values{{MemIn, " 7 "}};
    QTest::newRow("pattern does not match")
        << "MemOn 7" << memInPattern << memIn << false << Values();
    // The number of capture groups must equal the number of fields. Two groups against one field
    // fail, and so do zero groups (next row).
    QTest::newRow("one group more than fields")
        << "MemIn(7)" << R"re(^MemIn\((\d)()\)$)re" << memIn << false << Values();
    QTest::newRow("one group fewer than fields")
        << "MemIn(7)" << R"re(^MemIn\(\d\)$)re" << memIn << false << Values();
    QTest::newRow("fields without pattern") << "MemIn(7)" << "" << memIn << false << Values();
    // With no fields and no pattern any text is accepted. The result becomes an empty hash, so the
    // earlier content is dropped rather than merged.
    QTest::newRow("neither template nor pattern") << "anything" << "" << "" << true << Values();
    QTest::newRow("fixed template without pattern")
        << "whatever" << "" << "StopMove" << true << Values();
    // A field that appears twice is filled from the last group that belongs to it. In "1+2" the
    // groups give 1 then 2, so x ends as "2".
    QTest::newRow("a field twice keeps the later capture")
        << "1+2" << R"re((\d)\+(\d))re" << "$x$+$x$" << true << Values{{"x", "2"}};
    // The optional High group takes no part in "PulseDO 0.5,do1", so its field is read as an empty
    // string rather than left out.
    QTest::newRow("group without part gives empty")
        << "PulseDO 0.5,do1" << m_grammar->pattern(QStringLiteral("c_PulseDO"))
        << m_grammar->templates.value(QStringLiteral("s_PulseDO")) << true
        << Values{{High, ""}, {Length, "0.5"}, {DigitalOut, "do1"}};
}

void TestValueTemplates::parseFields()
{
    QFETCH(QString, text);
    QFETCH(QString, patternText);
    QFETCH(QString, templateText);
    QFETCH(bool, ok);
    QFETCH(Values, values);
    // On success the result must equal the expected values exactly, with the "earlier" entry gone.
    // On failure it must still hold that entry untouched.
    const Values before{{"earlier", "content"}};
    Values result = before;
    QCOMPARE(m_grammar->parseFields(text, patternText, templateText, &result), ok);
    QCOMPARE(result, ok ? values : before);
}

void TestValueTemplates::statementsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("statement");

    const Values motion{{Target, "p1"}, {Speed, "v100"}, {Zone, "z10"}, {Tool, "tool0"},
                        {Wobj, "wobj0"}};
    QTest::newRow("spin box") << int(KNDefines::MemIn) << Values{{MemIn, "5"}} << "MemIn(5)";
    // Ticked is written as the backslash word together with its comma, because the template puts
    // no separator between High and Length.
    QTest::newRow("check box ticked")
        << int(KNDefines::PulseDO) << Values{{High, "\\High,"}, {Length, "0.5"},
                                             {DigitalOut, "do1"}}
        << "PulseDO \\High,0.5,do1";
    QTest::newRow("check box not ticked")
        << int(KNDefines::PulseDO) << Values{{High, ""}, {Length, "2"}, {DigitalOut, "do1"}}
        << "PulseDO 2,do1";
    QTest::newRow("constant or variable: variable")
        << int(KNDefines::SocketSendByte) << Values{{Byte, "b1"}, {Socket, "s1"}}
        << "SocketSendByte(b1,\"s1\")";
    QTest::newRow("constant or variable: constant")
        << int(KNDefines::SocketSendByte) << Values{{Byte, "255"}, {Socket, "s1"}}
        << "SocketSendByte(255,\"s1\")";
    QTest::newRow("line edit")
        << int(KNDefines::SocketSendString) << Values{{Text, "msg"}, {Socket, "s1"}}
        << "SocketSendString(\"msg\",\"s1\")";
    QTest::newRow("point and combo boxes")
        << int(KNDefines::MoveJ) << motion << "MoveJ p1,v100,z10,tool0,wobj0";
    // The target value may be a whole Offs(...) expression. The first group of the MoveJ pattern
    // accepts it through its offset alternative.
    Values offset = motion;
    offset.insert(Target, QStringLiteral("Offs(p1,0,0,10)"));
    QTest::newRow("point as offset")
        << int(KNDefines::MoveJ) << offset << "MoveJ Offs(p1,0,0,10),v100,z10,tool0,wobj0";
}

void TestValueTemplates::statementsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(Values, values);
    QFETCH(QString, statement);
    QString composed;
    // Building and then parsing the built text must return the very same hash, which ties each
    // template to its pattern.
    QVERIFY(m_grammar->buildInstruction(values, type, &composed));
    QCOMPARE(composed, statement);
    Values parsed;
    QVERIFY(m_grammar->parseInstruction(composed, type, &parsed));
    QCOMPARE(parsed, values);
}

void TestValueTemplates::lastCaptureIsTheCapturesLast_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("last");

    // SocketCreate has no fixture, so these rows use the grammar's own SocketCreate entries.
    const int socket = KNDefines::SocketCreate;
    QTest::newRow("socket") << socket << "SocketCreate(\"127.0.0.1\",5000,\"s1\")" << "s1";
    QTest::newRow("socket, blanks around")
        << socket << "  SocketCreate (\"127.0.0.1\",5000,\"s1\")\t" << "s1";
    // A null "last" marks a row where nothing is found. An empty quoted name and an unquoted name
    // both count as no match.
    QTest::newRow("socket, empty name") << socket << "SocketCreate(\"127.0.0.1\",5000,\"\")"
                                        << QString();
    QTest::newRow("socket, other case") << socket << "socketcreate(\"127.0.0.1\",5000,\"S2\")"
                                        << "S2";
    QTest::newRow("socket, name unquoted") << socket << "SocketCreate(\"127.0.0.1\",5000,s1)"
                                           << QString();
    QTest::newRow("another statement") << socket << "SocketClose(\"s1\")" << QString();
    QTest::newRow("motion") << int(KNDefines::MoveJ) << "MoveJ p1,v100,z10,tool0,wobj0"
                            << "wobj0";
    QTest::newRow("pulse") << int(KNDefines::PulseDO) << "PulseDO \\High,0.5,do1" << "do1";
}

// The count and last capture are those of the whole capture list, and nothing where the
// statement is not the instruction.
void TestValueTemplates::lastCaptureIsTheCapturesLast()
{
    QFETCH(int, type);
    QFETCH(QString, statement);
    QFETCH(QString, last);
    // The full capture list is fetched independently, so count and last can be checked against it.
    const QStringList captures = m_grammar->instructionCaptures(statement, type);
    // A count of -1 and the "untouched" text are sentinels that must survive a call that finds
    // nothing.
    int count = -1;
    QString read = QStringLiteral("untouched");
    const bool found = m_grammar->instructionLastCapture(statement, type, &count, &read);
    QCOMPARE(found, !last.isNull());
    QCOMPARE(found, !captures.isEmpty());
    if (!found) {
        QCOMPARE(count, -1);
        QCOMPARE(read, QStringLiteral("untouched"));
        return;
    }
    QCOMPARE(count, captures.size());
    QCOMPARE(read, captures.last());
    QCOMPARE(read, last);
}

void TestValueTemplates::pointOffsetsRoundTrip()
{
    const Values values{{"name", "p1"}, {"x", "1"}, {"y", "-2.5"}, {"z", "3"}};
    QString text;
    QVERIFY(m_grammar->buildByKey(values, QStringLiteral("offs"), &text));
    QCOMPARE(text, QStringLiteral("Offs(p1,1,-2.5,3)"));
    Values parsed;
    QVERIFY(m_grammar->parseByKey(text, QStringLiteral("offs"), &parsed));
    QCOMPARE(parsed, values);
    // The text has three numbers where the template has four fields, so parsing fails and leaves
    // the earlier parsed values in place.
    QVERIFY(!m_grammar->parseByKey(QStringLiteral("Offs(p1,1,2)"), QStringLiteral("offs"),
                                   &parsed));
    QCOMPARE(parsed, values);
}

void TestValueTemplates::templateFieldsFollowTheTemplate()
{
    QCOMPARE(m_grammar->templateFields(KNDefines::MoveJ),
             QStringList({Target, Speed, Zone, Tool, Wobj}));
    QCOMPARE(m_grammar->templateFields(KNDefines::TriggIO),
             QStringList({"triggdata", "distance", "optional", "io_signal", "value"}));
    QCOMPARE(m_grammar->templateFields(KNDefines::PulseDO),
             QStringList({High, Length, DigitalOut}));
    // An instruction without a template has no fields.
    QVERIFY(m_grammar->templateFields(KNDefines::PlayBack).isEmpty());
}

// PlayBack has neither template nor pattern: it composes to nothing and reads any text.
void TestValueTemplates::instructionWithoutTemplateComposesToNothing()
{
    QString statement = QStringLiteral("untouched");
    // Building succeeds and overwrites the output with an empty string, and the keys given to it
    // are ignored.
    QVERIFY(m_grammar->buildInstruction(Values{{"a", "1"}}, KNDefines::PlayBack, &statement));
    QCOMPARE(statement, QString());
    Values values{{"earlier", "content"}};
    QVERIFY(m_grammar->parseInstruction(QStringLiteral("PlayBack 3"), KNDefines::PlayBack,
                                        &values));
    // Parsing succeeds for any text and clears the earlier content of the hash.
    QVERIFY(values.isEmpty());
}

void TestValueTemplates::composeRefusesControlCharacters_data()
{
    QTest::addColumn<QString>("value");
    // The code column is the U+ form of the refused character, which the error text must contain.
    QTest::addColumn<QString>("code");
    QTest::newRow("line feed") << "v100\nMoveJ p2" << "U+000A";
    QTest::newRow("carriage return") << "v100\rx" << "U+000D";
    QTest::newRow("tab") << "v\t100" << "U+0009";
    QTest::newRow("nul") << QString(QChar(0)) << "U+0000";
    QTest::newRow("escape") << "\x1b[2J" << "U+001B";
    QTest::newRow("delete") << "v\x7f" << "U+007F";
    // The refused set reaches beyond ASCII controls to next line and the Unicode line and
    // paragraph separators.
    QTest::newRow("next line") << QString(QChar(0x85)) << "U+0085";
    QTest::newRow("line separator") << QString(QChar(0x2028)) << "U+2028";
    QTest::newRow("paragraph separator") << QString(QChar(0x2029)) << "U+2029";
}

void TestValueTemplates::composeRefusesControlCharacters()
{
    QFETCH(QString, value);
    QFETCH(QString, code);
    Values values{{Target, "p1"}, {Speed, value}, {Zone, "z10"}, {Tool, "tool0"},
                  {Wobj, "wobj0"}};
    QString statement = QStringLiteral("untouched");
    QString error;
    QVERIFY(!m_grammar->buildInstruction(values, KNDefines::MoveJ, &statement, &error));
    QCOMPARE(statement, QStringLiteral("untouched"));
    // The error names the field by its label and names the character. The failing call must not
    // touch the statement.
    QVERIFY2(error.contains(QLatin1String("Speed:")) && error.contains(code), qPrintable(error));
    // The overload without an error argument refuses the same values.
    QVERIFY(!m_grammar->buildInstruction(values, KNDefines::MoveJ, &statement));

    QString literal = QStringLiteral("untouched");
    error.clear();
    // A single string value composed with buildValue is refused in the same way.
    QVERIFY(!m_grammar->buildValue({{"string#edt", value}}, KNDefines::STRING, &literal, &error));
    QVERIFY(error.contains(code));
    QCOMPARE(literal, QStringLiteral("untouched"));
}

// Only control characters are refused: a value of any other kind of text is written as given,
// and a refused value of a key that is no field of the template does not matter.
void TestValueTemplates::otherCharactersAreWritten()
{
    QString literal;
    // The text holds a degree sign, non-Latin letters, a no-break space, a field-like "$x$" and a
    // backslash followed by the letter n. None of these is a control character.
    const QString text = QStringLiteral("Grad 90\u00b0, \u4e2d\u6587\u00a0$x$ \\n");
    QVERIFY(m_grammar->buildValue({{"string#edt", text}, {"unused", "a\nb"}}, KNDefines::STRING,
                                  &literal));
    // The literal is the text wrapped in double quotes, with the dollars and the backslash written
    // unchanged.
    QCOMPARE(literal, QLatin1Char('"') + text + QLatin1Char('"'));
}

void TestValueTemplates::composeVarRefusesControlCharacters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("element");
    // The part column is the phrase that the error must contain: the variable name, or the initial
    // value of the named variable.
    QTest::addColumn<QString>("part");
    QTest::newRow("line break in the name")
        << int(KNDefines::INT) << "n\nVAR int m" << "1" << "variable name";
    QTest::newRow("line break in a text")
        << int(KNDefines::STRING) << "s" << "\"a\r\nb\"" << "initial value of s";
    QTest::newRow("tab in a text") << int(KNDefines::STRING) << "s" << "\"a\tb\""
                                   << "initial value of s";
    // CLOCK gets no element here, yet its name is still checked for control characters.
    QTest::newRow("line break in a type without literal")
        << int(KNDefines::CLOCK) << "c\n" << "" << "variable name";
}

void TestValueTemplates::composeVarRefusesControlCharacters()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, element);
    QFETCH(QString, part);
    KNVar var;
    var.type = type;
    var.name = name;
    // An element is set only when the row gives one, so name-only rows test the name alone.
    if (!element.isEmpty())
        var.setElement(element, 0, 0, 0);
    QString error;
    // A refused declaration composes to an empty string, both with and without the error argument.
    QCOMPARE(m_grammar->composeVar(var, &error), QString());
    QVERIFY2(error.contains(part), qPrintable(error));
    QCOMPARE(m_grammar->composeVar(var), QString());
}

void TestValueTemplates::composeVarWritesCleanDeclarations()
{
    KNVar var;
    var.scope = KNDefines::LOCAL;
    var.type = KNDefines::STRING;
    var.name = QStringLiteral("s");
    var.setDimensions(2, 0, 0);
    var.setElement(QStringLiteral("\"a b\""), 1, 0, 0);
    QString error = QStringLiteral("untouched");
    // The unset element is written as an empty string literal, and the blank inside the quotes is
    // kept.
    QCOMPARE(m_grammar->composeVar(var, &error),
             QStringLiteral("LOCAL VAR string s[2] = {\"a b\",\"\"}"));
    // A successful compose leaves the error text as it was.
    QCOMPARE(error, QStringLiteral("untouched"));
}

// No application object is created, because these grammar calls need no event loop.
QTEST_APPLESS_MAIN(TestValueTemplates)
#include "tst_valuetemplates.moc"
