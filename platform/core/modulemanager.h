#ifndef DORAL_CORE_MODULEMANAGER_H
#define DORAL_CORE_MODULEMANAGER_H

#include <core/coreglobal.h>
#include <core/regularfile.h>

#include <QJsonValue>
#include <QString>

class QObject;

namespace doral {

class ModuleObject;

// The shared module-object tree and its files. Every file written here is written
// atomically: a failed write returns false and leaves the old file as it was. A missing or
// unreadable file changes no node; the reason goes to the console log.
class DORAL_CORE_EXPORT ModuleManager
{
public:
    static ModuleManager *instance();

    // The root of the shared tree (GUI thread only) and the shared, read-only empty node.
    static ModuleObject *rootMobj();
    static ModuleObject *emptyMobj();

    // Imports a JSON file into the node at nodePath (created when missing): a template
    // creates the nodes, a later cache overlays its values. The flags are accepted; every
    // combination behaves the same. False when the file is missing or unreadable.
    static bool importFromJson(QObject *changer, const QString &file, const QString &nodePath,
                               bool a = false, bool b = true);
    // Writes the node at nodePath as indented JSON. False when the node does not exist or
    // the file cannot be written.
    static bool exportToJson(QObject *changer, const QString &nodePath, const QString &file);
    // The document's object or array; Null when the file is absent or unreadable.
    static QJsonValue readFromJson(const QString &file);
    // Writes an object or an array; false for any other value or a failed write.
    static bool writeToJson(const QString &file, const QJsonValue &value, bool indented = true);

    // Clears node, then fills it from an XML file written by writeToXmlFile. A missing file
    // leaves the node empty; an unreadable one leaves it untouched. True when read.
    static bool readFromXmlFile(QObject *changer, ModuleObject *node, const QString &file);
    // link Refuse: a name the station chose itself, written by replaceFile, so a link there
    // is replaced and never written through; Follow (QSaveFile) writes where it points.
    static bool writeToXmlFile(const QString &file, const ModuleObject *node,
                               bool indented = true, FileLink link = FileLink::Follow);

    // Strict UTF-8 (a byte-order mark is dropped); anything else is read as GB18030.
    static QString convertToUtf8(const QByteArray &bytes);

private:
    ModuleManager() = default;
};

} // namespace doral

#endif
