/*
 * Converts between module-object trees and JSON text. JsonWriter walks a node's subtree and
 * streams text in QJsonDocument's layout into a ByteSink. JsonReader parses a ByteSource straight
 * into a flat preorder vector of TreeData entries, where each entry's span counts itself and every
 * entry below it. When that strict reader gives up, read clears the entries and returns false;
 * fromValue then fills the same layout from an already parsed QJsonValue. A leaveOut list drops
 * named top-level members on every path.
 */
#include "jsoncodec_p.h"

#include "bytestream_p.h"
#include "treeeditor_p.h"

#include <core/moduleobject.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace doral {

namespace {

using Entry = TreeData::Entry;

// As deep as Qt's own JSON parser goes.
const int MaxDepth = 1024;

// Element names start with '#'. A node is written as an array only when every child has such a
// name, so a single other name makes it an object.
bool isElementName(const QString &name)
{
    return name.startsWith(QLatin1Char('#'));
}

// exportToJson's text in QJsonDocument's layout, produced node by node.
class JsonWriter
{
public:
    JsonWriter(ByteSink &out, bool indented) : m_out(out), m_indented(indented) {}

    // leaveOut is passed only for the top node, and recursion drops it to null. With it, the top
    // is always written as an object. Without it, a childless node is written by its shape and a
    // parent by its children's names.
    void node(const ModuleObject *node, int level, const QStringList *leaveOut = nullptr)
    {
        const QVector<ModuleObject *> children = node->cmobjs();
        // This is a value-shaped leaf holding structured data. toObject gives an empty object when
        // the stored value is no JSON object, so a stored list, for example, is written as {}.
        if (children.isEmpty() && leaveOut && node->shape() == ModuleObject::ValueShape) {
            // A structured value: its object without the members left out.
            QJsonObject object = QJsonValue::fromVariant(node->get()).toObject();
            for (const QString &name : *leaveOut)
                object.remove(name);
            json(object, level);
            return;
        }
        // An empty list or object is written as its two brackets. In indented mode at level 1 that
        // is "[", a newline, four spaces and "]".
        if (children.isEmpty() && !leaveOut) {
            if (node->shape() == ModuleObject::ListShape)
                close('[', ']', level);
            else if (node->shape() == ModuleObject::ObjectShape)
                close('{', '}', level);
            else
                value(node->get(), level);
            return;
        }
        bool array = true;
        for (int i = 0; i < children.size() && array; ++i)
            array = isElementName(children.at(i)->name());
        if (array && !leaveOut) {
            m_out.put('[');
            for (int i = 0; i < children.size(); ++i) {
                item(i == 0, level);
                this->node(children.at(i), level + 1);
            }
            close(0, ']', level);
            return;
        }
        // A JSON object's members in its own order (QString order); the last of equal
        // names stands, as it would in a QJsonObject. A top with members left out is an
        // object, an empty one when it was anything else.
        std::vector<std::pair<QString, const ModuleObject *>> members;
        members.reserve(size_t(children.size()));
        // When every child is an element but names are left out, no member is collected, so a list
        // top is written as an empty object.
        for (const ModuleObject *child : array ? QVector<ModuleObject *>() : children) {
            if (!leaveOut || !leaveOut->contains(child->name()))
                members.emplace_back(child->name(), child);
        }
        // Stable sorting keeps children of equal name in their original order, so the skip below
        // keeps the last one. For example, children b, a, b sort to a, b, b and the first b is
        // dropped.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        m_out.put('{');
        bool first = true;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].first == members[i].first)
                continue;
            item(first, level);
            first = false;
            key(members[i].first);
            this->node(members[i].second, level + 1);
        }
        close(0, '}', level);
    }

    void value(const QVariant &value, int level)
    {
        switch (value.userType()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            m_out.put("null");
            return;
        case QMetaType::Bool:
            if (value.toBool())
                m_out.put("true");
            else
                m_out.put("false");
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            number(value.toDouble());
            return;
        case QMetaType::QString:
            string(value.toString());
            return;
        default:
            // Other types take QJsonValue::fromVariant's conversion. Anything it turns into Null
            // or Undefined is written as null by json's default branch.
            json(QJsonValue::fromVariant(value), level);
        }
    }

    void json(const QJsonValue &value, int level)
    {
        switch (value.type()) {
        case QJsonValue::Bool:
            this->value(value.toBool(), level);
            break;
        case QJsonValue::Double:
            number(value.toDouble());
            break;
        case QJsonValue::String:
            string(value.toString());
            break;
        case QJsonValue::Array: {
            const QJsonArray array = value.toArray();
            m_out.put('[');
            for (int i = 0; i < array.size(); ++i) {
                item(i == 0, level);
                json(array.at(i), level + 1);
            }
            close(0, ']', level);
            break;
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            m_out.put('{');
            // QJsonObject iterates its keys in ascending order, the same order node() gives tree
            // members.
            for (auto it = object.begin(); it != object.end(); ++it) {
                item(it == object.begin(), level);
                key(it.key());
                json(it.value(), level + 1);
            }
            close(0, '}', level);
            break;
        }
        default:
            m_out.put("null");
        }
    }

private:
    // Before a member or element of a container at level.
    void item(bool first, int level)
    {
        // For example, a second member at level 0 in indented mode gets ",", a newline and four
        // spaces; compact mode gets only the comma.
        if (!first)
            m_out.put(',');
        if (m_indented) {
            m_out.put('\n');
            m_out.spaces(4 * (level + 1));
        }
    }
    // The end of a container at level; open: also its start (an empty one).
    void close(char open, char end, int level)
    {
        if (open)
            m_out.put(open);
        if (m_indented) {
            m_out.put('\n');
            m_out.spaces(4 * level);
        }
        m_out.put(end);
    }
    void key(const QString &name)
    {
        string(name);
        if (m_indented)
            m_out.put(": ");
        else
            m_out.put(':');
    }
    void number(double d)
    {
        if (!std::isfinite(d)) {
            m_out.put("null");
            return;
        }
        // Whole numbers as QJsonDocument writes them: all digits, never an exponent.
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, qint64(d)).ptr;
            m_out.put(digits, int(end - digits));
            return;
        }
        // Larger whole numbers below 2^64 keep the 'f' form with no exponent. Fractions and
        // anything larger take the shortest 'g' form, so 0.5 prints as "0.5".
        const bool whole = d == std::floor(d) && std::fabs(d) < 18446744073709551616.0;
        m_out.put(QByteArray::number(d, whole ? 'f' : 'g', QLocale::FloatingPointShortest));
    }
    void string(const QString &text)
    {
        bool plain = true;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 0x20 || u > 0x7e || u == '"' || u == '\\') {
                plain = false;
                break;
            }
        }
        if (!plain) {
            // Escapes and other scripts exactly as QJsonDocument writes them.
            const QByteArray one =
                QJsonDocument(QJsonArray{QJsonValue(text)}).toJson(QJsonDocument::Compact);
            m_out.put(one.constData() + 1, one.size() - 2);
            return;
        }
        m_out.put('"');
        for (const QChar c : text)
            m_out.put(char(c.unicode()));
        m_out.put('"');
    }

    ByteSink &m_out;
    bool m_indented;
};

// JSON text read straight into plain data. It takes the documents this program writes and
// their like (members in ascending order, UTF-8); anything else (members out of order or
// twice, odd escapes, another encoding, a syntax error) makes it give up, and the caller
// reads the file through QJsonDocument instead, which also says what is wrong.
class JsonReader
{
public:
    JsonReader(ByteSource &in, std::vector<Entry> &entries, const QStringList &leaveOut)
        : m_in(in), m_entries(entries), m_leaveOut(leaveOut)
    {
        // Reserved room stays when the text is emptied for the next string.
        m_text.reserve(256);
    }

    // The top must be an object or an array, and only white space may follow it. A read error on
    // the device also fails the whole document.
    bool document()
    {
        // A first byte 0xEF is accepted only as the start of a UTF-8 byte order mark; any other
        // sequence starting with it fails.
        if (m_in.peek() == 0xEF && !m_in.skip("\xEF\xBB\xBF"))
            return false;
        const int c = space();
        if (c != '{' && c != '[')
            return false;
        if (!value(QString(), 0))
            return false;
        return space() == -1 && !m_in.failed();
    }

private:
    int space() { return m_in.skipSpace(); }

    // Appends this value's entry, then its children's entries after it. back() names this entry
    // only until a child is appended, so the span and string value go through at. For example, [1,
    // 2] gives three entries: the top with span 3 and each element with span 1.
    bool value(const QString &name, int depth)
    {
        const size_t at = m_entries.size();
        m_entries.emplace_back();
        m_entries.back().name = name;
        const int c = space();
        bool ok = false;
        switch (c) {
        case '{':
            m_entries.back().shape = ModuleObject::ObjectShape;
            // Nesting deeper than MaxDepth makes the reader give up.
            ok = depth < MaxDepth && object(depth);
            break;
        case '[':
            m_entries.back().shape = ModuleObject::ListShape;
            ok = depth < MaxDepth && array(depth);
            break;
        case '"': {
            m_in.get();
            bool ascii = true;
            ok = string(&ascii);
            if (ok) {
                m_entries[at].value = ascii
                    ? QString::fromLatin1(m_text.constData(), m_text.size())
                    : QString::fromUtf8(m_text.constData(), m_text.size());
            }
            break;
        }
        case 't':
            ok = m_in.skip("true");
            m_entries.back().value = true;
            break;
        case 'f':
            ok = m_in.skip("false");
            m_entries.back().value = false;
            break;
        case 'n':
            ok = m_in.skip("null");
            break;
        default:
            // Any other byte, including -1 at the end of input, goes to number(), which fails when
            // no digit is found.
            ok = number(&m_entries.back().value);
        }
        m_entries[at].span = int(m_entries.size() - at);
        return ok;
    }

    bool object(int depth)
    {
        m_in.get();
        if (space() == '}') {
            m_in.get();
            return true;
        }
        QString previous;
        for (bool first = true;; first = false) {
            bool ascii = true;
            // Each member needs a quoted key; the comma operator consumes the opening quote before
            // string() reads the rest.
            if (space() != '"' || (m_in.get(), !string(&ascii)))
                return false;
            // Keys go through m_names so equal keys share one QString. A key that does not come
            // strictly after the previous one (for example "b" then "a", or "a" twice) makes the
            // reader give up.
            const QString key = m_names.name(m_text, ascii);
            // QJsonObject keeps its members in this order, once each.
            if (!first && !(previous < key))
                return false;
            if (space() != ':')
                return false;
            m_in.get();
            const size_t member = m_entries.size();
            if (!value(key, depth + 1))
                return false;
            // A left-out top-level member is still parsed, so its syntax is checked. Its entries
            // are then dropped by cutting the vector back to where they began. previous is still
            // updated, so the order check continues.
            if (depth == 0 && m_leaveOut.contains(key))
                m_entries.resize(member);
            previous = key;
            // Skips space, then consumes the next byte, which must either close the object or
            // separate it from the next member.
            const int c = (space(), m_in.get());
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }

    bool array(int depth)
    {
        m_in.get();
        if (space() == ']') {
            m_in.get();
            return true;
        }
        for (int index = 0;; ++index) {
            // Elements are named by TreeEditor::elementName from their position, starting at 0.
            if (!value(TreeEditor::elementName(index), depth + 1))
                return false;
            const int c = (space(), m_in.get());
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
    }

    static int hex(int c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits, in either case, into code. For example, "00e9" gives 0xE9; a
    // short or non-hex sequence fails.
    bool unit(uint *code)
    {
        *code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex(m_in.get());
            if (digit < 0)
                return false;
            *code = *code * 16 + uint(digit);
        }
        return true;
    }

    // Encodes one code point as one to four UTF-8 bytes; for example, 0xE9 gives 0xC3 0xA9.
    void utf8(uint code)
    {
        if (code < 0x80) {
            m_text.append(char(code));
        } else if (code < 0x800) {
            m_text.append(char(0xc0 | (code >> 6)));
            m_text.append(char(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            m_text.append(char(0xe0 | (code >> 12)));
            m_text.append(char(0x80 | ((code >> 6) & 0x3f)));
            m_text.append(char(0x80 | (code & 0x3f)));
        } else {
            m_text.append(char(0xf0 | (code >> 18)));
            m_text.append(char(0x80 | ((code >> 12) & 0x3f)));
            m_text.append(char(0x80 | ((code >> 6) & 0x3f)));
            m_text.append(char(0x80 | (code & 0x3f)));
        }
    }

    // The text of a string (its opening quote read) as UTF-8 in m_text.
    bool string(bool *ascii)
    {
        m_text.resize(0);
        for (;;) {
            const int c = m_in.get();
            if (c == '"')
                break;
            // Values below 0x20 include -1 at the end of input, so an unterminated string fails,
            // as does any raw control character.
            if (c < 0x20)
                return false;
            // Raw bytes from 0x80 up are copied unchecked here and validated together at the end.
            if (c >= 0x80) {
                *ascii = false;
                m_text.append(char(c));
                continue;
            }
            if (c != '\\') {
                m_text.append(char(c));
                continue;
            }
            const int e = m_in.get();
            switch (e) {
            case '"': case '\\': case '/': m_text.append(char(e)); break;
            case 'b': m_text.append('\b'); break;
            case 'f': m_text.append('\f'); break;
            case 'n': m_text.append('\n'); break;
            case 'r': m_text.append('\r'); break;
            case 't': m_text.append('\t'); break;
            case 'u': {
                uint code = 0;
                if (!unit(&code))
                    return false;
                if (code >= 0xdc00 && code <= 0xdfff)
                    return false;
                if (code >= 0xd800 && code <= 0xdbff) {
                    uint low = 0;
                    if (!m_in.skip("\\u") || !unit(&low) || low < 0xdc00 || low > 0xdfff)
                        return false;
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                }
                if (code >= 0x80)
                    *ascii = false;
                utf8(code);
                break;
            }
            default:
                return false;
            }
        }
        // Only text containing non-ASCII bytes is checked. Escapes always add well-formed UTF-8,
        // so a failure here comes from raw input bytes.
        return *ascii || isUtf8(m_text.constData(), m_text.size());
    }

    // A number in JSON's own grammar, read as QJsonDocument reads it: a real number, a
    // whole one first made a real one (so "-0" is 0).
    bool number(QVariant *value)
    {
        // At most 64 bytes of number text are taken; a longer number makes the reader give up.
        char text[64];
        int size = 0;
        bool whole = true;
        // Collects every byte that may appear in a number, then checks the grammar below. For
        // example, "1-2" is collected whole and rejected because p stops before the end.
        for (int c = m_in.peek(); (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'
                                  || c == 'e' || c == 'E';
             c = m_in.peek()) {
            if (size == int(sizeof text))
                return false;
            whole = whole && c != '.' && c != 'e' && c != 'E';
            text[size++] = char(m_in.get());
        }
        const char *p = text;
        const char *end = text + size;
        // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
        const auto digits = [&p, end] {
            const char *from = p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            return p > from;
        };
        if (p < end && *p == '-')
            ++p;
        // A leading zero may be followed only by a fraction or an exponent, so "01" leaves p
        // before the end and fails.
        if (p < end && *p == '0')
            ++p;
        else if (!digits())
            return false;
        if (p < end && *p == '.' && (++p, !digits()))
            return false;
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-'))
                ++p;
            if (!digits())
                return false;
        }
        if (p != end)
            return false;
        double d = 0;
        // A value outside a double's range, such as "1e999", makes from_chars report an error, and
        // the reader gives up.
        const auto result = std::from_chars(text, end, d);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
        // Assigning 0 replaces -0.0 with +0.0, because -0.0 == 0 is true. A fraction such as
        // "-0.0" keeps its sign.
        if (whole && d == 0)
            d = 0;
        *value = d;
        return true;
    }

    ByteSource &m_in;
    std::vector<Entry> &m_entries;
    const QStringList &m_leaveOut;
    ByteNames m_names;
    QByteArray m_text;
};

// Lays out the entries as JsonReader does: this value first, then its members in QJsonObject's key
// order or its elements by index, with span counting all of them. A null leaves the entry's value
// empty.
void fromJson(std::vector<Entry> &entries, const QString &name, const QJsonValue &value)
{
    const size_t at = entries.size();
    entries.emplace_back();
    entries.back().name = name;
    switch (value.type()) {
    case QJsonValue::Array: {
        entries.back().shape = ModuleObject::ListShape;
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            fromJson(entries, TreeEditor::elementName(i), array.at(i));
        break;
    }
    case QJsonValue::Object: {
        entries.back().shape = ModuleObject::ObjectShape;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            fromJson(entries, it.key(), it.value());
        break;
    }
    case QJsonValue::Bool:
        entries.back().value = value.toBool();
        break;
    case QJsonValue::Double:
        entries.back().value = value.toDouble();
        break;
    case QJsonValue::String:
        entries.back().value = value.toString();
        break;
    default:
        break;
    }
    entries[at].span = int(entries.size() - at);
}

} // namespace

// For example, a value-shaped leaf holding the number 5 makes no document, so write returns false
// and writes nothing. A leaf holding a map that QJsonValue converts to an object does make one.
bool JsonCodec::makesDocument(const ModuleObject *node, const QStringList &leaveOut)
{
    // Only objects and arrays make a document; a top with members left out is an object.
    if (!leaveOut.isEmpty() || node->cmobjCount() > 0
        || node->shape() != ModuleObject::ValueShape)
        return true;
    const QJsonValue value = QJsonValue::fromVariant(node->get());
    return value.isObject() || value.isArray();
}

bool JsonCodec::write(QIODevice *device, const ModuleObject *node, bool indented,
                      const QStringList &leaveOut)
{
    if (!makesDocument(node, leaveOut))
        return false;
    ByteSink out(device);
    // An empty leaveOut is passed as null so the writer's leave-out branches stay off.
    JsonWriter(out, indented).node(node, 0, leaveOut.isEmpty() ? nullptr : &leaveOut);
    if (indented)
        out.put('\n');
    // The sink's flush reports whether the device took every byte of every piece, not only of this
    // last one.
    return out.flush();
}

bool JsonCodec::read(QIODevice *device, std::vector<Entry> *entries,
                     const QStringList &leaveOut)
{
    // The entries are cleared before reading and again after a failure, so a partial parse is
    // never left for the caller.
    entries->clear();
    ByteSource in(device);
    if (JsonReader(in, *entries, leaveOut).document())
        return true;
    entries->clear();
    return false;
}

void JsonCodec::fromValue(const QJsonValue &value, std::vector<Entry> *entries,
                          const QStringList &leaveOut)
{
    entries->clear();
    // Left-out names apply only when the top is an object; for an array or a plain value the list
    // is ignored.
    if (!leaveOut.isEmpty() && value.isObject()) {
        QJsonObject object = value.toObject();
        for (const QString &key : leaveOut)
            object.remove(key);
        fromJson(*entries, QString(), object);
        return;
    }
    fromJson(*entries, QString(), value);
}

} // namespace doral
