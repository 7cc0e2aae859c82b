#pragma once

#include "frame/plovaglobal.h"

#include <QGroupBox>

class QLabel;
class QRadioButton;

namespace plova {

// The "Import Options" group of the exchange steps: a note on what happens to an imported
// item whose name is taken, then the rules to pick from, "Rename" first and chosen. A step
// that can leave such items out offers "Discard" as well.
class PLOVA_EXPORT ImportOptions : public QGroupBox
{
    Q_OBJECT
public:
    enum Rule { Rename, Replace, Discard };

    ImportOptions(const QString &note, bool canDiscard, QWidget *parent);

    Rule rule() const;

private:
    QRadioButton *m_rbtnRename = nullptr;
    QRadioButton *m_rbtnReplace = nullptr;
    QRadioButton *m_rbtnDiscard = nullptr;
};

// A word-wrapped note in italics, as the exchange steps explain themselves.
PLOVA_EXPORT QLabel *italicNote(const QString &text, QWidget *parent);

} // namespace plova
