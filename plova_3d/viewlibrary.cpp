#include "viewlibrary.h"

#include <core/logger.h>

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace plova_3d {

namespace {

// The folder of the library this code is in: the view library is built and installed beside it.
QString ownFolder()
{
    static const int here = 0;
    Dl_info info;
    if (dladdr(&here, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

} // namespace

ViewLibrary &ViewLibrary::instance()
{
    // Never destroyed: a load under way at exit must find its state.
    static ViewLibrary *library = [] {
        const QString folder = ownFolder();
        return new ViewLibrary(folder.isEmpty() ? QStringLiteral("plova_3d_view")
                                                : folder + QStringLiteral("/plova_3d_view"));
    }();
    return *library;
}

ViewLibrary::ViewLibrary(const QString &file)
    : m_file(file)
{
}

ViewLibrary::Result ViewLibrary::load(const QString &file)
{
    // Not unloaded when the QLibrary goes: the views' code stays for the process.
    QLibrary library(file);
    if (!library.load())
        return {nullptr, library.errorString()};
    auto make = reinterpret_cast<NewView>(library.resolve("newJointView"));
    if (!make)
        return {nullptr, file + QStringLiteral(" has no view maker")};
    return {make, QString()};
}

void ViewLibrary::loadInBackground()
{
    if (!m_load.valid())
        m_load = std::async(std::launch::async, &ViewLibrary::load, m_file).share();
}

ViewLibrary::NewView ViewLibrary::newView()
{
    if (!m_load.valid()) {
        std::promise<Result> now;
        now.set_value(load(m_file));
        m_load = now.get_future().share();
    }
    const Result &result = m_load.get();
    if (!result.newView && !m_reported) {
        m_reported = true;
        doral::QFLog(QLatin1String(doral::LogColour::Warning), doral::logPrefix(QLatin1Char('W')),
                     QString(), QStringLiteral("./log/plova_3d"), QStringLiteral("log"))
            << QStringLiteral("3-D view library not loaded: ") + result.error;
    }
    return result.newView;
}

} // namespace plova_3d
