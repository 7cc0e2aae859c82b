#include <core/savefile.h>

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace doral {

namespace {

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

// The file a QSaveFile opened at name renames its new file to, and so the folder in which
// it does: as QSaveFile resolves it, a link at the name followed to what it points at.
QString renamedFile(const QString &name)
{
    QFileInfo info(name);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : name;
}

// Removes the new file now rather than when the device goes; what stood at the name stays.
bool cancel(SaveFile *file, QString *why, const QString &reason)
{
    file->cancelWriting();
    file->commit();
    return fail(why, reason);
}

} // namespace

bool flushWhole(QFileDevice *file)
{
    if (file->flush())
        return true;
    file->unsetError();
    return file->flush();
}

bool writeWhole(SaveFile *file, const char *data, qint64 size, QString *why)
{
    return file->write(data, size) == size || fail(why, file->reason());
}

bool commitWhole(SaveFile *file, QString *why)
{
    const QString folder = QFileInfo(renamedFile(file->fileName())).absolutePath();
    // A write that failed earlier, whose error a later write cleared, fails it too.
    if (!file->flushAll() || !file->failure().isEmpty())
        return cancel(file, why, file->reason());
    // QSaveFile's commit syncs the new file too, but renames whatever that sync answers.
    if (::fsync(file->handle()) != 0)
        return cancel(file, why, QString::fromLocal8Bit(std::strerror(errno)));
    if (!file->commit())
        return fail(why, file->reason());
    // Until the folder is on the disk, a power cut may undo the rename.
    return syncFolder(folder, why);
}

bool saveWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(why, file.errorString());
    // Not committed, the new file goes with the device.
    return writeWhole(&file, bytes.constData(), bytes.size(), why) && commitWhole(&file, why);
}

} // namespace doral
