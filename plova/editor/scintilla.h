#pragma once

#include "frame/plovaglobal.h"

#include <Qsci/qsciscintilla.h>

// The program text control: QScintilla with one addition, Enter re-indents the new line by the
// structure of the robot language (a block head or a routine header opens a level).
//
// Positions: QScintilla's (line, index) counts characters, Scintilla's positions count UTF-8
// bytes and QString counts UTF-16 units, so a length taken in one unit and used as another
// lands in the wrong place after Chinese text or an emoji. Everything here that goes to a
// line end or spans whole lines works in Scintilla positions.
class PLOVA_EXPORT Scintilla : public QsciScintilla
{
    Q_OBJECT
public:
    explicit Scintilla(QWidget *parent = nullptr);

    // Positions (bytes): the start of a line, and the place before its line end (the end of
    // the document on the last line).
    int lineStartPosition(int line) const;
    int lineEndPosition(int line) const;
    // The cursor to the end of a line's text, before its line end.
    void setCursorToLineEnd(int line);
    // Selects from the start of first up to the end of last's text (without its line end);
    // the cursor ends at the end.
    void selectLineTexts(int first, int last);
    // Removes whole lines with their line ends; on the last line of the document the line
    // end before it goes instead, so no empty line is left behind. Nothing for lines that
    // do not exist.
    void removeLines(int first, int last);
    // The lines a line command works on: the selection's first and last line, else the
    // cursor's line for both.
    void commandLines(int *first, int *last) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void reindentNewLine();
};
