#ifndef PLOVA_LANGUAGE_KNFIELD_H
#define PLOVA_LANGUAGE_KNFIELD_H

#include "language/languageglobal.h"

#include <QString>
#include <QStringList>

// One field of a statement or value template, the text between two "$":
// "label#kind#arguments#flag", every part but the label optional. The whole text is the key
// of the field's value; the parts tell the statement builder which editor to lay out.
struct PLOVA_LANGUAGE_EXPORT KNField
{
    QString text;      // the whole field text
    QString label;     // the caption; may be empty
    QString kind;      // "cmb", "edt", "spn", "dspn", "chb", "ce", "robtarget", "jointtarget"
    QString arguments; // the kind's settings, comma-separated
    QString flag;      // the rest of the text after the third "#"

    static KNField fromText(const QString &text);

    QStringList argumentList() const; // the arguments split at ","; none for empty arguments
    // For combo boxes, line edits and spin boxes: the caption stands left of the editor when
    // the flag holds "true", else above it.
    bool captionLeft() const;
    // Fields of any other kind are filled by the instruction's own editor.
    bool hasGenericEditor() const;
    bool isTruthChoice() const; // a combo box of the fixed items true and false
};

#endif
