#include "xmlcodec_p.h"

#include <core/moduleobject.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace doral {

namespace {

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

void writeNode(QXmlStreamWriter &w, const ModuleObject *node)
{
    const QVector<ModuleObject *> children = node->cmobjs();
    if (children.isEmpty()) {
        if (node->shape() == ModuleObject::ListShape)
            writeLeaf(w, node->name(), QStringLiteral("list"), QString());
        else if (node->shape() == ModuleObject::ObjectShape)
            writeLeaf(w, node->name(), QStringLiteral("obj"), QString());
        else
            writeValue(w, node->name(), node->get());
        return;
    }
    bool list = true;
    for (const ModuleObject *child : children)
        list = list && child->name().startsWith(QLatin1Char('#'));
    writeOpen(w, node->name(), list ? QStringLiteral("list") : QStringLiteral("obj"));
    for (const ModuleObject *child : children)
        writeNode(w, child);
    w.writeEndElement();
}

// Deeper nesting is refused: each level costs stack in the reader and in the merge, and a
// file is outside input (record files and exchange files chosen by the operator). JSON
// documents have the same bound in Qt's parser.
const int MaxDepth = 1024;

bool readElement(QXmlStreamReader &r, XmlNode *node, int depth)
{
    if (depth > MaxDepth) {
        r.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
        return false;
    }
    const QXmlStreamAttributes attributes = r.attributes();
    node->name = attributes.value(NameAttribute).toString();
    node->type = attributes.value(TypeAttribute).toString();
    const bool base64 = attributes.value(EncodingAttribute) == Base64;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (r.name() != Element) {
                r.raiseError(QStringLiteral("unexpected element %1").arg(r.name()));
                return false;
            }
            node->children.emplace_back();
            if (!readElement(r, &node->children.back(), depth + 1))
                return false;
            break;
        case QXmlStreamReader::Characters:
            node->text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (base64)
                node->text = QString::fromUtf8(QByteArray::fromBase64(node->text.toLatin1()));
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool XmlCodec::parse(const QString &text, XmlNode *root, QString *error)
{
    QXmlStreamReader r(text);
    while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement) {}
    bool ok = false;
    if (r.isStartElement() && r.name() == Element)
        ok = readElement(r, root, 1);
    else if (!r.hasError())
        r.raiseError(QStringLiteral("no %1 element").arg(Element));
    if (!ok || r.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    return true;
}

QString XmlCodec::write(const ModuleObject *node, int indent, bool declaration)
{
    QString text;
    QXmlStreamWriter w(&text);
    if (indent >= 0) {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(indent);
    }
    if (declaration)
        w.writeStartDocument();
    writeNode(w, node);
    w.writeEndDocument();
    // Without the declaration the text is one element, with no line breaks around it.
    return declaration ? text : text.trimmed();
}

QVariant XmlCodec::typedValue(const XmlNode &node)
{
    const QString &t = node.type;
    if (t == QLatin1String("list") || t == QLatin1String("obj") || t == QLatin1String("null"))
        return QVariant();
    if (t == QLatin1String("b"))
        return node.text.trimmed() == QLatin1String("true");
    if (t == QLatin1String("d"))
        return node.text.trimmed().toDouble();
    if (t == QLatin1String("i")) {
        const qlonglong number = node.text.trimmed().toLongLong();
        if (number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max())
            return int(number);
        return number;
    }
    return node.text;
}

} // namespace doral
