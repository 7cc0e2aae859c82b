#pragma once

#include "mestra_global.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace mestra {

// The controller protocol schema (rc.json): commands by their dotted names, the parts of
// each ("request", "response", "notify") and the error texts. Read by the station's
// ControllerManager and by the controller simulator.
class MESTRA_CORE_EXPORT ControllerSchema
{
public:
    static constexpr const char *kGlobalErrors = "global_error_code";

    ControllerSchema() = default;

    // Replaces what was loaded; false when the file is missing or not a JSON object.
    bool load(const QString &path);
    bool isValid() const { return !m_commands.isEmpty(); }

    QStringList names() const; // sorted
    bool contains(const QString &name) const { return m_commands.contains(name); }
    QJsonObject command(const QString &name) const { return m_commands.value(name); }
    // The "data" of a part ("request", "response" or "notify") exactly as written.
    QJsonObject data(const QString &name, const QString &part) const;
    // The command's own text for code, else the global one; "en" or "cn" (anything but
    // "en" reads "cn"). Empty when the code is known nowhere.
    QString errorText(const QString &name, qint64 code, const QString &language) const;
    QJsonObject globalErrors() const { return m_globalErrors; }

    // A JSON file's top-level object; empty (with the reason in error) when unreadable.
    static QJsonObject readObject(const QString &path, QString *error = nullptr);

private:
    void addGroup(const QString &group, const QJsonObject &members);

    QHash<QString, QJsonObject> m_commands;
    QJsonObject m_globalErrors;
};

} // namespace mestra
