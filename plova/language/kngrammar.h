#ifndef PLOVA_LANGUAGE_KNGRAMMAR_H
#define PLOVA_LANGUAGE_KNGRAMMAR_H

#include "language/languageglobal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

struct KNFunc;
struct KNIns;
struct KNVar;

// The robot language as data, with the operations that read or write one line of program
// text. Every table is filled while the grammar is constructed and only read afterwards, from
// the GUI thread and the analyser's thread alike, without locks. Each table is kept as data in
// a source file of its own:
//   patterntable.cpp        initPatterns: structural, value-kind and data-type patterns
//   instructionpatterns.cpp initInstructionPatterns: the instruction statement patterns
//   datatypecatalogue.cpp   initDataTypes: help texts, value templates, default literals
//   instructioncatalogue.cpp buildInstructionCatalogue: groups, hints
//   instructiontemplates.cpp initInstructionTemplates: the statement templates
// Every pattern is compiled once, at the end of construction; the parsers never compile one.
class PLOVA_LANGUAGE_EXPORT KNGrammar : public QObject
{
    Q_OBJECT

public:
    explicit KNGrammar(QObject *parent = nullptr);
    ~KNGrammar() override;

    // The grammar that KNVar's grammar-less operations use. The language helper installs its
    // grammar here after building it and removes it before destroying it.
    static const KNGrammar *shared();
    static void setShared(const KNGrammar *grammar);

    // Enumerations of KNDefines by name ("DataType", "InstructionType", ...).
    static QStringList enumKeys(const QString &enumName);
    static QString enumKey(const QString &enumName, int value);
    static int enumValue(const QString &enumName, const QString &key); // -1: no such key
    static QString instructionTypeName(int type);
    static int instructionTypeFromName(const QString &name);
    static QString dataTypeName(int type);
    static int dataTypeFromName(const QString &name); // any letter case
    static int funcTypeFromName(const QString &name);

    // Table keys: "s_", "c_" or "p_" followed by the enumeration key.
    static QString instructionTemplateKey(int type);
    static QString dataTypeTemplateKey(int type);
    static QString instructionCaptureKey(int type);
    static QString dataTypeCaptureKey(int type);
    static QString instructionElementKey(int type);
    static QString dataTypeElementKey(int type);

    QString pattern(const QString &key) const;

    // Groups 1..n of one case-insensitive match against the trimmed text, one text per group
    // of the pattern; empty when the pattern does not match or has no group.
    QStringList captures(const QString &text, const QString &pattern, bool minimal = false) const;
    // Group 1 of every non-empty match, left to right (traditional engine, any letter case).
    QStringList captureAll(const QString &text, const QString &pattern,
                           bool minimal = false) const;

    // The groups of the declaration pattern over the line: the same as
    // captures(line, pattern("var")), found in time linear in the line's length.
    QStringList declarationCaptures(const QString &line) const;

    // Parsers answer whether the line is what they read; they fill the record only on true.
    bool parseVar(const QString &line, KNVar *var) const;
    bool parseFunc(const QString &line, KNFunc *func) const;
    bool parseFuncEnd(const QString &line, KNFunc *func) const;
    bool findInstruction(const QString &line, KNIns *ins) const;

    QString composeFunc(const KNFunc &func) const;
    // The declaration line, or an empty text (and the reason in error) when the name or a
    // value holds a line break or another control character, when the type is none of the
    // language's, or when the shape is one the language cannot read (a dimension below 0,
    // more than 1000 elements in three dimensions) or has more than 999 * 999 elements.
    QString composeVar(const KNVar &var, QString *error = nullptr) const;

    // Statement and value templates: text with fields "$label#kind#arguments#flag$". A set of
    // values is keyed by the whole field text. Output arguments are written only on true;
    // composing refuses a value that holds a line break or another control character and then
    // says why in error.
    QStringList templateFields(int instructionType) const;
    QString valueTemplate(int type) const;
    bool buildInstruction(const QHash<QString, QString> &values, int instructionType,
                          QString *statement, QString *error = nullptr) const;
    bool buildByKey(const QHash<QString, QString> &values, const QString &key, QString *out,
                    QString *error = nullptr) const; // key "offs" or "reltool"
    bool buildValue(const QHash<QString, QString> &values, int type, QString *literal,
                    QString *error = nullptr) const;
    bool parseInstruction(const QString &statement, int instructionType,
                          QHash<QString, QString> *values) const;
    // The statement's captures in the order of templateFields(instructionType) (empty when
    // the statement is none of that instruction): parseInstruction without the field table.
    QStringList instructionCaptures(const QString &statement, int instructionType) const;
    // Of those captures only the count (in *groups) and the last (in *last), on true: for a
    // reader that needs one field of a statement that it meets on many lines.
    bool instructionLastCapture(const QString &statement, int instructionType, int *groups,
                                QString *last) const;
    bool parseByKey(const QString &text, const QString &key,
                    QHash<QString, QString> *values) const;
    bool parseValue(const QString &text, int type, QHash<QString, QString> *values) const;
    QStringList valueCaptures(const QString &text, int type) const;
    QString defaultValue(int type) const;
    bool compose(const QHash<QString, QString> &values, const QString &templateText,
                 QString *out, QString *error = nullptr) const;
    bool parseFields(const QString &text, const QString &patternText,
                     const QString &templateText, QHash<QString, QString> *values) const;

    // Position of the first line break or other control character, or -1. Text written into
    // a program line must have none.
    static int controlCharacterAt(const QString &text);

    // The keyword file: the words before its ";" become keywords, those after it
    // typeKeywords. A file that cannot be opened changes nothing.
    static QString keywordFile(); // ":/plova/res/keywords.txt", embedded in this library
    void loadKeywords(const QString &path);

    QStringList keywords;
    QStringList typeKeywords;
    QStringList scopeTypes;
    QStringList storageTypes;
    QStringList dataTypes;
    QStringList funcTypes;
    QStringList groupNames;
    QHash<int, QString> dataTypeInfos;
    QHash<int, QString> dataTypeDefaults;
    QHash<int, QList<int>> groupInstructions;
    QHash<int, QString> instructionHints;
    QHash<QString, QString> patterns;
    QHash<QString, QString> templates;

private:
    void initPatterns();
    void initInstructionPatterns();
    void initDataTypes();
    void buildInstructionCatalogue();
    void initInstructionTemplates();
    void compilePatterns();
    void indexInstructionWords();
    void indexTemplateFields();

    // Inserts the template filled with each fill in turn (QString::arg, lowest marker first).
    void addPattern(const QString &key, const QString &templateText,
                    const QStringList &fills = QStringList());
    static QString fill(QString templateText, const QStringList &fills);

    QRegularExpression compiled(const QString &patternText, bool minimal) const;
    QRegularExpression compiledByKey(const QString &key) const;
    // The expression of the key for a match that must start where it is asked to. The engine
    // runs its compiled machine code only for expressions anchored in the pattern itself;
    // anchored by a match option, the same match runs interpreted, several times slower. So
    // the table's patterns that the parsers match at a place have a second expression,
    // "\G" in front, matched without that option.
    struct AnchoredExpression
    {
        QString source; // the table's pattern
        QRegularExpression expression;
        QRegularExpression::MatchOptions options; // what anchors a match of expression
        int quotes = 0; // the double quotes in the pattern
    };
    // The expression made with the table, or else (a pattern changed since) one made in
    // *made: the parsers ask on every line, and the table's needs no copy (nor an empty
    // expression made in vain: that costs an allocation per line).
    const AnchoredExpression &anchoredByKey(const QString &key,
                                            std::optional<AnchoredExpression> *made) const;
    // The declaration pattern's match over the trimmed line (see declarationCaptures), and
    // the pattern's group count in *groups; the parser reads the groups without copies.
    QRegularExpressionMatch declarationMatch(const QString &line, int *groups) const;
    // captures(text, pattern(key)) without looking the expression up by its whole text.
    QStringList capturesByKey(const QString &text, const QString &key) const;
    // The match of capturesByKey, and the pattern's group count in *groups when it matches:
    // for parsers that read the groups where the match holds them.
    QRegularExpressionMatch matchByKey(const QString &text, const QString &key,
                                       int *groups) const;
    static QStringList groupsOf(const QRegularExpression &expression, const QString &text);
    bool parseFieldsByKey(const QString &text, const QString &patternKey,
                          const QString &templateText, QHash<QString, QString> *values) const;
    bool fillFields(const QString &templateText, const QStringList &parts,
                    QHash<QString, QString> *values) const;
    bool readDimensions(const QStringRef &brackets, int *d1, int *d2, int *d3) const;
    QString declarationShapeError(const KNVar &var) const;
    bool readElements(const QString &value, int type, int d1, int d2, int d3,
                      QStringList *values) const;

    QHash<QString, QRegularExpression> m_greedy;  // by pattern text
    QHash<QString, QRegularExpression> m_minimal; // by pattern text
    QHash<QString, QRegularExpression> m_byKey;   // greedy, by table key
    QHash<QString, AnchoredExpression> m_anchored; // by table key, see anchoredByKey
    QHash<QString, int> m_instructionByWord;      // lower-case key -> InstructionType
    QHash<QString, QStringList> m_fields;         // template text -> its field texts

    // Templates and catalogues.
    bool wholeMatch(const QString &patternText, const QString &text) const;
    // The fields of a template text, from the table built with the templates when it has the
    // text, else read from the text.
    QStringList fieldsOf(const QString &templateText) const;
    static QString codePoint(QChar c); // "U+000A"
    void addValueTemplates();
    void addDataTypeInfos();
};

#endif
