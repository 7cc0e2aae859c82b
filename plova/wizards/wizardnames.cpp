#include "wizardnames.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/namerules.h"

namespace plova {

namespace {

// The instruction and control words: a routine of such a name breaks the program text. The
// type words (which hold single letters such as "a") name no statement. "main" is listed as
// the program's entry, and is the default module of every task.
bool isKeyword(const QString &name, const QStringList &words)
{
    if (name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
        return false;
    return words.contains(name, Qt::CaseInsensitive);
}

// Decimal digits plus one, as text: no width limit, leading zeros dropped.
QString increment(const QString &digits)
{
    QString number = digits;
    while (number.size() > 1 && number.at(0) == QLatin1Char('0'))
        number.remove(0, 1);
    int i = number.size() - 1;
    for (; i >= 0; --i) {
        if (number.at(i) != QLatin1Char('9')) {
            number[i] = QChar(number.at(i).unicode() + 1);
            return number;
        }
        number[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + number;
}

bool isDecimal(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool WizardNames::isModuleName(const QString &name)
{
    return isModuleName(name, moduleWords());
}

bool WizardNames::isModuleName(const QString &name, const QStringList &words)
{
    return NameRules::isIdentifier(name) && !isKeyword(name, words);
}

QStringList WizardNames::moduleWords()
{
    const KNGrammar *grammar = KNHelper::grammar();
    return grammar ? grammar->keywords : QStringList();
}

QString WizardNames::nextName(const QString &name)
{
    int start = name.size();
    while (start > 0 && isDecimal(name.at(start - 1)))
        --start;
    if (start == name.size())
        return name + QLatin1Char('1');
    return name.left(start) + increment(name.mid(start));
}

QString WizardNames::freeName(
    const QString &name, const std::function<bool(const QString &)> &taken)
{
    QString candidate = name;
    while (taken(candidate))
        candidate = nextName(candidate);
    return candidate;
}

} // namespace plova
