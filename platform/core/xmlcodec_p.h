#ifndef DORAL_CORE_XMLCODEC_P_H
#define DORAL_CORE_XMLCODEC_P_H

#include <QString>
#include <QVariant>

#include <vector>

namespace doral {

class ModuleObject;

// One <mobj> element as read.
struct XmlNode
{
    QString name;
    QString type;
    QString text;
    std::vector<XmlNode> children;
};

// The XML form of a node: <mobj name="..." t="...">, nested. t is "s" (text; with
// e="base64" when it holds characters XML cannot carry), "d" (real number), "i" (whole
// number), "b" (true or false), "null", "list" (elements "#0", "#1", ... in order) or "obj"
// (named children).
class XmlCodec
{
public:
    static bool parse(const QString &text, XmlNode *root, QString *error);
    // indent < 0: compact; declaration adds the <?xml ...?> line.
    static QString write(const ModuleObject *node, int indent, bool declaration);
    static QVariant typedValue(const XmlNode &node);
};

} // namespace doral

#endif
