// The pattern table: the lexical and line grammar of the robot language as regular
// expressions (Perl-compatible) under short keys. Entries are built from a template and fill
// texts; a fill that names another entry takes that entry's text at that moment, so the order
// of insertion matters. The texts are data that stored programs rely on: keep them byte-exact.

#include "language/kndefines.h"
#include "language/keyconstants.h"
#include "language/kngrammar.h"
#include "language/patternatoms.h"

namespace KNPatternAtoms {

// Integer atom with its group non-capturing, so inserting it adds no group to the entry it fills.
// Blanks around the number are consumed: " -12 " matches, while "+3" does not because no plus sign
// is allowed.
QString integer() { return QStringLiteral(R"re(\s*(?:-?\d+)\s*)re"); }
// Same as integer() but the digits sit in one group, outside the blanks: " -12 " gives group 1 =
// "-12".
QString integerCapture() { return QStringLiteral(R"re(\s*(-?\d+)\s*)re"); }
// "1.", "-2.5e3" and ".5" match. "-.5" does not, because the branch that starts with a point takes
// no sign.
QString number()
{
    return QStringLiteral(R"re(\s*(?:(?:[-\+]?\d+(?:\.\d*)?|\.\d+)(?:[eE][-\+]?\d+)?)\s*)re");
}
// All inner groups are non-capturing, so the whole value, exponent included, lands in one group
// and each use adds exactly one group.
QString numberCapture()
{
    return QStringLiteral(R"re(\s*((?:[-\+]?\d+(?:\.\d*)?|\.\d+)(?:[eE][-\+]?\d+)?)\s*)re");
}
// The alternatives are lower case, and the pattern sets no case option itself.
QString truth() { return QStringLiteral(R"re(\s*(?:false|true)\s*)re"); }
QString truthCapture() { return QStringLiteral(R"re(\s*(false|true)\s*)re"); }

} // namespace KNPatternAtoms

namespace {

// Plain and capture entries of one word differ only by this prefix, so the two forms sit side by
// side in the table.
QString plainKey(const QString &word) { return QStringLiteral("p_") + word; }
QString captureKey(const QString &word) { return QStringLiteral("c_") + word; }

} // namespace

// Entries are added in dependency order. p() and c() read an entry when the lambda runs, so an
// entry must be added before any later template uses it. For example, the position entries need
// the xyz and orientation entries already in the table.
void KNGrammar::initPatterns()
{
    using namespace KNPatternAtoms;
    const auto p = [this](const QString &word) { return pattern(plainKey(word)); };
    const auto c = [this](const QString &word) { return pattern(captureKey(word)); };
    const auto pType = [](int type) { return dataTypeElementKey(type); };
    const auto cType = [](int type) { return dataTypeCaptureKey(type); };
    // Joined with '|' so each list becomes one alternation, placed inside a group by the templates
    // that use it.
    const QString scopes = scopeTypes.join(QLatin1Char('|'));
    const QString storages = storageTypes.join(QLatin1Char('|'));
    const QString kinds = funcTypes.join(QLatin1Char('|'));

    // Structural entries.
    addPattern(plainKey(KEY_NAME), QStringLiteral(R"re(\s*[A-Za-z0-9_]+(?:\[\d+\]){0,3}\s*)re"));
    // Letters, digits and underscores with up to three index suffixes, captured whole: "pts[2][3]"
    // gives group 1 = "pts[2][3]".
    addPattern(captureKey(KEY_NAME),
               QStringLiteral(R"re(\s*([A-Za-z0-9_]+(?:\[\d+\]){0,3})\s*)re"));
    // Group 1 is the module name, which must not start with a digit (unlike KEY_NAME). Group 2 is
    // the text between the header line and ENDMODULE.
    addPattern(QStringLiteral("mod"),
               QStringLiteral(R"re(^\s*\n*MODULE\s+([A-Za-z_][A-Za-z_0-9]*)\s*\n+(.*)\s*\n+)re"
                              R"re(ENDMODULE\s*\n*$)re"));
    addPattern(QStringLiteral("module"),
               QStringLiteral(R"re(^\s*\n*MODULE\s+([A-Za-z_][A-Za-z_0-9]*)\s*$)re"));
    addPattern(QStringLiteral("endmodule"), QStringLiteral(R"re(^\s*ENDMODULE\s*$)re"));
    // Groups in order: 1 optional scope word, 2 optional storage word, 3 the type name (the group
    // inside c(KEY_NAME)), 4 the variable name, 5 its index suffixes, 6 the text after '='.
    addPattern(QStringLiteral("var"),
               QStringLiteral(R"re((?:\s*(%1)\s+)?(?:\s*(%2)\s+)?%3\s+\s*([A-Za-z0-9_]+)\s*)re"
                              R"re(((?:\[\s*\d+\s*\]){0,3})(?:\s*=\s*(.+))?)re"),
               {scopes, storages, c(KEY_NAME)});
    // The closing \2 back-reference requires END followed by exactly the kind text group 2
    // matched. Here the scope is required, whereas func_in_line makes it optional.
    addPattern(QStringLiteral("func"),
               QStringLiteral(R"re((%1)\s+(%2) %3(?:\(\s*\))?\s*\n+(.*)\bEND\2\b)re"),
               {scopes, kinds, c(KEY_NAME)});
    addPattern(QStringLiteral("func_in_line"),
               QStringLiteral(R"re(^\s*(?:(%1)\s)?\s*(%2) %3(?:\(\s*\))?\s*$)re"),
               {scopes, kinds, c(KEY_NAME)});
    // Group 1 holds the kind word after END, so a caller can pair it with the header's kind.
    addPattern(QStringLiteral("func_end"), QStringLiteral(R"re(^\s*END(%1)\s*$)re"), {kinds});

    // Numbers and truth values.
    addPattern(pType(KNDefines::INT), integerCapture());
    addPattern(cType(KNDefines::INT), integerCapture());
    addPattern(pType(KNDefines::DOUBLE), numberCapture());
    addPattern(cType(KNDefines::DOUBLE), numberCapture());
    addPattern(pType(KNDefines::BYTE), integerCapture());
    addPattern(cType(KNDefines::BYTE), integerCapture());
    addPattern(pType(KNDefines::BOOL), truthCapture());
    addPattern(cType(KNDefines::BOOL), truthCapture());

    // Value kinds: the building blocks of literal values.
    const QString xyz = QStringLiteral(R"re(\s*\{%1,%1,%1\}\s*)re");
    addPattern(plainKey(KEY_XYZ), xyz, {number()});
    addPattern(captureKey(KEY_XYZ), xyz, {numberCapture()});
    const QString ori = QStringLiteral(R"re(\s*\{%1,%1,%1,%1\}\s*)re");
    addPattern(plainKey(KEY_ORI), ori, {number()});
    addPattern(captureKey(KEY_ORI), ori, {numberCapture()});
    // The capture form has 3 + 4 = 7 groups: the xyz fields, then the orientation fields.
    const QString pos = QStringLiteral(R"re(p\s*\:\s*\{\s*%1\s*,\s*%2\s*\})re");
    addPattern(plainKey(KEY_POS), pos, {p(KEY_XYZ), p(KEY_ORI)});
    addPattern(captureKey(KEY_POS), pos, {c(KEY_XYZ), c(KEY_ORI)});
    const QString conf = QStringLiteral(R"re(\{\s*cfg %1,%1,%1,%1,%1,%1,%1,%1\})re");
    addPattern(plainKey(KEY_CONF), conf, {integer()});
    addPattern(captureKey(KEY_CONF), conf, {integerCapture()});
    const QString ej = QStringLiteral(R"re(\{\s*EJ %1,%1,%1,%1,%1,%1\})re");
    addPattern(plainKey(KEY_EJ), ej, {number()});
    addPattern(captureKey(KEY_EJ), ej, {numberCapture()});
    // The bare form (no prefix) has no quotes. The capture form puts the whole dotted address in
    // one group, since integer() itself captures nothing.
    addPattern(KEY_IP, QStringLiteral(R"re(%1\.%1\.%1\.%1)re"), {integer()});
    addPattern(plainKey(KEY_IP), QStringLiteral(R"re(\s*\"%1\.%1\.%1\.%1\"\s*)re"), {integer()});
    addPattern(captureKey(KEY_IP), QStringLiteral(R"re(\s*\"(%1\.%1\.%1\.%1)\"\s*)re"),
               {integer()});
    // These are top-level alternations with no group around them. A template that embeds the plain
    // forms must wrap them in (?:...) so that the '|' does not split the surrounding expression.
    addPattern(plainKey(KEY_DOUBLE_NINF), QStringLiteral(R"re(%1|\s*ninf\s*)re"), {number()});
    addPattern(plainKey(KEY_DOUBLE_PINF), QStringLiteral(R"re(%1|\s*pinf\s*)re"), {number()});
    addPattern(captureKey(KEY_DOUBLE_NINF), QStringLiteral(R"re((%1|\s*ninf\s*))re"), {number()});
    addPattern(captureKey(KEY_DOUBLE_PINF), QStringLiteral(R"re((%1|\s*pinf\s*))re"), {number()});
    // '*' lets the empty text match as well.
    addPattern(plainKey(KEY_HEX), QStringLiteral(R"re(\s*[A-Fa-f0-9]*\s*)re"));
    addPattern(captureKey(KEY_HEX), QStringLiteral(R"re((\s*[A-Fa-f0-9]*\s*))re"));

    // Literals of the data types: "p_" holds the whole value in its one group (an element of
    // an array declaration), "c_" one group per field of the type's value template.
    addPattern(pType(KNDefines::STRING), QStringLiteral(R"re((\s*\".*\"))re"));
    addPattern(cType(KNDefines::STRING), QStringLiteral(R"re(\s*\"(.*)\")re"));

    // The inner template is filled first and then inserted as %1 of the outer one. The capture
    // form has 3 + 4 + 1 + 8 + 6 = 22 groups, while the plain form keeps only its one outer group.
    const QString robtarget = QStringLiteral(R"re(p\s*\:\s*\{\s*%1\s*,\s*%2\s*,%3\})re");
    addPattern(pType(KNDefines::ROBTARGET), QStringLiteral(R"re((%1\s*%2\s*%3))re"),
               {fill(robtarget, {p(KEY_XYZ), p(KEY_ORI), number()}), p(KEY_CONF), p(KEY_EJ)});
    addPattern(cType(KNDefines::ROBTARGET), QStringLiteral(R"re(%1\s*%2\s*%3)re"),
               {fill(robtarget, {c(KEY_XYZ), c(KEY_ORI), numberCapture()}), c(KEY_CONF),
                c(KEY_EJ)});

    const QString joints = QStringLiteral(R"re(j\s*\:\s*\{%1,%1,%1,%1,%1,%1,%1\})re");
    addPattern(pType(KNDefines::JOINTTARGET), QStringLiteral(R"re((%1\s*%2\s*))re"),
               {fill(joints, {number()}), p(KEY_EJ)});
    addPattern(cType(KNDefines::JOINTTARGET), QStringLiteral(R"re(%1\s*%2\s*)re"),
               {fill(joints, {numberCapture()}), c(KEY_EJ)});

    addPattern(pType(KNDefines::SPEED),
               QStringLiteral(R"re((v\s*\:\s*\{%1,%1,%1,%1,%1\}))re"), {number()});
    addPattern(cType(KNDefines::SPEED),
               QStringLiteral(R"re(v\s*\:\s*\{%1,%1,%1,%1,%1\})re"), {numberCapture()});

    // Each slot is wrapped in (?:...) because the plain ninf/pinf entries are bare alternations.
    // The capture entries already carry their own group, so the capture form needs no wrapping and
    // has six groups.
    addPattern(pType(KNDefines::FCBOXVOL),
               QStringLiteral(R"re((\s*fcbv\s*\:\s*\{(?:%1),(?:%2),(?:%1),(?:%2),(?:%1),)re"
                              R"re((?:%2)\}))re"),
               {p(KEY_DOUBLE_NINF), p(KEY_DOUBLE_PINF)});
    addPattern(cType(KNDefines::FCBOXVOL),
               QStringLiteral(R"re(\s*fcbv\s*\:\s*\{%1,%2,%1,%2,%1,%2\})re"),
               {c(KEY_DOUBLE_NINF), c(KEY_DOUBLE_PINF)});

    addPattern(pType(KNDefines::FCCARTNUM),
               QStringLiteral(R"re((fccart\s*\:\s*\{%1,%1,%1,%1,%1,%1\}))re"), {number()});
    addPattern(cType(KNDefines::FCCARTNUM),
               QStringLiteral(R"re(fccart\s*\:\s*\{%1,%1,%1,%1,%1,%1\})re"), {numberCapture()});
    addPattern(pType(KNDefines::FCCYLINDERVOL),
               QStringLiteral(R"re((fccv\s*\:\s*\{%1,%1,%1,%1,%1\}))re"), {number()});
    addPattern(cType(KNDefines::FCCYLINDERVOL),
               QStringLiteral(R"re(fccv\s*\:\s*\{%1,%1,%1,%1,%1\})re"), {numberCapture()});
    addPattern(pType(KNDefines::FCSPHEREVOL),
               QStringLiteral(R"re((fcsv\s*\:\s*\{%1,%1,%1,%1\}))re"), {number()});
    addPattern(cType(KNDefines::FCSPHEREVOL),
               QStringLiteral(R"re(fcsv\s*\:\s*\{%1,%1,%1,%1\})re"), {numberCapture()});
    addPattern(pType(KNDefines::FCXYZNUM),
               QStringLiteral(R"re((fcxyz\s*\:\s*\{%1,%1,%1\}))re"), {number()});
    addPattern(cType(KNDefines::FCXYZNUM),
               QStringLiteral(R"re(fcxyz\s*\:\s*\{%1,%1,%1\})re"), {numberCapture()});

    // %1 occurs four times, so each load has four numbers around the xyz and orientation parts.
    // The capture form has 4 + 3 + 4 = 11 groups, and it is shared by LOAD and TOOL.
    const QString loadBody = QStringLiteral(R"re(\s*\{%1,%2,%3,%1,%1,%1\}\s*)re");
    const QString plainLoad = fill(loadBody, {number(), p(KEY_XYZ), p(KEY_ORI)});
    const QString captureLoad = fill(loadBody, {numberCapture(), c(KEY_XYZ), c(KEY_ORI)});
    addPattern(pType(KNDefines::LOAD), QStringLiteral(R"re((l\s*\:%1))re"), {plainLoad});
    addPattern(cType(KNDefines::LOAD), QStringLiteral(R"re(l\s*\:%1)re"), {captureLoad});

    const QString frame = QStringLiteral(R"re(\s*\{\s*%1\s*,\s*%2\s*\})re");
    // The capture form has 1 + 7 + 11 = 19 groups: the truth value, the frame and the load.
    addPattern(pType(KNDefines::TOOL), QStringLiteral(R"re(\s*(\{%1,%2,%3\})\s*)re"),
               {truth(), fill(frame, {p(KEY_XYZ), p(KEY_ORI)}), plainLoad});
    addPattern(cType(KNDefines::TOOL), QStringLiteral(R"re(\s*\{%1,%2,%3\}\s*)re"),
               {truthCapture(), fill(frame, {c(KEY_XYZ), c(KEY_ORI)}), captureLoad});

    // Unlike frame, this user frame has no braces of its own, so its xyz and orientation parts sit
    // directly among the object's fields.
    const QString userFrame = QStringLiteral(R"re(\s*%1\s*,\s*%2\s*)re");
    addPattern(pType(KNDefines::WOBJ), QStringLiteral(R"re(\s*(\{%1,%1,%2,%3,%4\})\s*)re"),
               {truth(), QStringLiteral(R"re(\s*\".*\")re"),
                fill(userFrame, {p(KEY_XYZ), p(KEY_ORI)}), integer()});
    addPattern(cType(KNDefines::WOBJ), QStringLiteral(R"re(\s*\{%1,%1,%2,%3,%4\}\s*)re"),
               {truthCapture(), QStringLiteral(R"re(\s*\"(.*)\")re"),
                fill(userFrame, {c(KEY_XYZ), c(KEY_ORI)}), integerCapture()});

    addPattern(pType(KNDefines::ZONE), QStringLiteral(R"re((s\s*\:\s*\{%1,%1\}))re"),
               {number()});
    addPattern(cType(KNDefines::ZONE), QStringLiteral(R"re(s\s*\:\s*\{%1,%1\})re"),
               {numberCapture()});

    addPattern(pType(KNDefines::POSE),
               QStringLiteral(R"re((pe\s*\:\s*\{\s*%1\s*,\s*%2\s*\}))re"),
               {p(KEY_XYZ), p(KEY_ORI)});
    addPattern(cType(KNDefines::POSE),
               QStringLiteral(R"re(pe\s*\:\s*\{\s*%1\s*,\s*%2\s*\})re"),
               {c(KEY_XYZ), c(KEY_ORI)});

    addPattern(pType(KNDefines::TASKS), QStringLiteral(R"re((\s*\"%1\"))re"), {p(KEY_NAME)});
    addPattern(cType(KNDefines::TASKS), QStringLiteral(R"re(\s*\"%1\")re"), {c(KEY_NAME)});

    // Control lines, tested whole by the editor.
    addPattern(instructionElementKey(KNDefines::IF), QStringLiteral(R"re(^\s*IF\s*\(.*\)\s*$)re"));
    addPattern(instructionElementKey(KNDefines::ELSE), QStringLiteral(R"re(^\s*ELSE\s*$)re"));
    addPattern(instructionElementKey(KNDefines::WHILE),
               QStringLiteral(R"re(^\s*While\s*\(.*\)\s*$)re"));

    // Point sub-expressions.
    addPattern(plainKey(KEY_OFFS), QStringLiteral(R"re(\s*Offs\s*\(%1(?:,%2){3}\)\s*)re"),
               {p(KEY_NAME), number()});
    addPattern(captureKey(KEY_OFFS), QStringLiteral(R"re(\s*Offs\s*\(%1,%2,%2,%2\)\s*)re"),
               {c(KEY_NAME), numberCapture()});
    const QString relTool = QStringLiteral(R"re(\s*RelTool\s*\(%1,%2,%2,%2,%2,%2,%2\)\s*)re");
    addPattern(plainKey(KEY_RELTOOL), relTool, {p(KEY_NAME), number()});
    addPattern(captureKey(KEY_RELTOOL), relTool, {c(KEY_NAME), numberCapture()});

    // Runs last, so the instruction entries can use any entry added above.
    initInstructionPatterns();
}

// Each fill replaces the lowest-numbered marker left in the text: fill("%1,%2,%1", {a, b}) gives
// "a,%2,a" and then "a,b,a". Because the fills are applied one after another, a fill text that
// itself contains a "%n" marker would be filled by a later fill.
QString KNGrammar::fill(QString templateText, const QStringList &fills)
{
    for (const QString &text : fills)
        templateText = templateText.arg(text);
    return templateText;
}

void KNGrammar::addPattern(const QString &key, const QString &templateText,
                           const QStringList &fills)
{
    // The stored text is fixed at insertion, so replacing an entry afterwards does not change
    // entries already built from it.
    patterns.insert(key, fill(templateText, fills));
}
