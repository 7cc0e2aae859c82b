/*
 * Turns one user message into a station log record: record builds the JSON entry, writes the text
 * to the per-library log file that libraryOf picks, with the colour and prefix of levelLetter,
 * hands the entry to the optional recorder and then sets it on the "log" resource. The recorder
 * lives in one function-local static that setRecorder and record share.
 */
#include "stationlog.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/resourcemanager.h>

#include <QDateTime>
#include <QFileInfo>
#include <QObject>

#include <dlfcn.h>

namespace mestra {

namespace {
StationLog::Recorder &recorder()
{
    // Built on first use; an empty function means no recorder is set, which record tests before
    // calling it.
    static StationLog::Recorder r;
    return r;
}
} // namespace

QChar StationLog::levelLetter(const QString &level)
{
    // Any level starting with w, after trimming and lowering, is a warning ("Warning", " warn")
    // and any starting with e an error; everything else, the empty text too, is I.
    const QString l = level.trimmed().toLower();
    if (l.startsWith(QLatin1Char('w')))
        return QLatin1Char('W');
    if (l.startsWith(QLatin1Char('e')))
        return QLatin1Char('E');
    return QLatin1Char('I');
}

QString StationLog::libraryOf(const QObject *object)
{
    if (!object)
        return QStringLiteral("global");
    // The meta-object lives in the shared object that defines the class.
    Dl_info info{};
    if (!dladdr(static_cast<const void *>(object->metaObject()), &info) || !info.dli_fname)
        return QStringLiteral("global");
    const QString file = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    if (!file.startsWith(QLatin1String("lib")) || !file.contains(QLatin1String(".so")))
        return QStringLiteral("global");
    // The text between "lib" and ".so": "libplova.so.1" gives "plova"; the program's own file has
    // no "lib" prefix and gives "global" above.
    const QString library = file.mid(3, file.indexOf(QLatin1String(".so")) - 3);
    // A plain Qt class says nothing about who sent the message.
    return library.startsWith(QLatin1String("Qt")) ? QStringLiteral("global") : library;
}

QJsonObject StationLog::record(QObject *sender, const QString &level, const QString &text)
{
    const QJsonObject entry{
        {QStringLiteral("level"), level},
        {QStringLiteral("title"), text},
        {QStringLiteral("date_time"),
         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd/HH:mm:ss"))},
        {QStringLiteral("rcid"), doral::m(QStringLiteral("mestra.r.id"))->getString()},
    };
    const QChar letter = levelLetter(level);
    doral::QFLog(doral::logColour(letter), doral::logPrefix(letter), QString(),
                 QStringLiteral("./log/") + libraryOf(sender))
        << text;
    if (recorder())
        recorder()(entry);
    doral::resource()->set(sender, QStringLiteral("log"), QStringLiteral("cur_hmi_log"), entry,
                           true);
    return entry;
}

void StationLog::setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

} // namespace mestra
