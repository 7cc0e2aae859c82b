#include "language/recordfiles.h"

#include <core/modulemanager.h>
#include <core/logline.h>
#include <core/moduleobject.h>
#include <core/qlog.h>
#include <core/treedata.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <limits>

#include <mutex>

namespace {

struct KindFile
{
    const char *kind;
    const char *file;
};

// The kinds in the order of the record tree.
const KindFile KindFiles[] = {
    {"task", "task.xml"},
    {"var", "var.xml"},
    {"point", "point.xml"},
    {"io", "io_signal.xml"},
    {"user_frame", "user_frame.xml"},
    {"tool", "tool.xml"},
    {"wobj", "wobj.xml"},
};

struct BlockList
{
    std::mutex mutex;
    QSet<QString> paths;
};

Q_GLOBAL_STATIC(BlockList, blockList)

QString key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void setBlocked(const QString &path, bool blocked)
{
    BlockList *list = blockList();
    std::lock_guard<std::mutex> lock(list->mutex);
    if (blocked)
        list->paths.insert(key(path));
    else
        list->paths.remove(key(path));
}

// "<file>.unreadable-<time>", with "-2", "-3", ... when a file of that name is there already
// (two failures within one second).
QString freeAsidePath(const QString &path)
{
    const QString base = path + QStringLiteral(".unreadable-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Renames the file at path aside, or blocks the path when even that fails. Where it now is;
// empty when blocked.
QString setAside(const QString &path)
{
    const QString aside = freeAsidePath(path);
    const bool renamed = QFile::rename(path, aside);
    setBlocked(path, !renamed);
    return renamed ? aside : QString();
}

void warn(const QString &line)
{
    doral::QLog(doral::logColour(QLatin1Char('W')), doral::logPrefix(QLatin1Char('W'))) << line;
}

// A link put in the file's place since it was read is set aside as a read sets it aside, and
// the save starts a fresh file. One put there after this look is replaced by the write's
// rename, never written through.
bool mayWrite(const QString &path)
{
    if (RecordFiles::isBlocked(path))
        return false;
    if (!QFileInfo(path).isSymLink())
        return true;
    const QString aside = setAside(path);
    warn(QStringLiteral("cannot write %1 through a symbolic link: %2")
             .arg(path, aside.isEmpty() ? QStringLiteral("not written") : aside));
    return !aside.isEmpty();
}

} // namespace

QStringList RecordFiles::kinds()
{
    QStringList list;
    for (const KindFile &row : KindFiles)
        list.append(QLatin1String(row.kind));
    return list;
}

QString RecordFiles::fileName(const QString &kind)
{
    for (const KindFile &row : KindFiles) {
        if (kind == QLatin1String(row.kind))
            return QLatin1String(row.file);
    }
    return QString();
}

RecordFiles::Outcome RecordFiles::read(QObject *changer, doral::ModuleObject *list,
                                       const QString &path)
{
    doral::TreeData data;
    const Outcome outcome = readData(path, &data);
    if (outcome.status == Read)
        doral::TreeFill(changer, list, std::move(data), doral::TreeFill::Reusing)
            .step(std::numeric_limits<int>::max());
    else
        list->clear(changer, true, false);
    return outcome;
}

RecordFiles::Outcome RecordFiles::readData(const QString &path, doral::TreeData *data)
{
    Outcome outcome;
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) {
        // Nothing there to protect any more.
        setBlocked(path, false);
        return outcome;
    }
    // A link, even one pointing nowhere, would have the list read from, and every save
    // written over, whatever it points at: it is set aside as an unreadable file is.
    QString why;
    if (doral::TreeData::readXmlFile(path, data, &why, doral::FileLink::Refuse)) {
        setBlocked(path, false);
        outcome.status = Read;
        return outcome;
    }
    warn(QStringLiteral("cannot read %1: %2").arg(path, why));
    outcome.asidePath = setAside(path);
    outcome.status = outcome.asidePath.isEmpty() ? Blocked : SetAside;
    return outcome;
}

bool RecordFiles::write(const doral::ModuleObject *list, const QString &path)
{
    return mayWrite(path)
           && doral::ModuleManager::writeToXmlFile(path, list, true, doral::FileLink::Refuse);
}

bool RecordFiles::writeData(const doral::TreeData &data, const QString &path)
{
    return mayWrite(path) && data.writeXmlFile(path, true, doral::FileLink::Refuse);
}

bool RecordFiles::isBlocked(const QString &path)
{
    BlockList *list = blockList();
    std::lock_guard<std::mutex> lock(list->mutex);
    return list->paths.contains(key(path));
}
