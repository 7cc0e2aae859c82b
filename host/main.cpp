#include "crash/crashreport.h"
#include "screenshot.h"
#include "station.h"

#include "doral.h"

int main(int argc, char *argv[])
{
    // Nothing may run before the crash report is in place.
    crash::installCrashReport(argc, argv);
    host::Station station(argc, argv);
    station.start();
    station.show();
    host::scheduleScreenshot(station.doral()->wgt());
    return station.exec();
}
