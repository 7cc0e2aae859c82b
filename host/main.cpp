#include "crash/crashreport.h"
#include "screenshot.h"
#include "station.h"
#include "terminal/terminal.h"

#include "doral.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// "doral_program --root-digest USER [PASS]" prints the product description entry that admits
// USER to the terminal's root mode. Without PASS the password is read from standard input,
// so that it stays out of the shell history and the process list.
int printRootDigest(int argc, char *argv[])
{
    if (argc < 3 || argc > 4 || !*argv[2]) {
        std::fprintf(stderr, "usage: %s --root-digest USER [PASS]\n", argv[0]);
        return 2;
    }
    std::string password;
    if (argc == 4)
        password = argv[3];
    else
        std::getline(std::cin, password);
    if (password.empty()) {
        std::fprintf(stderr, "empty user or password\n");
        return 2;
    }
    const QString digest = Terminal::rootDigest(QString::fromLocal8Bit(argv[2]),
                                                QString::fromStdString(password));
    std::printf("\"root\": [\"%s\"]\n", qPrintable(digest));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--root-digest") == 0)
        return printRootDigest(argc, argv);
    // Nothing may run before the crash report is in place.
    crash::installCrashReport(argc, argv);
    host::Station station(argc, argv);
    station.start();
    station.show();
    host::scheduleScreenshot(station.doral()->wgt());
    return station.exec();
}
