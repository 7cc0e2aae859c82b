#pragma once

#include <core/coreglobal.h>
#include <core/regularfile.h>

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

namespace doral {

// Flushes file's buffer, once more when that fails: a flush the disk cuts short names no
// reason of the system's, the rest written again does. The retry's own outcome decides, so
// a retry that writes it all leaves no stale error. False when bytes are still left; the
// device then holds the error.
DORAL_CORE_EXPORT bool flushWhole(QFileDevice *file);

// A file device (QFile, QSaveFile) that knows whether every byte a caller wrote reached the
// file, whether or not the caller looked at what each write answered (a QTextStream does
// not). A write the disk takes only in part names no reason and leaves no error on the
// device, so the rest is written once more; when that fails too, the system's reason is
// kept, and so is the first one: the device's own error does not last (its next write or
// seek clears it, and QuaZip seeks after a failed write). Both writers of the station hand
// their callers such a device: replaceFile (over a QFile) and SaveFile (a QSaveFile).
template <class File>
class WholeWrites : public File
{
public:
    using File::File;

    // Why the first write that failed did, else why the device fails now; empty when
    // nothing failed.
    QString failure() const
    {
        return !m_failure.isEmpty() || this->error() == QFileDevice::NoError
                   ? m_failure
                   : this->errorString();
    }
    // failure(), or "not written" when nothing failed (the writer gave up).
    QString reason() const
    {
        const QString failed = failure();
        return failed.isEmpty() ? fileReason(QT_TRANSLATE_NOOP("doral", "not written")) : failed;
    }
    // flushWhole, its failure kept.
    bool flushAll()
    {
        if (flushWhole(this))
            return true;
        keepFailure();
        return false;
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        bool tried = false;
        while (done < size) {
            const qint64 put = File::writeData(data + done, size - done);
            if (put > 0) {
                done += put;
                continue;
            }
            if (tried) {
                keepFailure();
                return done > 0 ? done : -1;
            }
            tried = true;
        }
        return done;
    }

private:
    void keepFailure()
    {
        if (!m_failure.isEmpty())
            return;
        // A buffer the disk took only in part failed with no reason; flushed once more, what
        // is left of it gets the system's. (A QSaveFile refuses every write after a failed
        // one, so its retried write never gets that far.)
        if (this->bytesToWrite() > 0) {
            this->unsetError();
            this->flush();
        }
        m_failure = this->errorString();
    }

    QString m_failure;
};

// The QSaveFile every save of the station that follows a link at its name writes through
// (settings, caches, received files): its writes are checked whole, and it is committed by
// commitWhole, never by commit alone.
using SaveFile = WholeWrites<QSaveFile>;

// Writes the size bytes at data to file, all of them, or says why not (the system's reason,
// or "not written"); false then.
DORAL_CORE_EXPORT bool writeWhole(SaveFile *file, const char *data, qint64 size,
                                  QString *why = nullptr);

// Commits file, open for writing, only when every byte written to it is on the disk;
// otherwise cancels it, leaving what stood at the name as it was and no new file.
// QSaveFile::commit alone would rename a file cut short: it renames after a flush in its
// close that failed, after a write the disk took only in part (which leaves no error on the
// device), and after a failed sync of the file. So the buffer is flushed first
// (flushWhole), any write that failed cancels the commit, and so does a failed fsync of the
// new file; after the rename the folder is synced, so that a save said done survives a
// power cut or a pulled stick, as replaceFile's does. As QSaveFile does, a link at the name
// is followed: the file it points at is the one replaced, and its folder the one synced.
// False, with the reason in why, when the commit is cancelled or fails: the system's
// ("No space left on device", "File too large"), or "not written" when nothing names one.
// False also when only the folder sync failed: the name then already holds the new
// content, which a power cut may undo.
DORAL_CORE_EXPORT bool commitWhole(SaveFile *file, QString *why = nullptr);

// The file at path replaced by bytes through a SaveFile (writeWhole, then commitWhole), or
// left as it was; the folder must exist. False, with the reason in why, when it is not.
DORAL_CORE_EXPORT bool saveWhole(const QString &path, const QByteArray &bytes,
                                 QString *why = nullptr);

} // namespace doral
