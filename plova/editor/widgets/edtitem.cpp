/*
 * Edits free text in a line edit, held to an optional validator pattern key and a maximum length
 * taken from the argument parts.
 */
#include "edtitem.h"

#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <mestra/textutils.h>

#include <QBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

EdtItem::EdtItem(const QString &label, const QString &args, bool horizontal, QWidget *parent)
    : ValueItem(label, args, horizontal, parent)
    , m_edit(new QLineEdit(this))
    , m_noArgs(args.isEmpty())
{
    m_edit->setObjectName(QStringLiteral("edtValue"));
    m_edit->setValidator(patternValidator(m_noArgs ? QString() : part(0), m_edit));
    // Without a second part the limit is 1024 characters; a non-numeric second part gives 0.
    m_edit->setMaxLength(parts().size() >= 2 ? part(1).trimmed().toInt() : 1024);
    box()->addWidget(m_edit);
}

void EdtItem::setValue(const QString &text)
{
    m_edit->setText(text);
}

QString EdtItem::value() const
{
    return m_edit->text();
}

// Quotes and dollar signs would end the statement's text or a template field.
bool EdtItem::check()
{
    const QString text = m_edit->text();
    // Empty text passes only for an item without arguments, and not even then for the "String to
    // send:" item, which must have text.
    const bool mayBeEmpty = m_noArgs && label() != tr("String to send:");
    if (!hasStatementBreakers(text) && (!text.isEmpty() || mayBeEmpty))
        return true;
    report(QStringLiteral("error"), mestra::errorStr(mestra::ErrorInvalidValue, itemName()));
    return false;
}
