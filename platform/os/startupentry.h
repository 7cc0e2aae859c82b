#pragma once

#include "os/osglobal.h"

#include <QString>

namespace platform {

// The station's entry in the desktop's autostart folder:
// $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when the variable is unset), whose
// Exec line starts the program in its own folder (the station's working folder). It
// behaves like a named value holding a program path: an absent entry reads as empty, and
// the station counts as starting automatically when the value equals its own path exactly.
class DORAL_OS_EXPORT StartupEntry
{
public:
    // The path used for the entry: the running program's absolute path, or the current
    // folder's "doral_program" without an application object, with native separators.
    static QString programPath();
    // The entry's name for a program path: the file name up to its first dot.
    static QString nameFor(const QString &programPath);

    explicit StartupEntry(const QString &name);

    QString name() const { return m_name; }
    QString filePath() const;

    // The program path of the entry; empty when there is none, when it is hidden, or when
    // its command holds more than the program itself.
    QString value() const;
    bool isOn(const QString &programPath) const { return value() == programPath; }

    // Writes the entry atomically. False when the name is unusable or the file cannot be
    // written.
    bool setValue(const QString &programPath);
    // Removes the entry, whatever it holds. True when no entry remains.
    bool remove();

private:
    bool hasUsableName() const;

    QString m_name;
};

} // namespace platform
