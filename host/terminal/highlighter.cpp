/*
 * Colours each line of a terminal text area from its first characters and from the state the
 * previous line left. The banner and log lines are coloured whole. A line starting with "{", "["
 * or "<?" opens a JSON or XML run that later lines continue until a blank line. Every other line
 * goes to the prompt and keyword rules. highlightBlock picks the case, and the helpers set the
 * formats and the block state; keyword rules live in a hash keyed by command, so adding the same
 * command twice replaces its rule.
 */
#include "terminal/highlighter.h"

namespace {

struct LogColour
{
    const char *prefix;
    Qt::GlobalColor colour;
};

// A log line takes the colour of its level as a whole.
const LogColour LogColours[] = {
    {"[I|", Qt::darkCyan},   {"[W|", Qt::darkYellow},  {"[E|", Qt::darkRed},
    {"[S|", Qt::darkMagenta}, {"[d|", Qt::darkGreen},
};

QTextCharFormat foreground(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

} // namespace

Highlighter::Highlighter(const QStringList &keywords, bool outputMode,
                         QTextDocument *document)
    : QSyntaxHighlighter(document), m_outputMode(outputMode)
{
    m_bannerFormat = foreground(QColor(144, 233, 233));
    m_bannerFormat.setFontWeight(75);
    m_keywordFormat = foreground(QColor(Qt::yellow));
    m_promptFormat = foreground(QColor(0, 153, 204));
    m_jsonFormat = foreground(QColor(204, 204, 204));
    m_xmlFormat = foreground(QColor(204, 204, 204));
    m_xmlFormat.setFontItalic(true);
    for (const QString &keyword : keywords)
        addRule(keyword);
    if (m_outputMode)
        m_promptPattern.setPattern(QStringLiteral("^(?:\\w.*)?>"));
}

void Highlighter::addRule(const QString &command)
{
    // The escaped command must stand as a whole word at the start, after optional spaces: the rule
    // "ls" colours "  ls -a" but not "lsof".
    const QString pattern = QStringLiteral("^\\s*\\b%1\\b")
                                .arg(QRegularExpression::escape(command));
    m_rules.insert(command, Rule{QRegularExpression(pattern), m_keywordFormat});
}

void Highlighter::removeRule(const QString &command)
{
    m_rules.remove(command);
}

void Highlighter::highlightBlock(const QString &text)
{
    // Compared with the translated banner text, so the banner is recognised in the current
    // language.
    if (text.startsWith(tr("Doral Terminal"))) {
        setFormat(0, text.size(), m_bannerFormat);
        return;
    }
    if (text.trimmed().isEmpty()) {
        // Blank is what the next line sees as its previous state, which ends a JSON or XML run.
        setCurrentBlockState(Blank);
        return;
    }
    const int previous = previousBlockState();
    // Inherited first, so a log line inside a JSON or XML run keeps the run open for the lines
    // after it.
    setCurrentBlockState(previous);
    if (highlightLogLine(text))
        return;
    if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('[')))
        setCurrentBlockState(Json);
    if (currentBlockState() == Json || previous == Json) {
        setFormat(0, text.size(), m_jsonFormat);
        return;
    }
    if (text.startsWith(QLatin1String("<?")))
        setCurrentBlockState(Xml);
    if (currentBlockState() == Xml || previous == Xml) {
        setFormat(0, text.size(), m_xmlFormat);
        return;
    }
    const int promptLength = highlightPrompt(text);
    // Keywords apply only where highlightPrompt made the line a command: always outside output
    // mode, and in output mode only after a prompt.
    if (currentBlockState() == Command)
        highlightKeywords(text, promptLength);
}

bool Highlighter::highlightLogLine(const QString &text)
{
    for (const LogColour &log : LogColours) {
        if (text.startsWith(QLatin1String(log.prefix))) {
            setFormat(0, text.size(), QColor(log.colour));
            return true;
        }
    }
    return false;
}

// Sets the state of a line by its prompt and returns the prompt's length.
int Highlighter::highlightPrompt(const QString &text)
{
    if (!m_outputMode) {
        setCurrentBlockState(Command);
        return 0;
    }
    const QRegularExpressionMatch match = m_promptPattern.match(text);
    if (!match.hasMatch()) {
        setCurrentBlockState(Plain);
        return 0;
    }
    // The prompt is followed by one separating character, coloured with it.
    const int length = match.capturedLength() + 1;
    setFormat(0, length, m_promptFormat);
    setCurrentBlockState(Command);
    return length;
}

void Highlighter::highlightKeywords(const QString &text, int from)
{
    const QString rest = text.mid(from);
    // Every rule is tried, in hash order; where two matches overlap, the later setFormat wins.
    for (const Rule &rule : qAsConst(m_rules)) {
        const QRegularExpressionMatch match = rule.pattern.match(rest);
        if (match.hasMatch())
            setFormat(from + match.capturedStart(), match.capturedLength(), rule.format);
    }
}
