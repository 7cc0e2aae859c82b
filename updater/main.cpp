#include "programswap.h"
#include "updatewizard.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

// The update program: browse the package listing, download, verify, unpack, swap the new
// version into the program folder and start the station again.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qt_") + QLocale::system().name(),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    // The program folder, not the working folder: the updater may be started from anywhere.
    const QString programDir = QCoreApplication::applicationDirPath();
    // An update cut short (power loss, a kill) left its journal: put the old version back
    // before anything else, so the station can start again.
    doral_update::ProgramSwap(programDir, programDir + QStringLiteral("/update")).recover();

    QNetworkAccessManager network;
    doral_update::UpdateWizard wizard(&network, programDir);
    const QStringList arguments = app.arguments().mid(1, 2);
    QTimer::singleShot(200, &wizard, [&wizard, arguments] {
        if (arguments.isEmpty())
            wizard.addSelectPage();
        else
            wizard.setPackage(QUrl(arguments.at(0)), arguments.value(1));
        wizard.addExecPage();
        wizard.show();
    });
    return app.exec();
}
