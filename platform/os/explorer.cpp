#include "os/explorer.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

QString explorerProgram()
{
    const QString overridden = qEnvironmentVariable("PLOVA_EXPLORER");
    return overridden.isEmpty() ? QStringLiteral("xdg-open") : overridden;
}

bool openInExplorer(const QString &folder)
{
    // An absolute path leaves the program no room to read the name as an option or a URL.
    const QString path = QFileInfo(folder).absoluteFilePath();
    return QProcess::startDetached(explorerProgram(), {path});
}

} // namespace platform
