// Statements and literal values through their templates. A template is text with fields
// between two "$"; a field text is "label#kind#arguments#flag", and a set of values is keyed
// by the whole field text, so that the keys carry the labels of the running language.

#include "language/kndefines.h"
#include "language/knfield.h"
#include "language/kngrammar.h"

#include <QCoreApplication>

namespace {

const QChar FieldMark = QLatin1Char('$');

QString fieldPattern()
{
    return QStringLiteral("\\$(.*)\\$");
}

bool isNumberField(const QString &field)
{
    return field.contains(QLatin1String("#spn")) || field.contains(QLatin1String("#dspn"));
}

QString fieldLabel(const QString &text)
{
    const QString label = KNField::fromText(text).label;
    return label.isEmpty() ? text : label;
}

} // namespace

QStringList KNGrammar::templateFields(int type) const
{
    const QString templateText = templates.value(instructionTemplateKey(type));
    if (templateText.isEmpty())
        return QStringList();
    return fieldsOf(templateText);
}

// Reading a template's fields takes a traditional expression compiled per call; the parsers
// ask for them on every statement, so the fields of every template are read once, with the
// tables.
void KNGrammar::indexTemplateFields()
{
    for (const QString &templateText : qAsConst(templates)) {
        if (!m_fields.contains(templateText))
            m_fields.insert(templateText, captureAll(templateText, fieldPattern(), true));
    }
}

QStringList KNGrammar::fieldsOf(const QString &templateText) const
{
    const auto it = m_fields.constFind(templateText);
    if (it != m_fields.cend())
        return it.value();
    return captureAll(templateText, fieldPattern(), true);
}

QString KNGrammar::valueTemplate(int type) const
{
    return templates.value(dataTypeTemplateKey(type));
}

bool KNGrammar::buildInstruction(const QHash<QString, QString> &values, int type,
                                 QString *statement, QString *error) const
{
    return compose(values, templates.value(instructionTemplateKey(type)), statement, error);
}

bool KNGrammar::buildByKey(const QHash<QString, QString> &values, const QString &key,
                           QString *out, QString *error) const
{
    return compose(values, templates.value(QStringLiteral("s_") + key), out, error);
}

bool KNGrammar::buildValue(const QHash<QString, QString> &values, int type, QString *literal,
                           QString *error) const
{
    return compose(values, valueTemplate(type), literal, error);
}

bool KNGrammar::parseInstruction(const QString &statement, int type,
                                 QHash<QString, QString> *values) const
{
    return parseFieldsByKey(statement, instructionCaptureKey(type),
                            templates.value(instructionTemplateKey(type)), values);
}

QStringList KNGrammar::instructionCaptures(const QString &statement, int type) const
{
    return capturesByKey(statement, instructionCaptureKey(type));
}

bool KNGrammar::instructionLastCapture(const QString &statement, int type, int *groups,
                                       QString *last) const
{
    int count = 0;
    const QRegularExpressionMatch match =
        matchByKey(statement, instructionCaptureKey(type), &count);
    if (!match.hasMatch())
        return false;
    *groups = count;
    *last = count > 0 ? match.captured(count) : QString();
    return true;
}

bool KNGrammar::parseByKey(const QString &text, const QString &key,
                           QHash<QString, QString> *values) const
{
    return parseFields(text, pattern(QStringLiteral("c_") + key),
                       templates.value(QStringLiteral("s_") + key), values);
}

bool KNGrammar::parseValue(const QString &text, int type, QHash<QString, QString> *values) const
{
    return parseFields(text, pattern(dataTypeCaptureKey(type)), valueTemplate(type), values);
}

QStringList KNGrammar::valueCaptures(const QString &text, int type) const
{
    return captures(text, pattern(dataTypeCaptureKey(type)), false);
}

// Number fields start at 0. Two kinds of field would otherwise stay empty and make a literal
// that its own type's pattern refuses, so that a declaration written with the default could
// not be read back: a truth choice takes the default truth value, and an edit field takes 0
// when its pattern accepts it (the bounds of a box volume).
QString KNGrammar::defaultValue(int type) const
{
    const auto stored = dataTypeDefaults.constFind(type);
    if (stored != dataTypeDefaults.cend())
        return stored.value();
    const QString templateText = valueTemplate(type);
    if (templateText.isEmpty())
        return QString();
    const QString zero = QStringLiteral("0");
    QHash<QString, QString> values;
    const QStringList fields = fieldsOf(templateText);
    for (const QString &text : fields) {
        const KNField field = KNField::fromText(text);
        QString value;
        if (isNumberField(text))
            value = zero;
        else if (field.isTruthChoice())
            value = dataTypeDefaults.value(KNDefines::BOOL);
        else if (field.kind == QLatin1String("edt") && wholeMatch(pattern(field.arguments), zero))
            value = zero;
        values.insert(text, value);
    }
    QString literal;
    return compose(values, templateText, &literal) ? literal : QString();
}

bool KNGrammar::wholeMatch(const QString &patternText, const QString &text) const
{
    if (patternText.isEmpty())
        return false;
    const QRegularExpression expression(QRegularExpression::anchoredPattern(patternText));
    return expression.match(text).hasMatch();
}

// One pass over the template: every field is replaced by its value at most once, so a value
// that happens to hold the text of another field stays as it is, whatever the order of the
// values. The template's own "$" must all belong to fields that have a value.
bool KNGrammar::compose(const QHash<QString, QString> &values, const QString &templateText,
                        QString *out, QString *error) const
{
    QString result;
    result.reserve(templateText.size());
    int pos = 0;
    while (pos < templateText.size()) {
        const int open = templateText.indexOf(FieldMark, pos);
        if (open < 0) {
            result += templateText.midRef(pos);
            break;
        }
        const int close = templateText.indexOf(FieldMark, open + 1);
        if (close < 0)
            return false;
        const QString field = templateText.mid(open + 1, close - open - 1);
        const auto value = values.constFind(field);
        if (value == values.cend())
            return false;
        const int bad = controlCharacterAt(value.value());
        if (bad >= 0) {
            if (error) {
                *error = QCoreApplication::translate(
                             "KNGrammar", "The value of \"%1\" holds a line break or another "
                                          "control character (%2); a program line cannot "
                                          "carry it.")
                             .arg(fieldLabel(field), codePoint(value.value().at(bad)));
            }
            return false;
        }
        result += templateText.midRef(pos, open - pos);
        result += value.value();
        pos = close + 1;
    }
    *out = result;
    return true;
}

bool KNGrammar::parseFields(const QString &text, const QString &patternText,
                            const QString &templateText, QHash<QString, QString> *values) const
{
    return fillFields(templateText, captures(text, patternText, false), values);
}

bool KNGrammar::parseFieldsByKey(const QString &text, const QString &patternKey,
                                 const QString &templateText,
                                 QHash<QString, QString> *values) const
{
    return fillFields(templateText, capturesByKey(text, patternKey), values);
}

bool KNGrammar::fillFields(const QString &templateText, const QStringList &parts,
                           QHash<QString, QString> *values) const
{
    const QStringList fields = fieldsOf(templateText);
    if (fields.size() != parts.size())
        return false;
    values->clear();
    for (int i = 0; i < fields.size(); ++i)
        values->insert(fields.at(i), parts.at(i));
    return true;
}

QString KNGrammar::codePoint(QChar c)
{
    return QStringLiteral("U+") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                      .toUpper();
}

// Line breaks of every kind (the Unicode line and paragraph separators too) and the other
// control characters: none of them may reach a line of program text through a value.
int KNGrammar::controlCharacterAt(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        switch (text.at(i).category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return i;
        default:
            break;
        }
    }
    return -1;
}
