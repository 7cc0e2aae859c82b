/*
 * Gives the value items their common frame, a label followed by the item's own editor in one box
 * layout, and picks the item class from a template field's kind. It also holds helpers that the
 * items and other editors share: a pattern validator from the grammar, the test for characters
 * that end a statement, and a refill of a list that keeps its current entry.
 */
#include "valueitem.h"

#include "editor/knempression.h"
#include "editor/widgets/ceitem.h"
#include "editor/widgets/chbitem.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/dspnitem.h"
#include "editor/widgets/edtitem.h"
#include "editor/widgets/spnitem.h"
#include "language/knhelper.h"

#include <mestra/managerhelper.h>

#include "language/kngrammar.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>

ValueItem::ValueItem(const QString &label, const QString &args, bool horizontal,
                     QWidget *parent)
    : BaseContentWidget(parent)
    , m_label(label)
    , m_parts(args.split(QLatin1Char(','), Qt::KeepEmptyParts))
    , m_box(new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    , m_lblLabel(new QLabel(label, this))
{
    // No margins, so an item lines up with the other fields. The label is added first, so every
    // editor a subclass adds to box() comes after it.
    m_box->setContentsMargins(0, 0, 0, 0);
    m_lblLabel->setObjectName(QStringLiteral("lblLabel"));
    m_box->addWidget(m_lblLabel);
}

ValueItem *ValueItem::create(const QString &kind, const QString &label, const QString &args,
                             bool horizontal, QWidget *parent)
{
    if (kind == QLatin1String("cmb"))
        return new CmbItem(label, args, horizontal, parent);
    if (kind == QLatin1String("edt"))
        return new EdtItem(label, args, horizontal, parent);
    if (kind == QLatin1String("dspn"))
        return new DspnItem(label, args, horizontal, parent);
    if (kind == QLatin1String("spn"))
        return new SpnItem(label, args, horizontal, parent);
    // The check box and constant items take no horizontal argument.
    if (kind == QLatin1String("chb"))
        return new ChbItem(label, args, parent);
    if (kind == QLatin1String("ce"))
        return new CEItem(label, args, parent);
    return nullptr;
}

QString ValueItem::itemName() const
{
    return m_label.toLower().remove(QLatin1Char(':'));
}

KNEmpression *ValueItem::builder() const
{
    return KNEmpression::containing(const_cast<ValueItem *>(this));
}

void ValueItem::report(const QString &level, const QString &text) const
{
    mestra::ManagerHelper::throwLog(const_cast<ValueItem *>(this), level, text);
}

QValidator *ValueItem::patternValidator(const QString &key, QObject *parent)
{
    QString pattern = QStringLiteral("[\\x00-\\xff]+");
    if (!key.isEmpty()) {
        const KNGrammar *grammar = KNHelper::grammar();
        // Without a grammar the pattern is empty text.
        pattern = grammar ? grammar->pattern(key) : QString();
    }
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

bool ValueItem::hasStatementBreakers(const QString &text)
{
    return text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\''))
           || text.contains(QLatin1Char('$'));
}

void ValueItem::refill(QComboBox *list, const QStringList &entries)
{
    // Read before clear, which drops the current text.
    const QString current = list->currentText();
    list->hidePopup();
    list->clear();
    list->addItems(entries);
    if (list->isEditable()) {
        list->setEditText(current);
        return;
    }
    const int index = list->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A current entry gone from the new names falls back to the first entry, or to no selection
    // when the list is empty. For example, current "do3" with entries "do1", "do2" selects "do1".
    list->setCurrentIndex(index >= 0 ? index : (list->count() > 0 ? 0 : -1));
}
