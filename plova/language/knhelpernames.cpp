// KNHelper's name rules: the live sources handed to NameRules on every call.

#include "language/knhelper.h"

#include "language/knanalyser.h"
#include "language/kngrammar.h"
#include "language/namerules.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>

namespace {

// A new NameRules is built on every call so that it reads the project, the IO signals, the
// keywords and the analysed programs as they are now. Without a grammar both keyword lists are
// empty. Without an analyser the program-names source stays unset.
NameRules rulesOf(const KNGrammar *grammar, const KNAnalyser *analyser)
{
    NameRules::ProgramNames programs;
    if (analyser)
        programs = [analyser](const QString &path) { return analyser->names(path); };
    return NameRules(doral::m(QStringLiteral("plova.project")),
                     doral::m(QStringLiteral("plova.robot.io.signal_detail")),
                     grammar ? grammar->keywords : QStringList(),
                     grammar ? grammar->typeKeywords : QStringList(), programs);
}

} // namespace

bool KNHelper::checkName(const QString &name, const QString &itemWord, int maxLength,
                         bool report, const doral::ModuleObject *own)
{
    QString message;
    // check fills message only when it refuses the name. That message is the text shown to the
    // user.
    if (rulesOf(m_grammar, m_analyser).check(name, itemWord, maxLength, &message, own))
        return true;
    if (report)
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), message);
    return false;
}

QSet<QString> KNHelper::takenNames() const
{
    // Reads the same live sources as checkName, so the set matches what checkName would refuse at
    // this moment.
    return rulesOf(m_grammar, m_analyser).takenNames();
}

QString KNHelper::newItemName(const QString &kind, const QString &prefix) const
{
    // Free names are counted against the same taken set that checkName refuses.
    return rulesOf(m_grammar, m_analyser).newItemName(kind, prefix);
}
