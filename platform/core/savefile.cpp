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

QString deviceReason(const QFileDevice *file)
{
    return file->error() == QFileDevice::NoError ? QStringLiteral("not written")
                                                 : file->errorString();
}

} // namespace

bool writeWhole(QFileDevice *file, const char *data, qint64 size, QString *why)
{
    const qint64 put = file->write(data, size);
    if (put == size || (put >= 0 && file->write(data + put, size - put) == size - put))
        return true;
    const QString reason = deviceReason(file);
    if (flushWhole(file))
        return fail(why, reason);
    return fail(why, file->errorString());
}

bool flushWhole(QFileDevice *file)
{
    if (file->flush())
        return true;
    file->unsetError();
    return file->flush();
}

bool commitWhole(QSaveFile *file, QString *why)
{
    flushWhole(file);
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
    return fail(why, deviceReason(file));
}

bool saveWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(why, file.errorString());
    // Not committed, the new file goes with the device.
    return writeWhole(&file, bytes.constData(), bytes.size(), why) && commitWhole(&file, why);
}

} // namespace doral
