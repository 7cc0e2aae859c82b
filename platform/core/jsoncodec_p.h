#ifndef DORAL_CORE_JSONCODEC_P_H
#define DORAL_CORE_JSONCODEC_P_H

#include <core/treedata.h>

#include <QStringList>

class QIODevice;
class QJsonValue;

namespace doral {

// A node's JSON form (ModuleObject::exportToJson in QJsonDocument's layout) without the
// JSON copy: written from the nodes as it is produced, and read straight into plain data.
// leaveOut names members of the top object that are left out.
class JsonCodec
{
public:
    // Whether write() would write anything.
    static bool makesDocument(const ModuleObject *node, const QStringList &leaveOut);
    // False (nothing written) when the node makes no JSON document (a plain value), or when
    // the device took less than all.
    static bool write(QIODevice *device, const ModuleObject *node, bool indented,
                      const QStringList &leaveOut);
    // False when the text is not in the form this program writes (members in ascending
    // order, once each; UTF-8): QJsonDocument then reads it (fromValue).
    static bool read(QIODevice *device, std::vector<TreeData::Entry> *entries,
                     const QStringList &leaveOut);
    static void fromValue(const QJsonValue &value, std::vector<TreeData::Entry> *entries,
                          const QStringList &leaveOut);
};

} // namespace doral

#endif
