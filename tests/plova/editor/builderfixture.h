#pragma once

// What the statement builder tests share: the editor fixture, the project record tree loaded
// from the project template (predefined speeds, zones, tools and work objects), program
// modules written to a temporary task folder and analysed by the real analyser, and records
// added to the project lists.

#include "editorfixture.h"

#include "language/knanalyser.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

class BuilderFixture : public EditorFixture
{
public:
    BuilderFixture() { resetProject(); }

    static doral::ModuleObject *node(const QString &path) { return doral::m(path); }

    // "plova.project" as the project template has it: empty lists, the predefined records.
    static void resetProject()
    {
        QFile file(QStringLiteral(":/plova/template/project.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the project template is missing");
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project.cur_project"),
                                              QString());
        doral::ModuleObject *project = node(QStringLiteral("plova.project"));
        for (const char *kind : {"task", "var", "point", "io", "user_frame", "tool", "wobj"})
            project->cmobj(QLatin1String(kind))->cmobj(QStringLiteral("_list"))->clear(nullptr);
        project->importFromJson(nullptr, QJsonDocument::fromJson(file.readAll()).object());
    }

    // Appends records to the "_list" of a kind.
    static void addRecords(const QString &kind, const QJsonArray &records)
    {
        doral::ModuleObject *list = node(QStringLiteral("plova.project.%1._list").arg(kind));
        QJsonArray all = list->exportToJson().toArray();
        for (const QJsonValue &record : records)
            all.append(record);
        list->importFromJson(nullptr, all);
    }
    static QJsonObject variable(const QString &name, const QString &type,
                                const QStringList &keys = {QStringLiteral("[0][0][0]")})
    {
        QJsonObject value;
        for (const QString &key : keys)
            value.insert(key, QStringLiteral("0"));
        return {{"name", name}, {"type", type}, {"value", value}};
    }
    static QJsonObject point(const QString &name, bool joint)
    {
        return {{"name", name}, {"property", joint ? "joint" : "cart"}};
    }
    static QJsonObject signal(const QString &name, int type)
    {
        return {{"name", name}, {"type", type}};
    }

    // Writes the modules (base name -> text) as the only files of a fresh task folder and
    // analyses the folder; true once the analyser has answered.
    bool analyse(const QMap<QString, QByteArray> &modules)
    {
        const QString folder = m_dir.filePath(QStringLiteral("task%1").arg(++m_runs));
        if (!QDir().mkpath(folder))
            return false;
        for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
            if (!writeFile(folder + QLatin1Char('/') + it.key() + QStringLiteral(".mod"),
                           it.value()))
                return false;
        }
        QObject receiver;
        bool done = false;
        QObject::connect(helper->analyser(), &KNAnalyser::programAnalysed, &receiver,
                         [&done](QObject *) { done = true; });
        emit helper->startToAnalyseKNProgram(nullptr, folder);
        return QTest::qWaitFor([&done] { return done; }, 20000);
    }

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};
