#pragma once

#include "frame/plovaglobal.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace plova {

// Name rules the wizards share beyond the language's record names.
class PLOVA_EXPORT WizardNames
{
public:
    // A program module name: it becomes a file name and the name of the module's routine
    // in program text, so it must be an identifier of the language and no instruction or
    // control word (letter case ignored, as the language does); "main" is the default.
    static bool isModuleName(const QString &name);
    // The same against a copy of the language's words (moduleWords()), for a worker thread.
    static bool isModuleName(const QString &name, const QStringList &words);
    static QStringList moduleWords();

    // The next candidate after a clash: a trailing run of decimal digits counts
    // up by one, taken as text of any length ("p007" gives "p8"), otherwise "1"
    // is appended.
    static QString nextName(const QString &name);
    // name itself when it is not taken, else the first nextName in turn that is
    // not.
    static QString freeName(const QString &name, const std::function<bool(const QString &)> &taken);
};

} // namespace plova
