#pragma once

#include <QApplication>

#include <memory>

class Doral;
class QPixmap;
class QSettings;
class QSplashScreen;

namespace host {

struct SplashStyle;

// One run of the station. The objects that live for the whole run are created in start
// order (application, config.ini settings, splash picture, splash screen, host module) and
// destroyed in reverse: the host module detaches the module tree while the application
// still exists. The config.ini settings are only read (the language written back goes
// through the settings store), so nothing is left pending for them to save when they go;
// they are opened only when config.ini is a regular file or absent (a FIFO, a device or a
// folder there starts the station with the default settings, said once in the log).
class Station
{
public:
    Station(int &argc, char **argv);
    ~Station();

    static QString version();

    // Identity, the quit signals' handlers, start line, language, product description,
    // splash and the host module, whose construction takes the module tree to idle.
    void start();
    // Shows the main window, closes the splash once the window is up and, in engineering
    // mode, starts the console server.
    void show();
    // The event loop until the window closes or a quit signal comes (see QuitSignals).
    int exec();

    Doral *doral() const { return m_doral.get(); }

private:
    void writeStartLine();
    void createSplash(const SplashStyle &style);

    QApplication m_application;
    std::unique_ptr<QSettings> m_config;
    std::unique_ptr<QPixmap> m_picture;
    std::unique_ptr<QSplashScreen> m_splash;
    std::unique_ptr<Doral> m_doral;
};

} // namespace host
