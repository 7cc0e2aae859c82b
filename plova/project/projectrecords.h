#pragma once

#include "frame/plovaglobal.h"
#include "language/recordfiles.h"
#include "projectjobs.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QObject;
class QThread;

namespace doral {
class ModuleObject;
class TreeFill;
class TreeSnapshot;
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

private:
    friend class RecordLoad;
    friend class RecordSave;
    // What load() answers and reports for the outcome of reading path.
    static bool reportRead(QObject *changer, const QString &path,
                           const RecordFiles::Outcome &outcome);
    // What save() reports when the file is protected, or when writing it failed.
    static void reportBlocked(QObject *changer, const QString &path);
    static void reportNotWritten(QObject *changer, const QString &path);
};

// load() that never holds the GUI thread long: while the file is read and parsed on a worker
// thread into plain data, the records of the list before go in slices of at most
// EmptySliceMs, from the turn after it starts; then the list is filled record by record in
// slices of at most SliceMs, the event loop turning between them. It reports what load()
// reports, and finished() carries load()'s answer. Cancelling or deleting it stops it: the
// worker's result is dropped and the list keeps the records filled so far (cancelling takes
// the records before that are left at once). While it runs it is a job of its kind
// (ProjectJobs).
class PLOVA_EXPORT RecordLoad : public ProjectJob
{
    Q_OBJECT

public:
    static constexpr int SliceMs = 20;
    // The records before go in shorter slices: the first shares its turn with the page's
    // own emptying, and freeing thousands of rows makes the next allocations slow.
    static constexpr int EmptySliceMs = 10;

    RecordLoad(QObject *changer, const QString &kind, QObject *parent = nullptr);
    ~RecordLoad() override;

    // Stops it where it is, without finished(); the list keeps what was filled so far.
    void cancel();
    // A load has nothing to keep: closing stops it, and waits for the file's reader, which
    // must not run on while the process ends.
    void finishNow() override;
    // The thread reading the file; null once it is gone.
    QThread *worker() const { return m_worker; }
    bool fillsItsList() const override { return true; }

signals:
    void finished(bool ok);

private:
    struct Result;

    void emptySlice();
    void onRead();
    void fillSlice();
    void finish(bool ok);

    QPointer<QObject> m_changer;
    QString m_kind;
    QString m_path;
    std::shared_ptr<Result> m_result;
    std::unique_ptr<doral::TreeFill> m_fill;
    QPointer<QThread> m_worker;
    bool m_emptied = false;
    bool m_read = false;
    bool m_done = false;
};

// save() that never holds the GUI thread long: the list is copied on the GUI thread in
// slices of at most SliceMs (a change of the list meanwhile starts the copy over, so the file
// holds the list as it was at one moment), then written atomically on a worker thread to the
// kind's file of the moment the save was made. It reports what save() reports (a failure is
// never taken for success) and finished() carries save()'s answer. While it runs it is a job
// of its kind (ProjectJobs): edits of the kind, a switch and a pull wait or are refused.
// Deleting it, or finishNow(), completes it first: a save is never dropped.
class PLOVA_EXPORT RecordSave : public ProjectJob
{
    Q_OBJECT

public:
    static constexpr int SliceMs = 20;

    RecordSave(QObject *changer, const QString &kind, QObject *parent = nullptr);
    ~RecordSave() override;

    QString path() const { return m_path; }
    // How many times a change to the list between two slices started the copy over
    // (at most doral::TreeSnapshot::MaxRestarts); final once the copy is complete.
    int restarts() const;
    // The rest of the copy on this thread, then a wait for the write.
    void finishNow() override;

signals:
    void finished(bool ok);

private:
    struct Result;

    void copySlice();
    void startWrite();
    void onWritten();
    void finish(bool ok);

    QPointer<QObject> m_changer;
    QString m_path;
    std::unique_ptr<doral::TreeSnapshot> m_copy;
    int m_restarts = 0;
    std::shared_ptr<Result> m_result;
    QPointer<QThread> m_worker;
    bool m_done = false;
};

} // namespace plova
