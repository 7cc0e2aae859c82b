#ifndef DORAL_CORE_XMLCODEC_P_H
#define DORAL_CORE_XMLCODEC_P_H

#include <core/treedata.h>

class QIODevice;
class QXmlStreamReader;

namespace doral {

// The XML form of a node: <mobj name="..." t="...">, nested. t is "s" (text; with
// e="base64" when it holds characters XML cannot carry), "d" (real number), "i" (whole
// number), "b" (true or false), "null", "list" (elements "#0", "#1", ... in order) or "obj"
// (named children).
class XmlCodec
{
public:
    // Reads the document into entries (replacing what they held); sizeHint: the length of
    // the document, to make room at once.
    static bool read(QXmlStreamReader &reader, std::vector<TreeData::Entry> *entries,
                     QString *error, qint64 sizeHint = 0);
    // The same from a device, for the documents this program writes; false when the
    // document is in any other form (read() then reads it, or says what is wrong).
    static bool readFast(QIODevice *device, std::vector<TreeData::Entry> *entries,
                         qint64 sizeHint);
    // indent < 0: compact; declaration adds the <?xml ...?> line.
    static bool write(QIODevice *device, const TreeData &data, int indent, bool declaration);
    // The same written straight from the nodes (their thread).
    static bool write(QIODevice *device, const ModuleObject *node, int indent,
                      bool declaration);
    static QString write(const ModuleObject *node, int indent, bool declaration);
};

} // namespace doral

#endif
