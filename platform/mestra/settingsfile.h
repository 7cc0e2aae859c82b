#pragma once

#include <QString>

#include <functional>

class QSettings;

namespace mestra {

// Saves the INI settings file at path with change made to it, whole, or leaves it byte for
// byte as it was. QSettings saves through a QSaveFile of its own, which renames a file the
// disk took only in part and reports no error; that save cannot be made whole from outside.
// So QSettings only renders: change is made on a copy of the file in a scratch folder of the
// process's own (the system's temporary folder, readable by the user only), the rendering is
// read back and must hold every key with the value meant, and only then do its bytes replace
// the file through doral::saveWhole (a link at the name is followed, as QSettings follows
// it). The scratch folder goes at once; nothing else is made beside the file. Afterwards
// every QSettings of the process on the file sees the new values, one open all along
// included.
// False, with the reason in why: the system's where it names one ("No space left on
// device", "File too large"), else "not written".
bool saveSettingsFile(const QString &path, const std::function<void(QSettings &)> &change,
                      QString *why);

} // namespace mestra
