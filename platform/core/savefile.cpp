#include <core/savefile.h>

#include <QSaveFile>

namespace doral {

namespace {

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool commitWhole(QSaveFile *file, QString *why)
{
    if (!file->flush()) {
        // A flush the disk cuts short names no reason of the system's; the rest written
        // again does, and a retry that writes it all must leave no stale reason behind.
        file->unsetError();
        file->flush();
    }
    if (file->error() != QFileDevice::NoError) {
        const QString reason = file->errorString();
        file->cancelWriting();
        // A cancelled commit removes the new file now rather than when the device goes.
        file->commit();
        return fail(why, reason);
    }
    if (file->commit())
        return true;
    // commit also refuses a write that failed before, whose error the retry cleared.
    return fail(why, file->error() == QFileDevice::NoError ? QStringLiteral("not written")
                                                           : file->errorString());
}

} // namespace doral
