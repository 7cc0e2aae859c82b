#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
#include <QString>

class QObject;

namespace doral {
class ModuleObject;
}

namespace plova {

// The record files of the current project, as every list page, the program editor and the
// record wizards use them: which file holds a kind, where it is, and loading and saving the
// kind's "_list" with the user told what went wrong. A kind is "task", "var", "point", "io",
// "user_frame", "tool" or "wobj".
//
// Loading never prepares a loss: a file that exists but cannot be read is kept aside, or,
// when that fails too, protected from every write until a later load of it succeeds (see
// RecordFiles). Messages go through throwLog in the name of the changer.
class PLOVA_EXPORT ProjectRecords
{
    Q_DECLARE_TR_FUNCTIONS(plova::ProjectRecords)

public:
    // "io_signal.xml" for "io"; empty for a text that is no kind.
    static QString fileName(const QString &kind);
    // The kind's file in the folder of the current project (the scratch project when none).
    static QString filePath(const QString &kind);
    // "plova.project.<kind>._list".
    static doral::ModuleObject *list(const QString &kind);

    // Empties the kind's list, then reads its file into it. A missing file leaves the list
    // empty, silently. An unreadable one leaves it empty too and is reported as an error.
    // True when the list holds what the file holds (none when there is no file).
    static bool load(QObject *changer, const QString &kind);
    // Writes the kind's list to its file; false (reported as an error) when the file is
    // protected or could not be written, which leaves it as it was.
    static bool save(QObject *changer, const QString &kind);
};

} // namespace plova
