#include "taskfolder.h"

#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QFileInfo>

namespace plova {

QString TaskFolder::diskName(const doral::ModuleObject *edit)
{
    const int id = edit->cmobj(QStringLiteral("id"))->getInt(-1);
    const doral::ModuleObject *rows = edit->pmobj()->cmobj(QStringLiteral("_list"));
    if (id >= 0 && id < rows->size())
        return rows->cmobj(id)->cmobj(QStringLiteral("name"))->getString();
    return edit->cmobj(QStringLiteral("name"))->getString();
}

QString TaskFolder::diskPath(const doral::ModuleObject *edit)
{
    const QString name = diskName(edit);
    return name.isEmpty() ? QString() : KNHelper::workspacePath(QString(), name);
}

QStringList TaskFolder::strayFiles(const QString &folder, const QStringList &kept)
{
    QStringList stray;
    if (folder.isEmpty())
        return stray;
    const QFileInfoList files = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!kept.contains(file.baseName()) || !kept.contains(file.completeBaseName()))
            stray.append(file.fileName());
    }
    return stray;
}

QStringList TaskFolder::keptNames(const doral::ModuleObject *files)
{
    QStringList names;
    for (const doral::ModuleObject *entry : files->cmobjs()) {
        names.append(entry->cmobj(QStringLiteral("name"))->getString());
        const QString oldName = entry->cmobj(QStringLiteral("old_name"))->getString();
        if (!oldName.isEmpty())
            names.append(oldName);
    }
    return names;
}

QStringList TaskFolder::moduleNames(const QString &folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QFileInfoList modules = QDir(folder).entryInfoList({QStringLiteral("*.mod")},
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &module : modules)
        names.append(module.baseName());
    return names;
}

void TaskFolder::syncEntries(QObject *changer, doral::ModuleObject *files,
    const QStringList &onDisk, const std::function<void(doral::ModuleObject *)> &kept,
    const std::function<void(doral::ModuleObject *)> &appended)
{
    QStringList listed;
    for (int i = files->size() - 1; i >= 0; --i) {
        doral::ModuleObject *entry = files->cmobj(i);
        const QString name = entry->cmobj(QStringLiteral("name"))->getString();
        if (!onDisk.contains(name)) {
            files->remove(changer, doral::mIndex(i));
            continue;
        }
        listed.append(name);
        if (kept)
            kept(entry);
    }
    for (const QString &name : onDisk) {
        if (listed.contains(name))
            continue;
        listed.append(name);
        auto *entry = new doral::ModuleObject(doral::ModuleObject::generateId(files));
        entry->set(changer, QStringLiteral("name"), name);
        entry->set(changer, QStringLiteral("description"), QString());
        files->insert(changer, entry, -1);
        if (appended)
            appended(entry);
        entry->activate(changer, entry, doral::ModuleObject::ContentChanged);
    }
}

bool TaskFolder::confirmRemoval(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return true;
    return mestra::ManagerHelper::showMsg(QStringLiteral("q"),
               tr("Are you sure to remove file %1?").arg(fileNames.join(QStringLiteral(", "))),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

} // namespace plova
