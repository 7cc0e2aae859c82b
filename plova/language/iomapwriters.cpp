// The JSON load files that are not program modules: the IO map and the user frame list.
// Both are written as JSON objects (members in ascending name order) and then save their
// record list as the kind's record file in the project folder, whatever the JSON write gave.

#include "language/projectbuilder.h"
#include "language/projectbuildwork.h"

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

// What the IO map and the user frame list need from a record.
void ProjectBuilder::takeMapped(KindWork *out, const doral::ModuleObject *record) const
{
    Taken taken;
    taken.name = record->cmobj(QStringLiteral("name"))->getString();
    if (out->kind == IO) {
        for (const auto &member : SignalMembers)
            taken.members.append(record->cmobj(QString::fromLatin1(member[1]))->get());
    } else {
        taken.json = record->cmobj(QStringLiteral("frame"))->exportToJson();
    }
    out->records.append(std::move(taken));
}

void ProjectBuilder::composeIO(Work *work, KindWork *out) const
{
    QJsonObject mapping;
    for (const Taken &record : qAsConst(out->records)) {
        QJsonObject entry;
        int i = 0;
        for (const auto &member : SignalMembers)
            entry.insert(QString::fromLatin1(member[0]),
                         QJsonValue::fromVariant(record.members.at(i++)));
        // A later record of the same name replaces the earlier one.
        mapping.insert(record.name, entry);
    }
    writeLoadFile(work, out, QJsonObject{{QStringLiteral("IO_MAPPING"), mapping}});
}

// The position of a frame in this list is the user frame number work objects refer to.
void ProjectBuilder::composeUserFrames(Work *work, KindWork *out) const
{
    QJsonArray frames;
    for (const Taken &record : qAsConst(out->records)) {
        frames.append(QJsonObject{
            {QStringLiteral("id"), frames.size()},
            {QStringLiteral("name"), record.name},
            {QStringLiteral("param"), record.json},
        });
    }
    writeLoadFile(work, out, QJsonObject{{QStringLiteral("SYSTEM_FRAME_LIST"), frames}});
}

// The record file follows the list whatever the load file gave: the pages read it back.
void ProjectBuilder::writeLoadFile(Work *work, KindWork *out, const QJsonObject &content) const
{
    out->written = doral::ModuleManager::writeToJson(out->output, content);
    out->complete = out->written;
    if (!out->written)
        work->note(QStringLiteral("error"), cannotWrite(out->output));
    writeRecordFile(work, *out);
}
