/*
 * Turns an instruction's statement template into one value item per field. Each field is written
 * as label, kind, arguments and a horizontal flag joined by '#'. The grammar reads a statement
 * into a hash keyed by the whole field texts, which fans out to the items. value() gathers the
 * items back into such a hash for the grammar to build the statement.
 */
#include "inswidget.h"

#include "editor/widgets/cmbitem.h"
#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

InsWidget::InsWidget(QWidget *parent, KNDefines::InstructionType type)
    : BaseContentWidget(parent)
    , m_type(type)
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (grammar)
        m_fields = grammar->templateFields(type);
    auto *layout = new QVBoxLayout(this);
    // Without a grammar or fields no items exist, so value() later asks the grammar to build from
    // an empty hash.
    if (m_fields.isEmpty()) {
        auto *none = new QLabel(tr("No parameters \nor add parameters manually."), this);
        none->setObjectName(QStringLiteral("lblNoParameters"));
        layout->addWidget(none, 0, Qt::AlignHCenter);
        return;
    }
    for (const QString &field : qAsConst(m_fields)) {
        // Missing parts read as empty: a field "Speed#cmb" gives the kind "cmb", the label
        // "Speed", no arguments and horizontal false.
        const QStringList parts = field.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        BaseContentWidget *editor =
            ValueItem::create(parts.value(1), parts.value(0), parts.value(2),
                              parts.value(3).contains(QLatin1String("true")), this);
        if (!editor)
            continue; // the field is filled by no item: the build cannot complete it
        // Only list items pass on their request to create a variable.
        if (auto *list = qobject_cast<CmbItem *>(editor))
            connect(list, &BaseContentWidget::CreateVar, this, &BaseContentWidget::CreateVar);
        m_items.append({field, editor});
        layout->addWidget(editor);
    }
}

// A statement of another instruction, or one the pattern does not read, changes nothing.
void InsWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || !grammar->parseInstruction(statement, m_type, &values))
        return;
    for (const Item &item : qAsConst(m_items))
        item.editor->setValue(values.value(item.field)); // a missing field gives a null text
}

QString InsWidget::value() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    for (const Item &item : m_items)
        values.insert(item.field, item.editor->value());
    QString statement;
    if (!grammar || !grammar->buildInstruction(values, m_type, &statement))
        return QString();
    return statement;
}

// The first refusing item has told the user why.
bool InsWidget::check()
{
    for (const Item &item : qAsConst(m_items)) {
        if (!item.editor->check())
            return false;
    }
    return true;
}

void InsWidget::refresh()
{
    for (const Item &item : qAsConst(m_items))
        item.editor->refresh();
}
