#pragma once

class QSettings;

namespace host {

// Chooses the user-interface language from config.ini's "common/language": exactly "en"
// keeps the built-in English texts; any other value installs the catalogue
// ":/doral/language/doral_<value>.qm". A value without a catalogue (the empty text
// included) is replaced by "cn", so the next start is in Chinese; a file that cannot be saved
// whole stays as it was (the reason goes to the log). config itself is only read. True when
// a catalogue was installed.
bool chooseLanguage(QSettings &config);

} // namespace host
