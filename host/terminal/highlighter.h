#ifndef DORAL_TERMINAL_HIGHLIGHTER_H
#define DORAL_TERMINAL_HIGHLIGHTER_H

#include <QHash>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the terminal's text areas: command names at the start of a line, the prompt of
// echoed lines (output mode), log lines by their level prefix, the banner, and JSON and
// XML texts that span several lines.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // The block states: whether a line continues a JSON or XML text.
    enum BlockState {
        Blank = -1,    // ends a JSON or XML text
        Plain = 0,     // output line without a prompt
        Command = 1,   // keyword rules apply
        Json = 2,
        Xml = 3,
    };

    // outputMode: the text area shows echoed lines with their prompt.
    Highlighter(const QStringList &keywords, bool outputMode, QTextDocument *document);

    void addRule(const QString &command);
    void removeRule(const QString &command);
    bool hasRule(const QString &command) const { return m_rules.contains(command); }

    QTextCharFormat bannerFormat() const { return m_bannerFormat; }
    QTextCharFormat keywordFormat() const { return m_keywordFormat; }
    QTextCharFormat promptFormat() const { return m_promptFormat; }
    QTextCharFormat jsonFormat() const { return m_jsonFormat; }
    QTextCharFormat xmlFormat() const { return m_xmlFormat; }

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    bool highlightLogLine(const QString &text);
    int highlightPrompt(const QString &text);
    void highlightKeywords(const QString &text, int from);

    bool m_outputMode;
    QHash<QString, Rule> m_rules;
    QRegularExpression m_promptPattern;
    QTextCharFormat m_bannerFormat;
    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_promptFormat;
    QTextCharFormat m_jsonFormat;
    QTextCharFormat m_xmlFormat;
};

#endif
