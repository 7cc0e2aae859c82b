#include <core/modulemanager.h>

#include "jsoncodec_p.h"
#include "xmlcodec_p.h"
#include "treeeditor_p.h"
#include <core/treedata.h>

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/qlog.h>
#include <core/regularfile.h>
#include <core/savefile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>

#include <functional>

namespace doral {

namespace {

void warn(const QString &text)
{
    QLog(logColour(QLatin1Char('W')), logPrefix(QLatin1Char('W'))) << text;
}

// Write-then-rename: a crash or a full disk leaves the old file as it was. Follow writes
// through a link at the name (settings, caches: QSaveFile); Refuse, for names the station
// chose itself, replaces one by the rename and never writes where it points.
bool writeAtomically(const QString &file, const std::function<bool(QIODevice *)> &write,
                     FileLink link = FileLink::Follow)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        warn(QStringLiteral("cannot create folder for %1").arg(file));
        return false;
    }
    if (link == FileLink::Refuse) {
        QString why;
        if (replaceFile(file, write, &why))
            return true;
        warn(QStringLiteral("cannot write %1: %2").arg(file, why));
        return false;
    }
    SaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        warn(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
        return false;
    }
    // Not committed, the new file goes with the device.
    if (!write(&out)) {
        warn(QStringLiteral("cannot write %1: %2").arg(file, out.reason()));
        return false;
    }
    QString why;
    if (!commitWhole(&out, &why)) {
        warn(QStringLiteral("cannot write %1: %2").arg(file, why));
        return false;
    }
    return true;
}

// Opens an existing regular file for reading, or says why not. The name is looked at again
// only when the open fails, to tell a missing file from one that cannot be read.
bool openExisting(QFile *in, QString *why, FileLink link = FileLink::Follow)
{
    if (openRegularFile(in, why, link))
        return true;
    if (!in->exists() && (link == FileLink::Follow || !QFileInfo(in->fileName()).isSymLink()))
        *why = QStringLiteral("no such file");
    return false;
}

// The bytes of a file, or why there are none.
bool readAll(const QString &file, QByteArray *bytes, QString *why)
{
    QFile in(file);
    if (!openExisting(&in, why))
        return false;
    *bytes = in.readAll();
    return true;
}

QJsonValue parseJson(const QByteArray &bytes, QString *why)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull()) {
        // Files from elsewhere may be in a legacy Chinese encoding.
        QJsonParseError retry;
        const QByteArray utf8 = ModuleManager::convertToUtf8(bytes).toUtf8();
        if (utf8 != bytes)
            document = QJsonDocument::fromJson(utf8, &retry);
    }
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    *why = error.errorString();
    return QJsonValue();
}

} // namespace

ModuleManager *ModuleManager::instance()
{
    static ModuleManager manager;
    return &manager;
}

ModuleObject *ModuleManager::rootMobj()
{
    static ModuleObject root;
    return &root;
}

ModuleObject *ModuleManager::emptyMobj()
{
    static ModuleObject empty{ModuleObject::EmptyTag()};
    return &empty;
}

bool ModuleManager::importFromJson(QObject *changer, const QString &file,
                                   const QString &nodePath, bool, bool)
{
    TreeData data;
    QString why;
    if (!TreeData::readJsonFile(file, &data, &why)) {
        warn(QStringLiteral("import of %1 skipped: %2").arg(file, why));
        return false;
    }
    ModuleObject *node = TreeEditor(changer).ensure(rootMobj(), nodePath);
    if (!node)
        return false;
    data.importInto(changer, node);
    return true;
}

bool ModuleManager::exportToJson(QObject *, const QString &nodePath, const QString &file)
{
    ModuleObject *node = m(nodePath);
    if (node->isEmptyMobj()) {
        warn(QStringLiteral("export to %1 skipped: no node %2").arg(file, nodePath));
        return false;
    }
    return TreeData::writeJsonFile(file, node);
}

bool TreeData::readJsonFile(const QString &file, TreeData *data, QString *why,
                            const QStringList &leaveOut)
{
    QString reason;
    why = why ? why : &reason;
    QFile in(file);
    if (!openExisting(&in, why))
        return false;
    // An entry takes some 40 bytes of an indented document.
    data->m_entries.reserve(size_t(qBound<qint64>(16, in.size() / 36, 1 << 24)));
    if (!JsonCodec::read(&in, &data->m_entries, leaveOut)) {
        // Not in the form this program writes: QJsonDocument reads it, or says what is
        // wrong with it.
        const QJsonValue value = in.seek(0) ? parseJson(in.readAll(), why) : QJsonValue();
        if (!value.isObject() && !value.isArray())
            return false;
        JsonCodec::fromValue(value, &data->m_entries, leaveOut);
    }
    if (!leaveOut.isEmpty() && data->at(0).shape != ModuleObject::ObjectShape) {
        *why = QStringLiteral("not a JSON object");
        data->m_entries.clear();
        return false;
    }
    return true;
}

void TreeData::importInto(QObject *changer, ModuleObject *node) const
{
    if (!node || node->isEmptyMobj() || isEmpty())
        return;
    TreeEditor editor(changer);
    editor.mergeData(node, *this, 0, MergeRule());
    editor.finish(node);
}

bool TreeData::writeJsonFile(const QString &file, const ModuleObject *node,
                             const QStringList &leaveOut)
{
    if (!node || node->isEmptyMobj() || !JsonCodec::makesDocument(node, leaveOut))
        return false;
    return writeAtomically(file, [&](QIODevice *out) {
        return JsonCodec::write(out, node, true, leaveOut);
    });
}

QJsonValue ModuleManager::readFromJson(const QString &file)
{
    QByteArray bytes;
    QString why;
    if (!readAll(file, &bytes, &why))
        return QJsonValue();
    const QJsonValue value = parseJson(bytes, &why);
    if (value.isNull())
        warn(QStringLiteral("cannot read %1: %2").arg(file, why));
    return value;
}

bool ModuleManager::writeToJson(const QString &file, const QJsonValue &value, bool indented)
{
    QJsonDocument document;
    if (value.isObject())
        document.setObject(value.toObject());
    else if (value.isArray())
        document.setArray(value.toArray());
    else
        return false;
    const QByteArray bytes = document.toJson(indented ? QJsonDocument::Indented
                                                      : QJsonDocument::Compact);
    return writeAtomically(file, [&bytes](QIODevice *out) {
        return out->write(bytes) == bytes.size();
    });
}

bool ModuleManager::readFromXmlFile(QObject *changer, ModuleObject *node, const QString &file)
{
    if (!node || node->isEmptyMobj())
        return false;
    if (!QFile::exists(file)) {
        node->clear(changer, true, false);
        return false;
    }
    TreeData data;
    QString why;
    if (!TreeData::readXmlFile(file, &data, &why)) {
        // Keep what the node holds: an empty node would soon be saved over the file.
        warn(QStringLiteral("cannot read %1: %2").arg(file, why));
        return false;
    }
    TreeFill(changer, node, std::move(data)).step(std::numeric_limits<int>::max());
    return true;
}

bool TreeData::readXmlFile(const QString &file, TreeData *data, QString *why, FileLink link)
{
    // Read a piece at a time: the bytes of a large file are never held whole beside what
    // they become. A document in another form is read whole and decoded.
    QFile in(file);
    if (!openExisting(&in, why, link))
        return false;
    if (XmlCodec::readFast(&in, &data->m_entries, in.size()))
        return true;
    return in.seek(0) && data->readXml(in.readAll(), why);
}

bool ModuleManager::writeToXmlFile(const QString &file, const ModuleObject *node, bool indented,
                                   FileLink link)
{
    if (!node || node->isEmptyMobj())
        return false;
    // Straight from the nodes: a copy of a large list would stand beside it meanwhile.
    return writeAtomically(file, [&](QIODevice *out) {
        return XmlCodec::write(out, node, indented ? 4 : -1, true);
    }, link);
}

bool TreeData::writeXmlFile(const QString &file, bool indented, FileLink link) const
{
    if (isEmpty())
        return false;
    return writeAtomically(file, [&](QIODevice *out) {
        return writeXml(out, indented ? 4 : -1, true);
    }, link);
}

QString ModuleManager::convertToUtf8(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(),
                                                                       data.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    if (QTextCodec *codec = QTextCodec::codecForName("GB18030"))
        return codec->toUnicode(data);
    return text;
}

} // namespace doral
