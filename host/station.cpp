#include "station.h"

#include "doral.h"
#include "engineering.h"
#include "hostlog.h"
#include "hostresources.h"
#include "language.h"
#include "productsection.h"
#include "quitsignals.h"
#include "splashstyle.h"

#include <core/logger.h>
#include <mestra/settingsfile.h>

#include <QPixmap>
#include <QSettings>
#include <QSplashScreen>

namespace host {

namespace {
const int MinimumApi = 4;

// Set before the application exists: the 3-D views share one GL context group, so that a
// view moved to another window keeps drawing and frames take a third of the time.
int &beforeApplication(int &argc)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}
} // namespace

Station::Station(int &argc, char **argv)
    : m_application(beforeApplication(argc), argv)
{
}

Station::~Station() = default;

QString Station::version()
{
    return QStringLiteral("4.7.20.37");
}

void Station::start()
{
    QCoreApplication::setApplicationName(QStringLiteral("doral"));
    QCoreApplication::setApplicationVersion(version());
    QuitSignals::install();
    initHostResources();
    writeStartLine();
    // A FIFO at the name would hold the start in QSettings' open before any window: what is
    // no regular file is named in the log once and read as the defaults, never written.
    const QString config = QStringLiteral("config.ini");
    if (mestra::settingsFileReadable(config)) {
        m_config = std::make_unique<QSettings>(config, QSettings::IniFormat);
        chooseLanguage(*m_config);
    }
    ProductSection::load();
    const SplashStyle style = SplashStyle::fromProduct();
    createSplash(style);
    m_doral = std::make_unique<Doral>(style.enabled ? m_splash.get() : nullptr);
}

void Station::writeStartLine()
{
    const QChar level = QLatin1Char('S');
    doral::QFLog(doral::logColour(level), doral::logPrefix(level), QString(), hostLogFile(),
                 QStringLiteral("log"))
        << QStringLiteral("[doral version: %1, min api: %2]").arg(version()).arg(MinimumApi);
    // The tests' gate on record jobs, left set by mistake, makes every record load and save
    // (and so the quit) wait at a FIFO, silently: said once here, where a person looks first.
    const QByteArray gate = qgetenv("DORAL_TEST_RECORD_GATE");
    if (!gate.isEmpty()) {
        const QChar warning = QLatin1Char('W');
        doral::QFLog(doral::logColour(warning), doral::logPrefix(warning), QString(),
                     hostLogFile())
            << QStringLiteral("DORAL_TEST_RECORD_GATE is set (%1): every record load and save "
                              "waits until something writes to that FIFO; unset it unless a "
                              "test runs")
                   .arg(QString::fromLocal8Bit(gate));
    }
}

void Station::createSplash(const SplashStyle &style)
{
    m_picture = std::make_unique<QPixmap>(style.pixmap);
    m_splash = std::make_unique<QSplashScreen>(*m_picture);
    if (!style.enabled)
        return;
    m_splash->setFont(style.font);
    // Without its picture the splash waits; the host module retries after setup.
    if (!m_picture->isNull())
        m_splash->show();
}

void Station::show()
{
    QWidget *window = m_doral->wgt();
    // Shown first: finishing the splash waits until the window is on the screen.
    window->show();
    m_splash->finish(window);
    if (engineering::enabled())
        engineering::startConsoleServer();
}

int Station::exec()
{
    // A signal during the start found no event loop to quit.
    if (QuitSignals::quitAsked())
        return 0;
    return QApplication::exec();
}

} // namespace host
