#include "language/kngrammar.h"

#include "language/kndefines.h"

#include <QMetaEnum>
#include <QRegExp>

#include <atomic>

namespace {

std::atomic<const KNGrammar *> s_shared{nullptr};

QMetaEnum metaEnum(const QString &enumName)
{
    const QMetaObject &meta = KNDefines::staticMetaObject;
    const int index = meta.indexOfEnumerator(enumName.toLatin1().constData());
    return index < 0 ? QMetaEnum() : meta.enumerator(index);
}

QString prefixed(const char *prefix, const QString &key)
{
    return QLatin1String(prefix) + key;
}

QRegularExpression::PatternOptions optionsFor(bool minimal)
{
    QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption;
    if (minimal)
        options |= QRegularExpression::InvertedGreedinessOption;
    return options;
}

} // namespace

KNGrammar::KNGrammar(QObject *parent)
    : QObject(parent)
{
    // The pattern builder joins these lists into alternatives, so they come first.
    scopeTypes = enumKeys(QStringLiteral("ScopeType"));
    storageTypes = enumKeys(QStringLiteral("StorageType"));
    const QStringList typeKeys = enumKeys(QStringLiteral("DataType"));
    for (int i = 1; i < typeKeys.size(); ++i) // without NONE, which is no type
        dataTypes.append(typeKeys.at(i).toLower());
    funcTypes = enumKeys(QStringLiteral("FuncType"));

    initPatterns();
    initDataTypes();
    buildInstructionCatalogue();
    initInstructionTemplates();
    compilePatterns();
    indexInstructionWords();
    indexTemplateFields();
}

KNGrammar::~KNGrammar()
{
    const KNGrammar *self = this;
    s_shared.compare_exchange_strong(self, nullptr);
}

const KNGrammar *KNGrammar::shared()
{
    return s_shared.load();
}

void KNGrammar::setShared(const KNGrammar *grammar)
{
    s_shared.store(grammar);
}

QStringList KNGrammar::enumKeys(const QString &enumName)
{
    const QMetaEnum meta = metaEnum(enumName);
    QStringList keys;
    for (int i = 0; i < meta.keyCount(); ++i)
        keys.append(QLatin1String(meta.key(i)));
    return keys;
}

QString KNGrammar::enumKey(const QString &enumName, int value)
{
    const QMetaEnum meta = metaEnum(enumName);
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (meta.value(i) == value)
            return QLatin1String(meta.key(i));
    }
    return QString();
}

int KNGrammar::enumValue(const QString &enumName, const QString &key)
{
    const QMetaEnum meta = metaEnum(enumName);
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (key == QLatin1String(meta.key(i)))
            return meta.value(i);
    }
    return -1;
}

// Asked for on every statement a parser reads: the keys are looked up by value in a table
// listed once from the meta-enumeration (the first key of a value, as enumKey gives it).
QString KNGrammar::instructionTypeName(int type)
{
    static const QHash<int, QString> keys = [] {
        QHash<int, QString> table;
        const QMetaEnum meta = metaEnum(QStringLiteral("InstructionType"));
        for (int i = meta.keyCount() - 1; i >= 0; --i)
            table.insert(meta.value(i), QLatin1String(meta.key(i)));
        return table;
    }();
    return keys.value(type);
}

int KNGrammar::instructionTypeFromName(const QString &name)
{
    return enumValue(QStringLiteral("InstructionType"), name);
}

QString KNGrammar::dataTypeName(int type)
{
    return enumKey(QStringLiteral("DataType"), type);
}

int KNGrammar::dataTypeFromName(const QString &name)
{
    return enumValue(QStringLiteral("DataType"), name.toUpper());
}

int KNGrammar::funcTypeFromName(const QString &name)
{
    return enumValue(QStringLiteral("FuncType"), name);
}

QString KNGrammar::instructionTemplateKey(int type)
{
    return prefixed("s_", instructionTypeName(type));
}

QString KNGrammar::dataTypeTemplateKey(int type)
{
    return prefixed("s_", dataTypeName(type));
}

QString KNGrammar::instructionCaptureKey(int type)
{
    return prefixed("c_", instructionTypeName(type));
}

QString KNGrammar::dataTypeCaptureKey(int type)
{
    return prefixed("c_", dataTypeName(type));
}

QString KNGrammar::instructionElementKey(int type)
{
    return prefixed("p_", instructionTypeName(type));
}

QString KNGrammar::dataTypeElementKey(int type)
{
    return prefixed("p_", dataTypeName(type));
}

QString KNGrammar::pattern(const QString &key) const
{
    return patterns.value(key);
}

QStringList KNGrammar::captures(const QString &text, const QString &pattern, bool minimal) const
{
    return groupsOf(compiled(pattern, minimal), text);
}

// The parsers ask on every line: the table key is short to hash, the pattern text is not.
QStringList KNGrammar::capturesByKey(const QString &text, const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    if (it != m_byKey.cend() && it.value().pattern() == patterns.value(key))
        return groupsOf(it.value(), text);
    return groupsOf(compiled(pattern(key), false), text);
}

QStringList KNGrammar::groupsOf(const QRegularExpression &expression, const QString &text)
{
    const QRegularExpressionMatch match = expression.match(text.trimmed());
    if (!match.hasMatch())
        return QStringList();
    QStringList groups;
    const int count = expression.captureCount();
    groups.reserve(count);
    for (int i = 1; i <= count; ++i)
        groups.append(match.captured(i));
    return groups;
}

QStringList KNGrammar::captureAll(const QString &text, const QString &pattern,
                                  bool minimal) const
{
    QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    expression.setMinimal(minimal);
    QStringList groups;
    int pos = 0;
    while ((pos = expression.indexIn(text, pos)) >= 0) {
        const int length = expression.matchedLength();
        if (length <= 0)
            break;
        groups.append(expression.cap(1));
        pos += length;
    }
    return groups;
}

// Every entry gets its expression here, once, in the form the parsers use; captures() and
// the parsers look expressions up by text or key and make new ones only for texts that are
// not in the table. Each expression is compiled on its first match (the expression object
// serialises that itself, and its copies share the result): compiling all of them here was
// nearly all of the construction's time, at every start, for patterns many runs never match.
void KNGrammar::compilePatterns()
{
    for (auto it = patterns.cbegin(); it != patterns.cend(); ++it) {
        const QString &text = it.value();
        if (!m_greedy.contains(text)) {
            m_greedy.insert(text, QRegularExpression(text, optionsFor(false)));
            m_minimal.insert(text, QRegularExpression(text, optionsFor(true)));
        }
        m_byKey.insert(it.key(), m_greedy.value(text));
    }
}

QRegularExpression KNGrammar::compiled(const QString &patternText, bool minimal) const
{
    const QHash<QString, QRegularExpression> &cache = minimal ? m_minimal : m_greedy;
    const auto it = cache.constFind(patternText);
    if (it != cache.cend())
        return it.value();
    return QRegularExpression(patternText, optionsFor(minimal));
}

QRegularExpression KNGrammar::compiledByKey(const QString &key) const
{
    const auto it = m_byKey.constFind(key);
    if (it != m_byKey.cend() && it.value().pattern() == pattern(key))
        return it.value();
    return compiled(pattern(key), false);
}
