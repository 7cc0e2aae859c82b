// Importing 10 000 points with Rename over a project that already has 10 000 points of the
// same names: every row clashes and is renamed. Prints the time of the import itself (the
// rebuild and push that Next runs afterwards are left out); asserts nothing. It should stay
// under one second.

#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "project/guideproject.h"
#include "wizards/checktable.h"
#include "wizards/imexportwizard.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir workspace;
    mestra::SettingManager::set(QStringLiteral("workspace"), workspace.path());
    plova::GuideProject project;
    KNHelper helper;
    doral::ModuleObject *points = doral::m(QStringLiteral("plova.project.point._list"));
    const QJsonObject point
        = doral::m(QStringLiteral("plova.project.point.default"))->exportToJson().toObject();
    constexpr int Count = 10000;
    QJsonArray records;
    for (int i = 0; i < Count; ++i) {
        QJsonObject record = point;
        record[QStringLiteral("name")] = QStringLiteral("p%1").arg(i);
        records.append(record);
    }
    doral::ModuleObject file(QStringLiteral("temp_list"));
    file.importFromJson(nullptr, records);
    const QString path = workspace.filePath(QStringLiteral("points.xml"));
    doral::ModuleManager::writeToXmlFile(path, &file, true);
    points->importFromJson(nullptr, records);

    QWidget window;
    plova::BaseGuidePage page(QStringLiteral("point"), QStringLiteral("Point"), &window);
    page.changeState(QStringLiteral("import"));
    auto *wizard = new plova::ImExportWizard(true, points, &page, page.stepArea());
    wizard->choosePath(path);
    // A large file is read in the background; the import is timed from its listed rows.
    while (wizard->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer timer;
    timer.start();
    wizard->importRows();
    const qint64 elapsed = timer.elapsed();
    QTextStream(stdout) << "import of " << Count << " clashing points with Rename: " << elapsed
                        << " ms (" << points->size() << " points now)\n";
    return 0;
}
