/*
 * Builds project paths from the "workspace" setting and a robot id, and checks project names and
 * robot ids without touching the disk. Name checks rely on the grammar's "p_name" pattern, so
 * every name fails when that pattern is missing.
 */
#include "projectfolders.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/workspacesync.h"
#include "project/guideproject.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QRegularExpression>

namespace plova {

namespace {

QString workspace()
{
    return mestra::SettingManager::getStr(QStringLiteral("workspace"), QString());
}

// The grammar's name element pattern over the whole text: a mere beginning
// ("cell[") that a validator lets through while typing does not pass.
bool matchesNamePattern(const QString &name)
{
    const KNGrammar *grammar = KNHelper::grammar();
    const QString pattern = grammar ? grammar->pattern(QStringLiteral("p_name")) : QString();
    // No grammar, or an empty pattern, rejects every name instead of letting everything through.
    if (pattern.isEmpty())
        return false;
    // Anchoring makes the pattern cover the whole text, so "cell[" fails even if its beginning
    // matches.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    return whole.match(name).hasMatch();
}

} // namespace

QString ProjectFolders::workspaceFolder()
{
    return QDir(workspace()).path();
}

QString ProjectFolders::currentRobotId()
{
    const QString id = doral::m(QStringLiteral("mestra.r.id"))->getString();
    return id.isEmpty() ? QStringLiteral("LOCALHOST") : id;
}

QString ProjectFolders::projectsFolder(const QString &robotId)
{
    return QDir(workspace()).filePath(robotId);
}

QString ProjectFolders::projectFolder(const QString &robotId, const QString &name)
{
    // The name is joined under the robot folder as one relative path.
    return QDir(workspace()).filePath(robotId + QLatin1Char('/') + name);
}

bool ProjectFolders::isValidName(const QString &name)
{
    // The trimmed comparison rejects " a" or "a ".
    return !name.isEmpty() && name == name.trimmed() && name != scratchName()
        && name.size() <= GuideProject::MaxProjectNameLength && matchesNamePattern(name);
}

bool ProjectFolders::isValidRobotId(const QString &robotId)
{
    return WorkspaceSync::isValidControllerId(robotId);
}

} // namespace plova
