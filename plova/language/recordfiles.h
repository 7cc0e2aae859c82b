#ifndef PLOVA_LANGUAGE_RECORDFILES_H
#define PLOVA_LANGUAGE_RECORDFILES_H

#include "language/languageglobal.h"

#include <QString>
#include <QStringList>

class QObject;

namespace doral {
class ModuleObject;
class TreeData;
}

// The record files of a project: the records of each kind (the "_list" under
// "plova.project.<kind>") live in one XML file of the project folder, read and written whole.
//
// A failed read must never lead to the good file being overwritten with the empty list it
// leaves behind. So a file that exists but cannot be read, or a symbolic link in its place
// (wherever it points, even nowhere), is renamed aside
// ("<file>.unreadable-<yyyyMMdd-hhmmss>") and the next write starts a fresh file; a link
// found in its place at a write is set aside so too, and that write starts the fresh file.
// When even the rename fails the path is blocked: nothing is written to it until a later
// read of it succeeds, sets it aside or finds it gone. Paths are compared as absolute,
// cleaned paths.
//
// read and write: GUI thread (the tree); readData and the block list: any thread.
class PLOVA_LANGUAGE_EXPORT RecordFiles
{
public:
    enum Status {
        Read,     // the file was read into the list
        Missing,  // there is no file: the list is empty
        SetAside, // unreadable, renamed to asidePath: the list is empty
        Blocked,  // unreadable and could not be renamed: the list is empty, writes refused
    };
    struct Outcome
    {
        Status status = Missing;
        QString asidePath; // SetAside: where the unreadable file now is
    };

    // "task", "var", "point", "io", "user_frame", "tool", "wobj".
    static QStringList kinds();
    // The file of a kind in the project folder ("io_signal.xml" for "io"); empty for a
    // text that is no kind.
    static QString fileName(const QString &kind);

    // Makes list what the file holds (changer as sender), refilling its records in place
    // (a project switch never holds two large lists at once); a missing or unreadable file
    // empties it.
    static Outcome read(QObject *changer, doral::ModuleObject *list, const QString &path);
    // The file half of read, for a worker thread: the file into plain data (Read), or what
    // read does with a missing or unreadable file. The list is the caller's to fill (a
    // doral::TreeFill) or to empty.
    static Outcome readData(const QString &path, doral::TreeData *data);
    // Writes list atomically. False when the path is blocked or the write failed; the file
    // on disk is then as it was.
    static bool write(const doral::ModuleObject *list, const QString &path);
    // The file half of write, for a worker thread: data (a snapshot of the list) written
    // atomically, byte for byte as write writes the list.
    static bool writeData(const doral::TreeData &data, const QString &path);
    static bool isBlocked(const QString &path);
};

#endif
