#ifndef RCSIM_STATEMENTREADER_H
#define RCSIM_STATEMENTREADER_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace rcsim {

// One statement of a routine as the controller reads it: the kind, its line in the module
// file as pushed (counted from 1, the "MODULE" line included), the text without the
// closing ";" and the arguments split at the commas that stand outside brackets and quotes.
struct Statement
{
    enum Kind { Call, MoveAbsJ, MoveJ, MoveL, MoveC, Wait, Print, Return, Exit, Unknown };
    Kind kind = Unknown;
    int line = 0;
    QString text;
    QString word; // the first word: the instruction, or the routine a call names
    QStringList args;
};

struct Routine
{
    QString name;
    int headerLine = 0;
    int endLine = 0; // the "ENDPROC" line; 0 while the routine is not closed
    QVector<Statement> statements;
};

// A declaration "[GLOBAL|LOCAL] [VAR|PERS|CONST] <type> <name> = <value>" of a module or of a
// load file (point_list.sys and the like).
struct Declaration
{
    QString type;
    QString value;
};

struct ModuleText
{
    QString fileName; // "main.mod"
    QVector<Routine> routines;
    // Keyed by the name in lower case: names are not case sensitive.
    QHash<QString, Declaration> declarations;
};

// The controller's own reader of the program subset it runs: routine headers and ends
// (PROC and TRAP), calls, MoveAbsJ, MoveJ, MoveL, MoveC, Wait, Print, RETURN and EXIT;
// anything else inside a routine is kept as Unknown, the one list of what the controller
// refuses to run (the check reports it, the run stops on it). Comments start with "!"
// outside a text. Lines end with "\n" or "\r\n".
class StatementReader
{
public:
    static ModuleText read(const QString &fileName, const QString &text);
    // The text split at the commas outside brackets, parentheses and quotes, each trimmed.
    static QStringList splitArguments(const QString &text);
    // The text up to a "!" that is not inside quotes.
    static QString withoutComment(const QString &line);
};

} // namespace rcsim

#endif // RCSIM_STATEMENTREADER_H
