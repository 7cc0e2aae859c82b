#include "xmlcodec_p.h"

#include <core/moduleobject.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMultiHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace doral {

namespace {

using Entry = TreeData::Entry;

const QString Element = QStringLiteral("mobj");
const QString NameAttribute = QStringLiteral("name");
const QString TypeAttribute = QStringLiteral("t");
const QString EncodingAttribute = QStringLiteral("e");
const QString Base64 = QStringLiteral("base64");

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void writeOpen(QXmlStreamWriter &w, const QString &name, const QString &type)
{
    w.writeStartElement(Element);
    w.writeAttribute(NameAttribute, name);
    w.writeAttribute(TypeAttribute, type);
}

// Characters XML 1.0 cannot carry at all.
bool hasForbiddenCharacter(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xfffe || u == 0xffff)
            return true;
    }
    return false;
}

// A carriage return goes out as a character reference: a parser turns a literal one into
// a line feed.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    int start = 0;
    for (int cr = text.indexOf(QLatin1Char('\r')); cr >= 0;
         cr = text.indexOf(QLatin1Char('\r'), start)) {
        w.writeCharacters(text.mid(start, cr - start));
        w.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
    w.writeCharacters(text.mid(start));
}

void writeLeaf(QXmlStreamWriter &w, const QString &name, const QString &type,
               const QString &text)
{
    writeOpen(w, name, type);
    if (hasForbiddenCharacter(text)) {
        w.writeAttribute(EncodingAttribute, Base64);
        w.writeCharacters(QString::fromLatin1(text.toUtf8().toBase64()));
    } else if (!text.isEmpty()) {
        writeText(w, text);
    }
    w.writeEndElement();
}

// Structured values kept as one variant are written in their JSON form.
void writeJson(QXmlStreamWriter &w, const QString &name, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Array: {
        writeOpen(w, name, QStringLiteral("list"));
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            writeJson(w, QLatin1Char('#') + QString::number(i), array.at(i));
        w.writeEndElement();
        break;
    }
    case QJsonValue::Object: {
        writeOpen(w, name, QStringLiteral("obj"));
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            writeJson(w, it.key(), it.value());
        w.writeEndElement();
        break;
    }
    case QJsonValue::Bool:
        writeLeaf(w, name, QStringLiteral("b"), value.toBool() ? QStringLiteral("true")
                                                                : QStringLiteral("false"));
        break;
    case QJsonValue::Double:
        writeLeaf(w, name, QStringLiteral("d"), numberText(value.toDouble()));
        break;
    case QJsonValue::String:
        writeLeaf(w, name, QStringLiteral("s"), value.toString());
        break;
    default:
        writeLeaf(w, name, QStringLiteral("null"), QString());
    }
}

void writeValue(QXmlStreamWriter &w, const QString &name, const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        writeLeaf(w, name, QStringLiteral("null"), QString());
        break;
    case QMetaType::Bool:
        writeLeaf(w, name, QStringLiteral("b"), value.toBool() ? QStringLiteral("true")
                                                                : QStringLiteral("false"));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        writeLeaf(w, name, QStringLiteral("i"), QString::number(value.toLongLong()));
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        writeLeaf(w, name, QStringLiteral("i"), QString::number(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        writeLeaf(w, name, QStringLiteral("d"), numberText(value.toDouble()));
        break;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        writeJson(w, name, QJsonValue::fromVariant(value));
        break;
    default:
        // Pointers and other run-time values have no text form.
        if (value.canConvert<QString>())
            writeLeaf(w, name, QStringLiteral("s"), value.toString());
        else
            writeLeaf(w, name, QStringLiteral("null"), QString());
    }
}

void writeEntry(QXmlStreamWriter &w, const TreeData &data, int index)
{
    const Entry &entry = data.at(index);
    if (entry.span == 1) {
        if (entry.shape == ModuleObject::ListShape)
            writeLeaf(w, entry.name, QStringLiteral("list"), QString());
        else if (entry.shape == ModuleObject::ObjectShape)
            writeLeaf(w, entry.name, QStringLiteral("obj"), QString());
        else
            writeValue(w, entry.name, entry.value);
        return;
    }
    const int end = index + entry.span;
    bool list = true;
    for (int i = index + 1; i < end && list; i += data.at(i).span)
        list = data.at(i).name.startsWith(QLatin1Char('#'));
    writeOpen(w, entry.name, list ? QStringLiteral("list") : QStringLiteral("obj"));
    for (int i = index + 1; i < end; i += data.at(i).span)
        writeEntry(w, data, i);
    w.writeEndElement();
}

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
        return trimmed.toDouble();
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

} // namespace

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

bool XmlCodec::write(QIODevice *device, const TreeData &data, int indent, bool declaration)
{
    // The declaration is written by hand: the writer would name the encoding in it when it
    // writes to a device, and the files have always had none.
    const QByteArray start("<?xml version=\"1.0\"?>");
    if (declaration && device->write(start) != start.size())
        return false;
    QXmlStreamWriter w(device);
    if (indent >= 0) {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(indent);
    }
    if (!data.isEmpty())
        writeEntry(w, data, 0);
    w.writeEndDocument();
    return !w.hasError();
}

QString XmlCodec::write(const ModuleObject *node, int indent, bool declaration)
{
    const QString text = QString::fromUtf8(TreeData::snapshot(node).toXml(indent, declaration));
    // Without the declaration the text is one element, with no line breaks around it.
    return declaration ? text : text.trimmed();
}

} // namespace doral
