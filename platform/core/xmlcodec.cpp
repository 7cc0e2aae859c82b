#include "xmlcodec_p.h"

#include "bytestream_p.h"

#include <core/finitenumber.h>
#include <core/moduleobject.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMultiHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>

namespace doral {

namespace {

using Entry = TreeData::Entry;

const QString Element = QStringLiteral("mobj");
const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("t");
const QString EncodingAttribute = QStringLiteral("e");
const QString Base64 = QStringLiteral("base64");

// Characters XML 1.0 cannot carry at all, and halves of a surrogate pair without their
// other half (no encoding can carry those: written as they are, they would end the file's
// text there).
bool needsBase64(const QString &text)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const ushort u = text.at(i).unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xfffe || u == 0xffff)
            return true;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 == size || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return true;
        }
    }
    return false;
}

// The document written byte by byte in the layout of QXmlStreamWriter with automatic
// formatting (or none, compact): an element on a line of its own, indented by its depth; a
// value's text inline; an element without text or children closed at once.
class XmlWriter
{
public:
    XmlWriter(ByteSink &out, int indent) : m_out(out), m_indent(indent) {}

    void entry(const TreeData &data, int index, int level)
    {
        const Entry &entry = data.at(index);
        if (entry.span == 1) {
            if (entry.shape == ModuleObject::ListShape)
                empty(entry.name, "list", level);
            else if (entry.shape == ModuleObject::ObjectShape)
                empty(entry.name, "obj", level);
            else
                value(entry.name, entry.value, level);
            return;
        }
        const int end = index + entry.span;
        bool list = true;
        for (int i = index + 1; i < end && list; i += data.at(i).span)
            list = data.at(i).name.startsWith(QLatin1Char('#'));
        open(entry.name, list ? "list" : "obj", level);
        m_out.put('>');
        for (int i = index + 1; i < end; i += data.at(i).span)
            this->entry(data, i, level + 1);
        closeParent(level);
    }

    // The same straight from the nodes (their thread), with no copy of them.
    void node(const ModuleObject *node, int level)
    {
        const QVector<ModuleObject *> children = node->cmobjs();
        if (children.isEmpty()) {
            if (node->shape() == ModuleObject::ListShape)
                empty(node->name(), "list", level);
            else if (node->shape() == ModuleObject::ObjectShape)
                empty(node->name(), "obj", level);
            else
                value(node->name(), node->get(), level);
            return;
        }
        bool list = true;
        for (int i = 0; i < children.size() && list; ++i)
            list = children.at(i)->name().startsWith(QLatin1Char('#'));
        open(node->name(), list ? "list" : "obj", level);
        m_out.put('>');
        for (const ModuleObject *child : children)
            this->node(child, level + 1);
        closeParent(level);
    }

private:
    void newLine(int level)
    {
        if (m_indent >= 0) {
            m_out.put('\n');
            m_out.spaces(level * m_indent);
        }
    }
    void open(const QString &name, const char *type, int level)
    {
        newLine(level);
        m_out.put("<mobj name=\"");
        escaped(name, true);
        m_out.put("\" t=\"");
        m_out.put(type, int(qstrlen(type)));
        m_out.put('"');
    }
    void empty(const QString &name, const char *type, int level)
    {
        open(name, type, level);
        m_out.put("/>");
    }
    void closeParent(int level)
    {
        newLine(level);
        m_out.put("</mobj>");
    }
    void leaf(const QString &name, const char *type, const char *text, int size, int level)
    {
        open(name, type, level);
        m_out.put('>');
        m_out.put(text, size);
        m_out.put("</mobj>");
    }
    void leaf(const QString &name, const char *type, const QString &text, int level)
    {
        if (text.isEmpty()) {
            empty(name, type, level);
            return;
        }
        open(name, type, level);
        if (needsBase64(text)) {
            m_out.put(" e=\"base64\">");
            m_out.put(text.toUtf8().toBase64());
        } else {
            m_out.put('>');
            escaped(text, false);
        }
        m_out.put("</mobj>");
    }
    void leaf(const QString &name, const char *type, const QByteArray &text, int level)
    {
        leaf(name, type, text.constData(), text.size(), level);
    }
    void truth(const QString &name, bool value, int level)
    {
        if (value)
            leaf(name, "b", "true", 4, level);
        else
            leaf(name, "b", "false", 5, level);
    }
    void real(const QString &name, double value, int level)
    {
        if (value == 0)
            leaf(name, "d", "0", 1, level);
        else
            leaf(name, "d", QByteArray::number(value, 'g', QLocale::FloatingPointShortest),
                 level);
    }
    template <class Number>
    void whole(const QString &name, Number value, int level)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        leaf(name, "i", digits, int(end - digits), level);
    }

    // Structured values kept as one variant are written in their JSON form.
    void json(const QString &name, const QJsonValue &value, int level)
    {
        switch (value.type()) {
        case QJsonValue::Array: {
            const QJsonArray array = value.toArray();
            if (array.isEmpty()) {
                empty(name, "list", level);
                break;
            }
            open(name, "list", level);
            m_out.put('>');
            for (int i = 0; i < array.size(); ++i)
                json(QLatin1Char('#') + QString::number(i), array.at(i), level + 1);
            closeParent(level);
            break;
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            if (object.isEmpty()) {
                empty(name, "obj", level);
                break;
            }
            open(name, "obj", level);
            m_out.put('>');
            for (auto it = object.begin(); it != object.end(); ++it)
                json(it.key(), it.value(), level + 1);
            closeParent(level);
            break;
        }
        case QJsonValue::Bool:
            truth(name, value.toBool(), level);
            break;
        case QJsonValue::Double:
            real(name, value.toDouble(), level);
            break;
        case QJsonValue::String:
            leaf(name, "s", value.toString(), level);
            break;
        default:
            empty(name, "null", level);
        }
    }

    void value(const QString &name, const QVariant &value, int level)
    {
        switch (value.userType()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            empty(name, "null", level);
            break;
        case QMetaType::Bool:
            truth(name, value.toBool(), level);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
            whole(name, value.toLongLong(), level);
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            whole(name, value.toULongLong(), level);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            real(name, value.toDouble(), level);
            break;
        case QMetaType::QString:
            leaf(name, "s", value.toString(), level);
            break;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
        case QMetaType::QJsonObject:
        case QMetaType::QJsonArray:
        case QMetaType::QJsonValue:
            json(name, QJsonValue::fromVariant(value), level);
            break;
        default:
            // Pointers and other run-time values have no text form.
            if (value.canConvert<QString>())
                leaf(name, "s", value.toString(), level);
            else
                empty(name, "null", level);
        }
    }

    // Text as XML carries it: markup characters as entities; in an attribute also the
    // white space a parser would turn into spaces; a carriage return always as a
    // reference (a parser turns a literal one into a line feed).
    void escaped(const QString &text, bool attribute)
    {
        const QChar *c = text.constData();
        const QChar *end = c + text.size();
        for (; c < end; ++c) {
            const ushort u = c->unicode();
            if (u < 0x80) {
                switch (u) {
                case '<': m_out.put("&lt;"); break;
                case '>': m_out.put("&gt;"); break;
                case '&': m_out.put("&amp;"); break;
                case '"': m_out.put("&quot;"); break;
                case '\r': m_out.put("&#13;"); break;
                case '\n':
                    if (attribute)
                        m_out.put("&#10;");
                    else
                        m_out.put('\n');
                    break;
                case '\t':
                    if (attribute)
                        m_out.put("&#9;");
                    else
                        m_out.put('\t');
                    break;
                default: m_out.put(char(u));
                }
                continue;
            }
            uint code = u;
            if (QChar::isHighSurrogate(u) && c + 1 < end && c[1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(u, c[1].unicode());
                ++c;
            } else if (QChar::isSurrogate(u)) {
                code = QChar::ReplacementCharacter;
            }
            char bytes[4];
            int size = 0;
            if (code < 0x800) {
                bytes[size++] = char(0xc0 | (code >> 6));
            } else if (code < 0x10000) {
                bytes[size++] = char(0xe0 | (code >> 12));
                bytes[size++] = char(0x80 | ((code >> 6) & 0x3f));
            } else {
                bytes[size++] = char(0xf0 | (code >> 18));
                bytes[size++] = char(0x80 | ((code >> 12) & 0x3f));
                bytes[size++] = char(0x80 | ((code >> 6) & 0x3f));
            }
            bytes[size++] = char(0x80 | (code & 0x3f));
            m_out.put(bytes, size);
        }
    }

    ByteSink &m_out;
    int m_indent;
};

// Deeper nesting is refused: each level costs stack in the writer and in a merge, and a
// file is outside input (record files and exchange files chosen by the operator). JSON
// documents have the same bound in Qt's parser.
const int MaxDepth = 1024;

// One string per distinct name: a file of many records repeats the same few names.
class NameTable
{
public:
    QString name(const QStringRef &text)
    {
        const uint hash = qHash(text);
        for (auto it = m_names.constFind(hash); it != m_names.cend() && it.key() == hash; ++it) {
            if (*it == text)
                return *it;
        }
        const QString name = text.toString();
        m_names.insert(hash, name);
        return name;
    }

private:
    QMultiHash<uint, QString> m_names;
};

enum class Kind { Text, Real, Whole, Truth, None, List, Object };

const struct
{
    const char *type;
    Kind kind;
} Kinds[] = {
    {"s", Kind::Text},      {"d", Kind::Real},    {"i", Kind::Whole},    {"b", Kind::Truth},
    {"null", Kind::None},   {"list", Kind::List}, {"obj", Kind::Object},
};

// An unknown type reads as text.
Kind kindOf(const QStringRef &type)
{
    for (const auto &row : Kinds) {
        if (type == QLatin1String(row.type))
            return row.kind;
    }
    return Kind::Text;
}

QVariant typedValue(Kind kind, const QString &text)
{
    const QStringRef trimmed = QStringRef(&text).trimmed();
    switch (kind) {
    case Kind::None:
    case Kind::List:
    case Kind::Object:
        return QVariant();
    case Kind::Truth:
        return trimmed == QLatin1String("true");
    case Kind::Real:
        return finiteNumber(trimmed);
    case Kind::Whole: {
        const qlonglong number = trimmed.toLongLong();
        if (number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max())
            return int(number);
        return number;
    }
    case Kind::Text:
        break;
    }
    return text;
}

struct Open
{
    int entry;
    Kind kind;
    bool base64;
};

Kind kindOf(const QByteArray &type)
{
    for (const auto &row : Kinds) {
        if (type == row.type)
            return row.kind;
    }
    return Kind::Text;
}

// Whether a byte may stand in the names of the attributes this reader takes (a prefixed
// name is left to the full reader).
bool isNameByte(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == '.';
}

// Whether a character may stand in an XML document.
bool isXmlCharacter(uint code)
{
    return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff)
        || (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

// UTF-8 that holds only characters an XML document may hold.
bool isXmlText(const QByteArray &bytes)
{
    return isUtf8(bytes.constData(), bytes.size()) && !bytes.contains("\xEF\xBF\xBE")
        && !bytes.contains("\xEF\xBF\xBF");
}

// The documents this program writes read straight from their bytes, without the decoding
// and checking of QXmlStreamReader, which costs more than the rest of a load. It takes
// UTF-8 documents of mobj elements with the usual entities and references; anything else
// (comments, CDATA, a DOCTYPE, another encoding, an error) makes it give up, and the
// caller reads the document through QXmlStreamReader, which also says what is wrong.
class FastXmlReader
{
public:
    FastXmlReader(ByteSource &in, std::vector<Entry> &entries) : m_in(in), m_entries(entries)
    {
        // Reserved room stays when a text is emptied for the next one.
        m_text.reserve(256);
        m_number.reserve(64);
    }

    bool document()
    {
        if (m_in.peek() == 0xEF && !m_in.skip("\xEF\xBB\xBF"))
            return false;
        const bool first = m_in.peek() == '<';
        if (space() != '<')
            return false;
        m_in.get();
        // A declaration stands first or not at all.
        if (m_in.peek() == '?' && (!first || !declaration()))
            return false;
        // Each turn starts after a "<".
        for (;;) {
            if (m_in.peek() == '/') {
                if (!endTag())
                    return false;
            } else if (!startTag()) {
                return false;
            }
            if (m_open.empty())
                return rest();
            if (!content())
                return false;
        }
    }

private:
    int space() { return m_in.skipSpace(); }

    // After "<?": the declaration this program writes, or one naming UTF-8.
    bool declaration()
    {
        QByteArray text;
        for (int c = m_in.get(); c != '>'; c = m_in.get()) {
            if (c < 0 || text.size() > 80)
                return false;
            text.append(char(c));
        }
        static const char *const forms[] = {
            "?xml version=\"1.0\"?",
            "?xml version=\"1.0\" encoding=\"UTF-8\"?",
            "?xml version=\"1.0\" encoding=\"utf-8\"?",
            "?xml version='1.0'?",
            "?xml version='1.0' encoding='UTF-8'?",
            "?xml version='1.0' encoding='utf-8'?",
        };
        if (std::none_of(std::begin(forms), std::end(forms),
                         [&text](const char *form) { return text == form; }))
            return false;
        return space() == '<' && (m_in.get(), true);
    }

    // After "<": the element's name and attributes, up to its ">" or "/>".
    bool startTag()
    {
        if (!m_in.skip("mobj") || int(m_open.size()) >= MaxDepth)
            return false;
        QByteArray type;
        QByteArray encoding;
        bool named = false;
        bool typed = false;
        bool encoded = false;
        Entry entry;
        for (;;) {
            const int c = m_in.peek();
            const bool spaced = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            const int next = space();
            if (next == '>' || next == '/')
                break;
            if (!spaced)
                return false;
            QByteArray attribute;
            while (isNameByte(m_in.peek()))
                attribute.append(char(m_in.get()));
            if (attribute.isEmpty() || space() != '=')
                return false;
            m_in.get();
            const int quote = space();
            if (quote != '"' && quote != '\'')
                return false;
            m_in.get();
            bool ascii = true;
            if (!text(quote, &ascii))
                return false;
            if (attribute == "name") {
                if (named)
                    return false;
                named = true;
                entry.name = m_names.name(m_text, ascii);
            } else if (attribute == "t") {
                if (typed)
                    return false;
                typed = true;
                type = m_text;
            } else if (attribute == "e") {
                if (encoded)
                    return false;
                encoded = true;
                encoding = m_text;
            } else if (attribute.startsWith("xmlns")) {
                return false;
            }
        }
        const Kind kind = kindOf(type);
        entry.shape = kind == Kind::List ? ModuleObject::ListShape
                    : kind == Kind::Object ? ModuleObject::ObjectShape
                                           : ModuleObject::ValueShape;
        m_open.push_back({int(m_entries.size()), kind, encoding == "base64"});
        if (m_texts.size() < m_open.size()) {
            m_texts.resize(m_open.size());
            m_texts.back().reserve(64);
        }
        m_texts[m_open.size() - 1].resize(0);
        m_ascii.resize(m_open.size());
        m_ascii[m_open.size() - 1] = true;
        m_entries.push_back(std::move(entry));
        if (m_in.get() == '/')
            return m_in.get() == '>' && end();
        return true;
    }

    // After "<": "/mobj>".
    bool endTag()
    {
        if (!m_in.skip("/mobj") || m_open.empty())
            return false;
        return space() == '>' && (m_in.get(), end());
    }

    // The open element ends.
    bool end()
    {
        const Open top = m_open.back();
        const size_t depth = m_open.size() - 1;
        QByteArray &bytes = m_texts[depth];
        Entry &entry = m_entries[size_t(top.entry)];
        if (!m_ascii[depth] && !isXmlText(bytes))
            return false;
        const bool ascii = m_ascii[depth];
        const auto decoded = [&bytes, ascii] {
            return ascii ? QString::fromLatin1(bytes.constData(), bytes.size())
                         : QString::fromUtf8(bytes.constData(), bytes.size());
        };
        if (top.kind == Kind::Text && !top.base64) {
            entry.value = decoded();
        } else if (top.kind != Kind::None && top.kind != Kind::List
                   && top.kind != Kind::Object) {
            if (top.base64) {
                // As the full reader decodes it: the text's Latin-1 form read as base64.
                entry.value = typedValue(
                    top.kind, QString::fromUtf8(QByteArray::fromBase64(decoded().toLatin1())));
            } else if (ascii) {
                // A number's text costs no string of its own.
                m_number.resize(0);
                m_number.append(QLatin1String(bytes.constData(), bytes.size()));
                entry.value = typedValue(top.kind, m_number);
            } else {
                entry.value = typedValue(top.kind, decoded());
            }
        }
        entry.span = int(m_entries.size()) - top.entry;
        m_open.pop_back();
        return true;
    }

    // The text up to the next "<" (and that "<"), into the open element's text when it
    // takes one.
    bool content()
    {
        const size_t depth = m_open.size() - 1;
        const Kind kind = m_open.back().kind;
        const bool keep = kind != Kind::List && kind != Kind::Object && kind != Kind::None;
        bool ascii = true;
        if (!text('<', &ascii))
            return false;
        if (keep) {
            m_texts[depth].append(m_text);
            m_ascii[depth] = m_ascii[depth] && ascii;
        } else if (!ascii && !isXmlText(m_text)) {
            return false;
        }
        return true;
    }

    // Text up to the byte stop (consumed), entities and references resolved, line ends
    // made line feeds; in an attribute value (stop a quote) white space made spaces.
    bool text(int stop, bool *ascii)
    {
        m_text.resize(0);
        const bool attribute = stop != '<';
        for (;;) {
            int c = m_in.get();
            if (c == stop)
                return true;
            if (c < 0 || c == '<' || c == '>')
                return false;
            if (c == '&') {
                if (!reference(ascii))
                    return false;
                continue;
            }
            if (c == '\r') {
                if (m_in.peek() == '\n')
                    m_in.get();
                c = '\n';
            }
            if (c < 0x20 && c != '\n' && c != '\t')
                return false;
            if (attribute && (c == '\n' || c == '\t'))
                c = ' ';
            if (c >= 0x80)
                *ascii = false;
            m_text.append(char(c));
        }
    }

    // After "&": a predefined entity or a character reference, with its ";".
    bool reference(bool *ascii)
    {
        char name[12];
        int size = 0;
        for (int c = m_in.get(); c != ';'; c = m_in.get()) {
            if (c < 0 || size == int(sizeof name))
                return false;
            name[size++] = char(c);
        }
        const QByteArray entity = QByteArray::fromRawData(name, size);
        if (entity == "lt")
            m_text.append('<');
        else if (entity == "gt")
            m_text.append('>');
        else if (entity == "amp")
            m_text.append('&');
        else if (entity == "quot")
            m_text.append('"');
        else if (entity == "apos")
            m_text.append('\'');
        else if (size >= 2 && name[0] == '#')
            return character(entity.mid(1), ascii);
        else
            return false;
        return true;
    }

    bool character(const QByteArray &number, bool *ascii)
    {
        bool ok = false;
        const uint code = number.startsWith('x') ? number.mid(1).toUInt(&ok, 16)
                                                 : number.toUInt(&ok, 10);
        if (!ok || !isXmlCharacter(code) || number.contains('+') || number.contains('-')
            || number.contains(' '))
            return false;
        if (code >= 0x80)
            *ascii = false;
        const QByteArray bytes = QString::fromUcs4(&code, 1).toUtf8();
        m_text.append(bytes);
        return true;
    }

    // After the top element: nothing more is read from it, but a document that is not all
    // UTF-8 is read as a whole in its legacy encoding.
    bool rest()
    {
        QByteArray tail;
        for (int c = m_in.get(); c >= 0; c = m_in.get())
            tail.append(char(c));
        return !m_in.failed() && isUtf8(tail.constData(), tail.size());
    }

    ByteSource &m_in;
    std::vector<Entry> &m_entries;
    ByteNames m_names;
    std::vector<Open> m_open;
    std::vector<QByteArray> m_texts;
    std::vector<bool> m_ascii;
    QByteArray m_text;
    QString m_number;
};

} // namespace

bool XmlCodec::readFast(QIODevice *device, std::vector<Entry> *entries, qint64 sizeHint)
{
    entries->clear();
    entries->reserve(size_t(qBound<qint64>(16, sizeHint / 50, 1 << 24)));
    ByteSource in(device);
    if (FastXmlReader(in, *entries).document())
        return true;
    entries->clear();
    return false;
}

bool XmlCodec::read(QXmlStreamReader &r, std::vector<Entry> *entries, QString *error,
                    qint64 sizeHint)
{
    entries->clear();
    // An element of a record file takes some 50 bytes.
    entries->reserve(size_t(qBound<qint64>(16, sizeHint / 50, 1 << 24)));
    NameTable names;
    std::vector<Open> open;
    // The text of each open element, kept from one element to the next: a number's text
    // costs no string of its own.
    std::vector<QString> texts;
    bool done = false;
    while (!done && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (r.name() != Element) {
                r.raiseError(open.empty()
                                 ? QStringLiteral("no %1 element").arg(Element)
                                 : QStringLiteral("unexpected element %1").arg(r.name()));
                break;
            }
            if (int(open.size()) >= MaxDepth) {
                r.raiseError(
                    QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
                break;
            }
            const QXmlStreamAttributes attributes = r.attributes();
            const Kind kind = kindOf(attributes.value(TypeAttribute));
            Entry entry;
            entry.name = names.name(attributes.value(NameAttribute));
            entry.shape = kind == Kind::List ? ModuleObject::ListShape
                        : kind == Kind::Object ? ModuleObject::ObjectShape
                                               : ModuleObject::ValueShape;
            open.push_back({int(entries->size()), kind,
                            attributes.value(EncodingAttribute) == Base64});
            if (texts.size() < open.size())
                texts.resize(open.size());
            texts[open.size() - 1].resize(0);
            entries->push_back(std::move(entry));
            break;
        }
        case QXmlStreamReader::Characters:
            // Lists and objects have no text of their own: their layout's white space goes.
            if (!open.empty() && open.back().kind != Kind::List
                && open.back().kind != Kind::Object && open.back().kind != Kind::None)
                texts[open.size() - 1] += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            Open &top = open.back();
            Entry &entry = (*entries)[size_t(top.entry)];
            QString &text = texts[open.size() - 1];
            if (top.base64)
                text = QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
            entry.value = typedValue(top.kind, text);
            entry.span = int(entries->size()) - top.entry;
            open.pop_back();
            done = open.empty();
            break;
        }
        default:
            break;
        }
    }
    if (!done && !r.hasError())
        r.raiseError(entries->empty() ? QStringLiteral("no %1 element").arg(Element)
                                      : QStringLiteral("document ends early"));
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        entries->clear();
        return false;
    }
    return true;
}

template <class Write>
bool writeDocument(QIODevice *device, int indent, bool declaration, const Write &write)
{
    ByteSink out(device);
    // The files have always had a declaration without an encoding.
    if (declaration)
        out.put("<?xml version=\"1.0\"?>");
    XmlWriter writer(out, indent);
    write(writer);
    out.put('\n');
    return out.flush();
}

bool XmlCodec::write(QIODevice *device, const TreeData &data, int indent, bool declaration)
{
    return writeDocument(device, indent, declaration, [&data](XmlWriter &writer) {
        if (!data.isEmpty())
            writer.entry(data, 0, 0);
    });
}

bool XmlCodec::write(QIODevice *device, const ModuleObject *node, int indent, bool declaration)
{
    return writeDocument(device, indent, declaration,
                         [node](XmlWriter &writer) { writer.node(node, 0); });
}

QString XmlCodec::write(const ModuleObject *node, int indent, bool declaration)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(&buffer, node, indent, declaration);
    const QString text = QString::fromUtf8(bytes);
    // Without the declaration the text is one element, with no line breaks around it.
    return declaration ? text : text.trimmed();
}

} // namespace doral
