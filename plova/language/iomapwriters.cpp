// The JSON load files that are not program modules: the IO map and the user frame list.
// Both are written as JSON objects (members in ascending name order) and then save their
// record list as the kind's record file in the project folder, whatever the JSON write gave.

#include "language/projectbuilder.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Map member -> signal record member; values are copied with the type they are stored with.
const char *const SignalMembers[][2] = {
    {"PHY_PORT_END", "end"},
    {"PHY_PORT_START", "start"},
    {"SIGNAL_BOARD_NO", "board"},
    {"SIGNAL_TYPE", "type"},
};

} // namespace

bool ProjectBuilder::buildIO()
{
    QJsonObject mapping;
    for (const doral::ModuleObject *record : records(QStringLiteral("io"), false)) {
        QJsonObject entry;
        for (const auto &member : SignalMembers) {
            entry.insert(QString::fromLatin1(member[0]),
                         QJsonValue::fromVariant(
                             record->cmobj(QString::fromLatin1(member[1]))->get()));
        }
        // A later record of the same name replaces the earlier one.
        mapping.insert(record->cmobj(QStringLiteral("name"))->getString(), entry);
    }
    return writeLoadFile(IO, QJsonObject{{QStringLiteral("IO_MAPPING"), mapping}});
}

// The position of a frame in this list is the user frame number work objects refer to.
bool ProjectBuilder::buildUserFrames()
{
    QJsonArray frames;
    for (const doral::ModuleObject *record : records(QStringLiteral("user_frame"), true)) {
        frames.append(QJsonObject{
            {QStringLiteral("id"), frames.size()},
            {QStringLiteral("name"), record->cmobj(QStringLiteral("name"))->getString()},
            {QStringLiteral("param"), record->cmobj(QStringLiteral("frame"))->exportToJson()},
        });
    }
    return writeLoadFile(UserFrames, QJsonObject{{QStringLiteral("SYSTEM_FRAME_LIST"), frames}});
}

// The record file follows the list whatever the load file gave: the pages read it back.
bool ProjectBuilder::writeLoadFile(Kind kind, const QJsonObject &content)
{
    const QString path = buildFolder() + outputName(kind);
    const bool written = doral::ModuleManager::writeToJson(path, content);
    if (written)
        setBuilt(kind);
    else
        reportCannotWrite(path);
    writeRecordFile(kindName(kind));
    return written;
}
