/*
 * Edits one value of a data type through inputs built from the grammar's value template. The
 * constructor pulls the $…$ field specs out of the template and makes one ValueItem for each spec
 * whose kind it knows. setValue() splits a literal into captures with the grammar and hands
 * capture i to item i. value() gathers the items' texts into a hash keyed by the field specs and
 * asks the grammar to build the literal from it.
 */
#include "varwidget.h"

#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QHash>
#include <QVBoxLayout>

VarWidget::VarWidget(KNDefines::DataType type, QWidget *parent)
    : BaseContentWidget(parent)
    , m_type(type)
{
    const KNGrammar *grammar = KNHelper::grammar();
    const QString valueTemplate =
        grammar ? grammar->valueTemplate(type) : QString();
    if (grammar && !valueTemplate.isEmpty())
        m_fields = grammar->captureAll(valueTemplate, QStringLiteral("\\$(.*)\\$"), true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    for (const QString &field : qAsConst(m_fields)) {
        // The spec splits at '#', and value() reads a missing part as empty: "a#Edt#b" gives kind
        // "edt" after toLower(), while a spec with no '#' gets an empty kind and no item.
        const QStringList parts = field.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        const QString kind = parts.value(1).toLower();
        ValueItem *item = nullptr;
        // Values are numbers, texts and choices; a kind of another sort gets no item.
        if (kind == QLatin1String("dspn") || kind == QLatin1String("spn")
            || kind == QLatin1String("edt") || kind == QLatin1String("cmb")) {
            item = ValueItem::create(kind, parts.value(0), parts.value(2), true, this);
            layout->addWidget(item);
        }
        m_items.append(item);
    }
    if (grammar) {
        // The default is loaded only after every item exists, so setValue() can match its captures
        // against the full list.
        const QString initial = grammar->defaultValue(type);
        if (!initial.isEmpty())
            setValue(initial);
    }
}

// Only a literal that gives one capture per field is loaded; any other leaves the items.
void VarWidget::setValue(const QString &text)
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return;
    const QStringList captures = grammar->valueCaptures(text, m_type);
    if (captures.size() != m_items.size())
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i))
            m_items.at(i)->setValue(captures.at(i));
    }
}

QString VarWidget::value() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    // Keys are the whole field specs, and fields without an item are left out of the hash.
    QHash<QString, QString> values;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i))
            values.insert(m_fields.at(i), m_items.at(i)->value());
    }
    QString literal;
    // With no grammar, or a build that fails, the result is an empty string.
    if (!grammar || !grammar->buildValue(values, m_type, &literal))
        return QString();
    return literal;
}

bool VarWidget::check()
{
    // Null entries are skipped, and the first item that fails ends the check, so the items after
    // it are not checked.
    for (BaseContentWidget *item : qAsConst(m_items)) {
        if (item && !item->check())
            return false;
    }
    return true;
}
