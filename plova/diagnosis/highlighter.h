#pragma once

#include "frame/plovaglobal.h"

#include <QSyntaxHighlighter>

namespace plova {

// Colours each line of a station log file by the level letter its prefix starts with:
// "[I" dark cyan, "[W" dark yellow, "[E" dark red, "[S" dark magenta, "[d" dark green.
// Other lines (the continuation of a message of several lines) keep the default format.
class PLOVA_EXPORT Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit Highlighter(QTextDocument *parent);
    ~Highlighter() override;

    // The colour of a line, invalid when it has none.
    static QColor colourOf(const QString &line);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace plova
