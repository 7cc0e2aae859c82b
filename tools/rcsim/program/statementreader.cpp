/*
 * Turns a module's text into a ModuleText: its routines, each with its statements in order, and
 * the data it declares. read walks the lines once, with comments stripped by withoutComment. It
 * keeps one routine open from its PROC or TRAP header to its ENDPROC or ENDTRAP line. Lines inside
 * become statements, split into a leading word, a kind and arguments by readStatement and
 * splitArguments. Declarations from the whole module go into one lower-cased table.
 */
#include "rcsim/program/statementreader.h"

#include <QRegularExpression>

namespace rcsim {

namespace {

// Matches only a header whose parentheses, if any, are empty; a header with parameters is not a
// routine start. Capture 2 is the name.
const QRegularExpression &headerPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:GLOBAL|LOCAL)\s+)?(PROC|TRAP)\s+([A-Za-z0-9_]+)\s*(?:\(\s*\))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &endPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^END(PROC|TRAP)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Captures the type, the name and the value, e.g. "VAR num n = 5" gives "num", "n" and "5"; the
// storage words are optional.
const QRegularExpression &declarationPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:GLOBAL|LOCAL)\s+)?(?:(?:VAR|PERS|CONST)\s+)?)"
                       R"(([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A bare identifier, optionally followed by "()", is read as a call.
const QRegularExpression &callPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)\s*(?:\(\s*\))?$)"));
    return pattern;
}

struct Keyword
{
    const char *word;
    Statement::Kind kind;
};

const Keyword Keywords[] = {
    {"MoveAbsJ", Statement::MoveAbsJ}, {"MoveJ", Statement::MoveJ},
    {"MoveL", Statement::MoveL},       {"MoveC", Statement::MoveC},
    {"Wait", Statement::Wait},         {"Print", Statement::Print},
    {"RETURN", Statement::Return},     {"EXIT", Statement::Exit},
};

// The leading word of a statement (letters, digits, underscores).
QString firstWord(const QString &text)
{
    int end = 0;
    while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == '_'))
        ++end;
    return text.left(end);
}

bool isStorageWord(const QString &word)
{
    for (const char *storage : {"VAR", "PERS", "CONST", "LOCAL"}) {
        if (word.compare(QLatin1String(storage), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Statement readStatement(const QString &text, int line)
{
    Statement statement;
    statement.line = line;
    statement.text = text;
    statement.word = firstWord(text);
    QString rest = text.mid(statement.word.size()).trimmed();
    // Keywords are matched on the whole first word in any case. The rest is split into arguments,
    // e.g. "MoveL p10, v100, z50, tool0" gives four.
    for (const Keyword &keyword : Keywords) {
        if (statement.word.compare(QLatin1String(keyword.word), Qt::CaseInsensitive) != 0)
            continue;
        statement.kind = keyword.kind;
        // Without enclosing parentheses a Print line is marked Unknown and gets no arguments.
        if (keyword.kind == Statement::Print) {
            // "Print(a, b)": the arguments are those inside the parentheses.
            if (!rest.startsWith('(') || !rest.endsWith(')')) {
                statement.kind = Statement::Unknown;
                return statement;
            }
            rest = rest.mid(1, rest.size() - 2);
        }
        statement.args = StatementReader::splitArguments(rest);
        return statement;
    }
    // Any other line becomes a Call only when it is one bare identifier; otherwise it keeps the
    // Statement's default kind.
    const QRegularExpressionMatch call = callPattern().match(text);
    if (call.hasMatch())
        statement.kind = Statement::Call;
    return statement;
}

} // namespace

ModuleText StatementReader::read(const QString &fileName, const QString &text)
{
    ModuleText module;
    module.fileName = fileName;
    const QStringList lines = text.split('\n');
    // Routines are appended only while none is open, so this pointer into module.routines is never
    // moved by a reallocation.
    Routine *open = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        // Line numbers start at 1. trimmed also drops the '\r' of CRLF lines, and one trailing ';'
        // is removed.
        QString line = withoutComment(lines.at(i)).trimmed();
        if (line.endsWith(';'))
            line = line.left(line.size() - 1).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch declaration = declarationPattern().match(line);
        // Inside a routine, a line counts as a declaration only when it starts with VAR, PERS,
        // CONST or LOCAL; any other line that is not the end line becomes a statement.
        // Declarations share the module's table, where a later name replaces an earlier one.
        if (open) {
            if (endPattern().match(line).hasMatch()) {
                open->endLine = lineNumber;
                open = nullptr;
            } else if (declaration.hasMatch() && isStorageWord(firstWord(line))) {
                // A routine's own data: declared, not run.
                module.declarations.insert(declaration.captured(2).toLower(),
                                           {declaration.captured(1),
                                            declaration.captured(3).trimmed()});
            } else {
                open->statements.append(readStatement(line, lineNumber));
            }
            continue;
        }
        const QRegularExpressionMatch header = headerPattern().match(line);
        if (header.hasMatch()) {
            Routine routine;
            routine.name = header.captured(2);
            routine.headerLine = lineNumber;
            module.routines.append(routine);
            open = &module.routines.last();
            continue;
        }
        if (declaration.hasMatch()) {
            module.declarations.insert(declaration.captured(2).toLower(),
                                       {declaration.captured(1), declaration.captured(3).trimmed()});
        }
    }
    return module;
}

// Commas split only at nesting depth 0 and outside quotes, e.g. "p10, [1,2], \"a,b\"" gives three
// parts. Blank text gives none, and a trailing comma gives an empty last part.
QStringList StatementReader::splitArguments(const QString &text)
{
    QStringList parts;
    if (text.trimmed().isEmpty())
        return parts;
    int depth = 0;
    bool quoted = false;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if (c == ')' || c == '}' || c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            parts.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    parts.append(text.mid(start).trimmed());
    return parts;
}

// A '!' inside double quotes is kept, so Print("hi!") ! note leaves Print("hi!").
QString StatementReader::withoutComment(const QString &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == '!' && !quoted)
            return line.left(i);
    }
    return line;
}

} // namespace rcsim
