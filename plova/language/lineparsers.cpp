// The operations of KNGrammar that read or write one line of program text: declarations,
// routine headers and ends, and the instruction of a statement line.

#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"
#include "language/valuelistmatcher.h"

#include <QMetaEnum>

namespace {

// Above this many elements a declaration of three dimensions is refused.
constexpr qint64 MaxElements = 1000;
// The largest array the station's editors declare: two dimensions of 999 (three dimensions
// stay within MaxElements). A record asking for more is no declaration the writer makes:
// its initial value alone would run to gigabytes.
constexpr qint64 MaxWrittenElements = 999 * 999;

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// An enumeration's keys and values, as enumKey and enumValue give them, without finding the
// enumeration by its name on every line.
struct EnumIndex
{
    explicit EnumIndex(const char *enumName)
    {
        const QString name = QLatin1String(enumName);
        for (const QString &key : KNGrammar::enumKeys(name)) {
            const int value = KNGrammar::enumValue(name, key);
            valueOf.insert(key, value);
            keyOf.insert(value, KNGrammar::enumKey(name, value));
        }
    }
    QHash<QString, int> valueOf;
    QHash<int, QString> keyOf;
};

// QStringList::contains(text, Qt::CaseInsensitive). Most texts are spelled as in the list,
// and an equal text is found without folding any letter. Letter case is folded one UTF-16
// unit at a time, so texts of different lengths never compare equal and are passed over.
bool containsFolded(const QStringList &list, const QString &text)
{
    if (list.contains(text))
        return true;
    for (const QString &entry : list) {
        if (entry.size() == text.size() && entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The word characters of the traditional engine's "\b".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

} // namespace

bool KNGrammar::parseVar(const QString &line, KNVar *var) const
{
    // The groups are read where the match holds them: a copy of each cost more than the rest
    // of the reading.
    int groups = 0;
    const QRegularExpressionMatch match = declarationMatch(line, &groups);
    if (!match.hasMatch() || groups < 6)
        return false;
    static const EnumIndex scopes("ScopeType");
    static const EnumIndex storages("StorageType");
    static const EnumIndex types("DataType");
    QString scope = match.capturedRef(1).toString().toUpper();
    if (scope.isEmpty())
        scope = scopes.keyOf.value(KNDefines::LOCAL);
    QString storage = match.capturedRef(2).toString().toUpper();
    if (storage.isEmpty())
        storage = storages.keyOf.value(KNDefines::VAR);
    const QString typeName = match.captured(3);
    const QStringRef name = match.capturedRef(4);
    if (!containsFolded(storageTypes, storage) || !containsFolded(dataTypes, typeName)
        || name.isEmpty()) {
        return false;
    }
    const int type = types.valueOf.value(typeName.toUpper(), -1);
    int d1 = 0, d2 = 0, d3 = 0;
    if (!readDimensions(match.capturedRef(5), &d1, &d2, &d3))
        return false;
    const qint64 product = qint64(d1) * d2; // an absent dimension counts 0 here
    if ((d3 != 0 && product > MaxElements) || product * d3 > MaxElements)
        return false;

    QStringList values;
    const bool hasLiteral = !pattern(dataTypeElementKey(type)).isEmpty();
    if (hasLiteral && !readElements(match.captured(6), type, d1, d2, d3, &values))
        return false;

    var->scope = scopes.valueOf.value(scope, -1);
    var->storage = storages.valueOf.value(storage, -1);
    var->type = type;
    var->name = name.toString();
    var->setDimensions(d1, d2, d3);
    var->elements.clear();
    if (!hasLiteral)
        return true;
    if (d1 == 0) {
        var->setElement(values.first(), 0, 0, 0);
        return true;
    }
    int next = 0;
    for (int i = 1; i <= d1; ++i) {
        for (int j = d2 ? 1 : 0; j <= d2; ++j) {
            for (int k = d3 ? 1 : 0; k <= d3; ++k)
                var->setElement(values.at(next++), i, j, k);
        }
    }
    return true;
}

// The same as captures(line, pattern("var")) in time linear in the line's length.
//
// The declaration pattern is not anchored, and every one of its parts may begin with blanks
// ("\s*") or a name ("[A-Za-z0-9_]+"). Searched from every character, a long run of name
// characters that is no declaration was read again from each of its characters: a line of
// 16 000 letters took a second, one of 64 000 twenty. But a match that starts after a name
// character or after a blank implies one that starts a character earlier (the leading name
// or blanks take that character too), so the leftmost match, the one the search finds,
// starts at the line's start or after some other character. Only those starts are tried, in
// order, each anchored there, which gives the search's own match. A character outside ASCII
// counts as "other": trying a start too many changes nothing but time.
//
// Each search would first check the whole line for broken UTF-16, so a long line of other
// characters (punctuation), where every start is tried, took time by the square of its
// length. The line is checked once here (a lone surrogate becomes U+FFFD) and the searches
// skip the check.
QStringList KNGrammar::declarationCaptures(const QString &line) const
{
    int count = 0;
    const QRegularExpressionMatch match = declarationMatch(line, &count);
    if (!match.hasMatch())
        return QStringList();
    QStringList groups;
    groups.reserve(count);
    for (int i = 1; i <= count; ++i)
        groups.append(match.captured(i));
    return groups;
}

QRegularExpressionMatch KNGrammar::declarationMatch(const QString &line, int *groups) const
{
    QString text = line.trimmed();
    // Most lines hold no surrogate at all: they are passed over without a write access.
    int firstSurrogate = 0;
    const QChar *const chars = text.constData();
    while (firstSurrogate < text.size() && !chars[firstSurrogate].isSurrogate())
        ++firstSurrogate;
    for (int i = firstSurrogate; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    std::optional<AnchoredExpression> made;
    const AnchoredExpression &anchored = anchoredByKey(QStringLiteral("var"), &made);
    const QRegularExpression &expression = anchored.expression;
    const QRegularExpression::MatchOptions options =
        anchored.options | QRegularExpression::DontCheckSubjectStringMatchOption;
    const auto absorbs = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == ' ' || (u >= '\t' && u <= '\r');
    };
    QRegularExpressionMatch match =
        expression.match(text, 0, QRegularExpression::NormalMatch, options);
    for (int start = 1; !match.hasMatch() && start <= text.size(); ++start) {
        if (!absorbs(text.at(start - 1)))
            match = expression.match(text, start, QRegularExpression::NormalMatch, options);
    }
    if (match.hasMatch())
        *groups = expression.captureCount();
    return match;
}

// The first three runs of digits in the brackets after the name. A number too large to be
// read refuses the declaration: no text could give that many elements.
bool KNGrammar::readDimensions(const QStringRef &brackets, int *d1, int *d2, int *d3) const
{
    int *dims[] = {d1, d2, d3};
    int found = 0;
    for (int pos = 0; pos < brackets.size() && found < 3;) {
        if (!isAsciiDigit(brackets.at(pos))) {
            ++pos;
            continue;
        }
        int end = pos;
        while (end < brackets.size() && isAsciiDigit(brackets.at(end)))
            ++end;
        bool ok = false;
        *dims[found++] = brackets.mid(pos, end - pos).toInt(&ok);
        if (!ok)
            return false;
        pos = end;
    }
    return true;
}

// The element texts of the initial value: exactly one per element of the declared shape, no
// empty one. An absent dimension counts one element for the count.
bool KNGrammar::readElements(const QString &value, int type, int d1, int d2, int d3,
                             QStringList *values) const
{
    QVector<int> levels;
    if (d1 > 0) {
        levels.append(d1);
        if (d2 > 0) {
            levels.append(d2);
            if (d3 > 0)
                levels.append(d3);
        }
    }
    const qint64 required = qint64(qMax(d1, 1)) * qMax(d2, 1) * qMax(d3, 1);
    qint64 written = 1;
    for (int size : qAsConst(levels))
        written *= size;
    if (written < required)
        return false;

    // The element patterns that hold double quotes (texts, task names, work objects) hold
    // them as required characters, so every element takes at least that many.
    std::optional<AnchoredExpression> made;
    const AnchoredExpression &element = anchoredByKey(dataTypeElementKey(type), &made);
    const ValueListMatcher matcher(element.expression, element.options, element.quotes);
    if (!matcher.match(value.trimmed(), levels, values) || values->isEmpty())
        return false;
    for (const QString &text : qAsConst(*values)) {
        if (text.isEmpty())
            return false;
    }
    return values->size() >= required;
}

bool KNGrammar::parseFunc(const QString &line, KNFunc *func) const
{
    int groups = 0;
    const QRegularExpressionMatch match = matchByKey(line, QStringLiteral("func_in_line"), &groups);
    if (!match.hasMatch() || groups < 3)
        return false;
    static const EnumIndex scopes("ScopeType");
    static const EnumIndex kinds("FuncType");
    QString scope = match.capturedRef(1).toString().toUpper();
    const QString kind = match.capturedRef(2).toString().toUpper();
    if (scope.isEmpty()) {
        const bool trap = kind == kinds.keyOf.value(KNDefines::TRAP);
        scope = scopes.keyOf.value(trap ? KNDefines::GLOBAL : KNDefines::LOCAL);
    }
    const QStringRef name = match.capturedRef(3);
    if (!containsFolded(scopeTypes, scope) || !containsFolded(funcTypes, kind) || name.isEmpty())
        return false;
    func->scope = scopes.valueOf.value(scope, -1);
    func->type = kinds.valueOf.value(kind, -1);
    func->name = name.toString();
    return true;
}

bool KNGrammar::parseFuncEnd(const QString &line, KNFunc *func) const
{
    const QStringList groups = capturesByKey(line, QStringLiteral("func_end"));
    if (groups.isEmpty())
        return false;
    func->type = funcTypeFromName(groups.first().toUpper());
    return true;
}

// A key occurs as a whole word exactly when a maximal run of word characters equals it, so
// one pass over the words of the line answers for all keys at once; the lowest value wins,
// as the keys are tried in the order of the enumeration.
bool KNGrammar::findInstruction(const QString &line, KNIns *ins) const
{
    int type = -1;
    for (int pos = 0; pos < line.size();) {
        if (!isWordCharacter(line.at(pos))) {
            ++pos;
            continue;
        }
        int end = pos + 1;
        while (end < line.size() && isWordCharacter(line.at(end)))
            ++end;
        const auto it = m_instructionByWord.constFind(line.mid(pos, end - pos).toLower());
        if (it != m_instructionByWord.cend() && (type < 0 || it.value() < type))
            type = it.value();
        pos = end;
    }
    if (type < 0)
        return false;
    const QMetaEnum groups = QMetaEnum::fromType<KNDefines::InsGroup>();
    for (int i = 0; i < groups.keyCount(); ++i) {
        const int group = groups.value(i);
        if (groupInstructions.value(group).contains(type)) {
            ins->group = group;
            ins->type = type;
            ins->text = line;
            return true;
        }
    }
    return false;
}

void KNGrammar::indexInstructionWords()
{
    const QMetaEnum types = QMetaEnum::fromType<KNDefines::InstructionType>();
    for (int i = 0; i < types.keyCount(); ++i) {
        const QString word = QString::fromLatin1(types.key(i)).toLower();
        const auto it = m_instructionByWord.constFind(word);
        if (it == m_instructionByWord.cend() || types.value(i) < it.value())
            m_instructionByWord.insert(word, types.value(i));
    }
}

QString KNGrammar::composeFunc(const KNFunc &func) const
{
    const bool procedure = func.type == KNDefines::PROC;
    const QString scope = procedure
        ? enumKey(QStringLiteral("ScopeType"), func.scope) + QLatin1Char(' ')
        : QString();
    // One multi-argument fill: a name never has its own text taken for a place marker.
    return QStringLiteral("%1%2 %3%5%4\t%4END%2")
        .arg(scope, enumKey(QStringLiteral("FuncType"), func.type), func.name,
             QStringLiteral("\n"), procedure ? QStringLiteral("()") : QString());
}

// Why a declaration of this type and shape cannot be written, or an empty text. The initial
// value has one element per index of the shape, so the shape is checked before any is made.
QString KNGrammar::declarationShapeError(const KNVar &var) const
{
    if (dataTypeName(var.type).isEmpty() || var.type == KNDefines::NONE)
        return tr("%1 has no type of the language.").arg(var.name);
    // The dimensions the declaration uses: up to the first absent one.
    QList<int> used;
    for (int i = 0; i < 3 && var.dims.value(i) != 0; ++i)
        used.append(var.dims.value(i));
    qint64 count = 1;
    for (int size : qAsConst(used)) {
        if (size < 0)
            return tr("The array %1 has a negative dimension.").arg(var.name);
        count = size > MaxWrittenElements ? MaxWrittenElements + 1 : count * size;
        if (count > MaxWrittenElements)
            break;
    }
    if (used.size() == 3 && count > MaxElements) {
        return tr("The array %1 has more than %2 elements in three dimensions; the language "
                  "cannot read such a declaration.")
            .arg(var.name)
            .arg(MaxElements);
    }
    if (count > MaxWrittenElements) {
        return tr("The array %1 has more than %2 elements.")
            .arg(var.name)
            .arg(MaxWrittenElements);
    }
    return QString();
}

// The line goes into a program file as it is: a name or an element that could end the line
// or hide characters in it refuses the whole declaration, and so does a type or a shape the
// language cannot read back.
QString KNGrammar::composeVar(const KNVar &var, QString *error) const
{
    const QString shapeError = declarationShapeError(var);
    if (!shapeError.isEmpty()) {
        if (error)
            *error = shapeError;
        return QString();
    }
    const QString value = var.valueText(this);
    const int inName = controlCharacterAt(var.name);
    const int inValue = controlCharacterAt(value);
    if (inName >= 0 || inValue >= 0) {
        if (error) {
            const QString code =
                codePoint(inName >= 0 ? var.name.at(inName) : value.at(inValue));
            *error = inName >= 0
                ? tr("The variable name holds a line break or another control character (%1); "
                     "a declaration cannot carry it.").arg(code)
                : tr("The initial value of %1 holds a line break or another control character "
                     "(%2); a declaration cannot carry it.").arg(var.name, code);
        }
        return QString();
    }
    QString line = QStringLiteral("%1 %2 %3 %4%5")
                       .arg(enumKey(QStringLiteral("ScopeType"), var.scope),
                            enumKey(QStringLiteral("StorageType"), var.storage),
                            dataTypeName(var.type).toLower(), var.name, var.dimensionText());
    if (!value.isEmpty())
        line += QStringLiteral(" = ") + value;
    return line;
}
