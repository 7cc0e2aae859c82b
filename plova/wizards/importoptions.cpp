/*
 * Builds the "Import Options" box: an escaped italic note across the top, the rule buttons under
 * it with Rename checked, and Discard only when the caller allows it. rule() reads back the
 * checked button.
 */
#include "importoptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace plova {

QLabel *italicNote(const QString &text, QWidget *parent)
{
    // The note is HTML-escaped before it is wrapped in italics, so "<" or "&" in a name shows as
    // written.
    auto *label = new QLabel(QStringLiteral("<i>%1</i>").arg(text.toHtmlEscaped()), parent);
    label->setWordWrap(true);
    return label;
}

ImportOptions::ImportOptions(const QString &note, bool canDiscard, QWidget *parent)
    : QGroupBox(tr("Import Options"), parent)
{
    setObjectName(QStringLiteral("gpbOptions"));
    auto *grid = new QGridLayout(this);
    QLabel *text = italicNote(note, this);
    text->setObjectName(QStringLiteral("label_2"));
    m_rbtnRename = new QRadioButton(tr("Rename"), this);
    m_rbtnRename->setObjectName(QStringLiteral("rbtnRename"));
    m_rbtnRename->setChecked(true);
    m_rbtnReplace = new QRadioButton(tr("Replace"), this);
    m_rbtnReplace->setObjectName(QStringLiteral("rbtnReplace"));
    // The note spans every button column: three with Discard, two without.
    const int columns = canDiscard ? 3 : 2;
    grid->addWidget(text, 0, 0, 1, columns);
    grid->addWidget(m_rbtnRename, 1, 0);
    grid->addWidget(m_rbtnReplace, 1, 1);
    if (canDiscard) {
        m_rbtnDiscard = new QRadioButton(tr("Discard"), this);
        m_rbtnDiscard->setObjectName(QStringLiteral("rbtnDiscard"));
        grid->addWidget(m_rbtnDiscard, 1, 2);
    }
}

ImportOptions::Rule ImportOptions::rule() const
{
    // m_rbtnDiscard stays null when canDiscard was false, so it is tested first.
    if (m_rbtnDiscard && m_rbtnDiscard->isChecked())
        return Discard;
    return m_rbtnReplace->isChecked() ? Replace : Rename;
}

} // namespace plova
