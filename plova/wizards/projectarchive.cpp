#include "projectarchive.h"

#include <core/regularfile.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <mestra/fileutils.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <malloc.h>
#include <sys/stat.h>

namespace plova {

namespace {

constexpr qint64 BufferSize = 64 * 1024;
// What the C library keeps at the top of each heap arena when it gives memory back: room for
// an entry's deflate stream (about 260 KiB) and what comes and goes with it.
constexpr int HeapTopPad = 512 * 1024;

// Each entry's deflate stream takes its memory from the heap and gives it back as the entry
// closes. With glibc's default pad the top of the heap then goes back to the system (brk on
// the main thread, madvise in a worker thread's arena) and the next entry faults it in again,
// zeroed: in a project of many small files that is most of the pack's time, in the kernel.
// A larger pad keeps it. Set once for the process: the setting is the process's own (it
// also ends glibc's dynamic mmap threshold, see docs/wizards.md).
void keepHeapForDeflate()
{
#ifdef __GLIBC__
    [[maybe_unused]] static const bool padded = mallopt(M_TOP_PAD, HeapTopPad) == 1;
#endif
}

bool copyStream(QIODevice *in, QIODevice *out, qint64 limit, qint64 *copied)
{
    char buffer[BufferSize];
    *copied = 0;
    for (;;) {
        const qint64 n = in->read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        *copied += n;
        if (*copied > limit || out->write(buffer, n) != n)
            return false;
    }
}

std::function<void(const QString &)> &unpackProbe()
{
    static std::function<void(const QString &)> probe;
    return probe;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// What the entry of a walked folder or file says of it: its kind and permission bits and
// its last change, as QuaZipNewInfo takes them from a file's path.
QuaZipNewInfo newInfo(const QString &name, const mestra::TreeEntry &entry)
{
    QuaZipNewInfo info(name);
    info.dateTime = QDateTime::fromMSecsSinceEpoch(entry.modified);
    info.externalAttr = quint32(entry.mode & (S_IFMT | 0777)) << 16;
    return info;
}

} // namespace

bool ProjectArchive::isSafeEntryName(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || drive.match(name).hasMatch()) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QStringList steps = name.split(QLatin1Char('/'));
    for (int i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        // Only a folder entry ends in "/".
        if ((step.isEmpty() && i != steps.size() - 1) || step == QLatin1String(".")
            || step == QLatin1String("..")) {
            return false;
        }
    }
    return true;
}

QString ProjectArchive::tooDeep(const QString &entry)
{
    const int depth = entry.count(QLatin1Char('/'));
    if (depth <= mestra::MaxFolderDepth)
        return QString();
    return tr("The entry \"%1\" lies %2 levels deep, more than %3")
        .arg(entry)
        .arg(depth)
        .arg(mestra::MaxFolderDepth);
}

bool ProjectArchive::pack(const QString &folder, const QString &archive, QString *error)
{
    const QDir source(folder);
    if (!source.exists()) {
        return fail(error, tr("The project folder %1 does not exist")
                               .arg(QDir::toNativeSeparators(source.absolutePath())));
    }
    keepHeapForDeflate();
    const QString root = source.absolutePath();
    // Why an entry could not be packed (unreadable, too deep, a name it cannot keep), when
    // that failed the packing.
    QString unread;
    const auto pathOf = [&root](const QString &place) {
        return QDir::toNativeSeparators(place.isEmpty() ? root : root + QLatin1Char('/') + place);
    };
    const auto unreadable = [&pathOf](const QString &place, const QString &reason) {
        return tr("%1 could not be read: %2").arg(pathOf(place), reason);
    };
    const auto packEntry = [&unread, &unreadable, &pathOf](QuaZip *zip,
                                                           const mestra::TreeEntry &entry) {
        const bool isFolder = entry.file < 0;
        const QString name = isFolder ? entry.place + QLatin1Char('/') : entry.place;
        // Deeper than an import takes: the export stops here and says why.
        unread = tooDeep(name);
        if (!unread.isEmpty())
            return false;
        // A name that is not valid in the file names' encoding decodes to another name
        // ("caf\xe9" to "caf\uFFFD" under UTF-8), under which it would be packed: the export
        // stops here and names it. Whatever the process's encoding, a name is kept when its
        // bytes decode and encode back to themselves.
        if (QFile::encodeName(QFile::decodeName(entry.name)) != entry.name) {
            unread = tr("%1 could not be packed: its name is not valid in the encoding of file "
                        "names")
                         .arg(pathOf(entry.place));
            return false;
        }
        QuaZipFile out(zip);
        bool packed = out.open(QIODevice::WriteOnly, newInfo(name, entry));
        if (packed && !isFolder) {
            QFile in;
            qint64 copied = 0;
            packed = in.open(entry.file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                && copyStream(&in, &out, std::numeric_limits<qint64>::max(), &copied);
            if (!packed && in.error() != QFileDevice::NoError)
                unread = unreadable(entry.place, in.errorString());
        }
        out.close();
        return packed && out.getZipError() == ZIP_OK;
    };
    // Written as every replaced file: into a temporary beside the archive, through the
    // descriptor it was created with (never reopened by name), its bytes synced before the
    // rename over the archive, the folder synced after it. An export usually goes to a
    // stick, whose cache is written back long after the write: it is done only once the
    // archive is on the disk. The temporary bears the mark of the station's writes, so one a
    // kill leaves behind is hidden, and never packed should the archive be written into the
    // folder packed.
    QString why;
    const bool written = doral::replaceFile(
        archive,
        [&root, &unread, &unreadable, &packEntry](QFileDevice *device) {
            QuaZip zip(device);
            // The device is the replace's: it is flushed and synced after the packing.
            zip.setAutoClose(false);
            zip.setFileNameCodec("UTF-8");
            // Said in each entry (general purpose bit 11): a tool that follows the zip rule
            // reads a name without it as code page 437, "café.mod" as "caf├⌐.mod".
            zip.setUtf8Enabled(true);
            if (!zip.open(QuaZip::mdCreate))
                return false;
            // Walked by descriptor, at any depth and path length: links are neither followed
            // nor packed, nor are the temporaries of writes (one cut short leaves its own
            // behind) or anything below a name that bears their mark. Whatever else the walk
            // cannot open, list, look at or read fails the packing, named: an archive never
            // leaves out what the project holds.
            QString where;
            QString reason;
            const bool walked = mestra::walkTree(
                root, [&zip, &packEntry](const mestra::TreeEntry &entry) {
                    return packEntry(&zip, entry);
                },
                &where, &reason);
            if (!walked && unread.isEmpty() && !reason.isEmpty())
                unread = unreadable(where, reason);
            zip.close();
            return walked && zip.getZipError() == ZIP_OK;
        },
        &why);
    if (!written) {
        return fail(error, !unread.isEmpty()
                               ? unread
                               : tr("%1 could not be written: %2")
                                     .arg(QDir::toNativeSeparators(
                                              QFileInfo(archive).absoluteFilePath()),
                                          why));
    }
    return true;
}

bool ProjectArchive::unpack(const QString &archive, const QString &target, QString *error)
{
    const mestra::Descriptor folder(mestra::openFolder(QFileInfo(target).absolutePath(), true));
    if (!folder.isValid())
        return fail(error, target);
    return unpack(archive, folder.fd(), target, error);
}

bool ProjectArchive::unpack(const QString &archive, int folder, const QString &target,
                            QString *error)
{
    QuaZip zip(archive);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, tr("%1 is no zip archive").arg(archive));

    // Every entry is checked before anything is written.
    QList<QuaZipFileInfo64> entries;
    QSet<QString> seen;
    qint64 total = 0;
    int files = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(error, tr("%1 is damaged").arg(archive));
        if (entries.size() >= MaxEntries)
            return fail(error, tr("%1 holds more than %2 entries").arg(archive).arg(MaxEntries));
        if (!isSafeEntryName(info.name) || info.isSymbolicLink())
            return fail(error, tr("The entry \"%1\" may not be unpacked").arg(info.name));
        const QString deep = tooDeep(info.name);
        if (!deep.isEmpty())
            return fail(error, deep);
        const bool folder = info.name.endsWith(QLatin1Char('/'));
        const QString key = (folder ? info.name.chopped(1) : info.name).toCaseFolded();
        if (seen.contains(key))
            return fail(error, tr("The entry \"%1\" comes twice").arg(info.name));
        seen.insert(key);
        total += qint64(info.uncompressedSize);
        if (total > MaxBytes)
            return fail(error, tr("%1 unpacks to more than 1 GiB").arg(archive));
        files += folder ? 0 : 1;
        entries.append(info);
    }
    if (zip.getZipError() != UNZ_OK)
        return fail(error, tr("%1 is damaged").arg(archive));
    if (files == 0)
        return fail(error, tr("%1 holds no file").arg(archive));

    // Made here, relative to the folder held, and everything in it relative to the folder
    // above, never through a link: a folder another program swaps for a link meanwhile is
    // never written through.
    mestra::NewFolderTree tree(folder, QFile::encodeName(QFileInfo(target).fileName()));
    if (!tree.isOpen())
        return fail(error, target);
    const QString root = QDir(target).absolutePath() + QLatin1Char('/');
    // Only the folder made goes, relative to the folder it was made in.
    const auto refuse = [&tree, error](const QString &text) {
        tree.remove();
        return fail(error, text);
    };
    // The second pass meets the entries in the order the first one checked them.
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const QuaZipFileInfo64 &info = entries.at(index);
        const bool folder = info.name.endsWith(QLatin1Char('/'));
        const QString place = folder ? info.name.chopped(1) : info.name;
        QList<QByteArray> steps = QFile::encodeName(place).split('/');
        const QByteArray name = folder ? QByteArray() : steps.takeLast();
        const int at = tree.folder(steps);
        if (at < 0)
            return refuse(root + place);
        if (!folder) {
            QuaZipFile in(&zip);
            qint64 copied = 0;
            const bool copiedAll = in.open(QIODevice::ReadOnly)
                && mestra::NewFolderTree::writeFile(at, name, [&in, &info, &copied](int fd) {
                       QFile out;
                       return out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                       QFileDevice::DontCloseHandle)
                           && copyStream(&in, &out, qint64(info.uncompressedSize), &copied);
                   });
            in.close();
            // Closing the entry checks its CRC; the header's size may lie.
            if (!copiedAll || in.getZipError() != UNZ_OK
                || copied != qint64(info.uncompressedSize)) {
                return refuse(tr("The entry \"%1\" could not be unpacked").arg(info.name));
            }
        }
        if (unpackProbe())
            unpackProbe()(info.name);
    }
    if (index != entries.size())
        return refuse(tr("%1 is damaged").arg(archive));
    // Files went only into folders made here, but one moved away meanwhile took its files
    // with it: the project is whole only when every folder stands where it was made.
    if (!tree.isWhole()) {
        return refuse(tr("A folder of %1 was moved or replaced while the archive was unpacked")
                          .arg(QDir::toNativeSeparators(target)));
    }
    return true;
}

void ProjectArchive::setUnpackProbe(const std::function<void(const QString &)> &probe)
{
    unpackProbe() = probe;
}

} // namespace plova
