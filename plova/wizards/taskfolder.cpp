#include "taskfolder.h"

#include "language/knhelper.h"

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
