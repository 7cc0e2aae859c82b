#include "language/kngrammar.h"

#include "language/kndefines.h"

#include <QMetaEnum>
#include <QRegExp>

#include <atomic>

namespace {

std::atomic<const KNGrammar *> s_shared{nullptr};

// One enumeration of KNDefines as tables: the parsers turn keys into values and back on
// every line they read, and the meta-enumeration answers only by walking its keys.
struct EnumTable
{
    QStringList keys;             // in declaration order
    QHash<int, QString> keyOf;    // the first key of each value
    QHash<QString, int> valueOf;  // the first value of each key
};

// Filled once, on first use, and only read afterwards (from any thread).
const EnumTable *enumTable(const QString &enumName)
{
    static const QHash<QString, EnumTable> tables = [] {
        QHash<QString, EnumTable> all;
        const QMetaObject &meta = KNDefines::staticMetaObject;
        for (int e = 0; e < meta.enumeratorCount(); ++e) {
            const QMetaEnum metaEnum = meta.enumerator(e);
            EnumTable table;
            for (int i = 0; i < metaEnum.keyCount(); ++i) {
                const QString key = QLatin1String(metaEnum.key(i));
                const int value = metaEnum.value(i);
                table.keys.append(key);
                if (!table.keyOf.contains(value))
                    table.keyOf.insert(value, key);
                if (!table.valueOf.contains(key))
                    table.valueOf.insert(key, value);
            }
            all.insert(QLatin1String(metaEnum.name()), table);
        }
        return all;
    }();
    const auto it = tables.constFind(enumName);
    return it == tables.cend() ? nullptr : &it.value();
}

// The table keys of every value of an enumeration, made once (the parsers ask for them on
// every line they read): the prefix and the value's first key. A value of no key gets the
// prefix alone.
class TableKeys
{
public:
    TableKeys(const char *prefix, const char *enumName) : m_prefix(prefix)
    {
        const EnumTable *table = enumTable(QLatin1String(enumName));
        if (!table)
            return;
        for (auto it = table->keyOf.cbegin(); it != table->keyOf.cend(); ++it)
            m_keys.insert(it.key(), QLatin1String(prefix) + it.value());
    }
    QString operator()(int value) const
    {
        const auto it = m_keys.constFind(value);
        return it != m_keys.cend() ? it.value() : QLatin1String(m_prefix);
    }

private:
    const char *m_prefix;
    QHash<int, QString> m_keys;
};

// The pattern anchored where the match starts: "\G" (a group around the pattern keeps its
// alternatives together). Empty for a pattern that opens with settings ("(*"), which must
// stay in front.
QString anchoredText(const QString &pattern)
{
    if (pattern.startsWith(QLatin1String("(*")))
        return QString();
    return QLatin1String("\\G(?:") + pattern + QLatin1Char(')');
}

// The table keys whose patterns the parsers match at a given place: the declaration and
// the elements of the initial values.
bool matchedInPlace(const QString &key)
{
    return key == QLatin1String("var") || key.startsWith(QLatin1String("p_"));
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
    const EnumTable *table = enumTable(enumName);
    return table ? table->keys : QStringList();
}

QString KNGrammar::enumKey(const QString &enumName, int value)
{
    const EnumTable *table = enumTable(enumName);
    return table ? table->keyOf.value(value) : QString();
}

int KNGrammar::enumValue(const QString &enumName, const QString &key)
{
    const EnumTable *table = enumTable(enumName);
    return table ? table->valueOf.value(key, -1) : -1;
}

// Asked for on every statement a parser reads.
QString KNGrammar::instructionTypeName(int type)
{
    static const EnumTable *const table = enumTable(QStringLiteral("InstructionType"));
    return table ? table->keyOf.value(type) : QString();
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
    static const TableKeys keys("s_", "InstructionType");
    return keys(type);
}

QString KNGrammar::dataTypeTemplateKey(int type)
{
    static const TableKeys keys("s_", "DataType");
    return keys(type);
}

QString KNGrammar::instructionCaptureKey(int type)
{
    static const TableKeys keys("c_", "InstructionType");
    return keys(type);
}

QString KNGrammar::dataTypeCaptureKey(int type)
{
    static const TableKeys keys("c_", "DataType");
    return keys(type);
}

QString KNGrammar::instructionElementKey(int type)
{
    static const TableKeys keys("p_", "InstructionType");
    return keys(type);
}

QString KNGrammar::dataTypeElementKey(int type)
{
    static const TableKeys keys("p_", "DataType");
    return keys(type);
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

QRegularExpressionMatch KNGrammar::matchByKey(const QString &text, const QString &key,
                                              int *groups) const
{
    const auto it = m_byKey.constFind(key);
    const QRegularExpression expression = it != m_byKey.cend()
            && it.value().pattern() == patterns.value(key)
        ? it.value()
        : compiled(pattern(key), false);
    const QRegularExpressionMatch match = expression.match(text.trimmed());
    if (match.hasMatch())
        *groups = expression.captureCount();
    return match;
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
        const QString anchored = matchedInPlace(it.key()) ? anchoredText(text) : QString();
        if (!anchored.isEmpty()) {
            m_anchored.insert(it.key(), AnchoredExpression{
                text, QRegularExpression(anchored, optionsFor(false)), {},
                int(text.count(QLatin1Char('"')))});
        }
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

const KNGrammar::AnchoredExpression &
KNGrammar::anchoredByKey(const QString &key, std::optional<AnchoredExpression> *made) const
{
    const auto source = patterns.constFind(key);
    const auto it = m_anchored.constFind(key);
    if (it != m_anchored.cend() && source != patterns.cend() && it.value().source == *source)
        return it.value();
    // A pattern changed since construction: anchored by the option, at the slower pace.
    const QString text = pattern(key);
    made->emplace(AnchoredExpression{text, compiledByKey(key),
                                     QRegularExpression::AnchoredMatchOption,
                                     int(text.count(QLatin1Char('"')))});
    return **made;
}
