/*
 * Edits XYLim, whose template has one field made of seven '/'-separated sub-fields: x and y
 * limits, a z check box and the z limits. value() joins the numbers with commas into that one
 * field and lets the grammar build the statement. setValue() splits the parsed field back onto the
 * items.
 */
#include "safeareawidget.h"

#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QAbstractButton>
#include <QHash>
#include <QVBoxLayout>

namespace {
// x_min, x_max, y_min, y_max, the z box, z_min, z_max.
constexpr int ZBox = 4;
constexpr int ZMin = 5;
constexpr int ZMax = 6;
// Both methods do nothing unless all seven sub-fields got an item.
constexpr int Items = 7;
} // namespace

SafeAreaWidget::SafeAreaWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    if (const KNGrammar *grammar = KNHelper::grammar())
        m_field = grammar->templateFields(KNDefines::XYLim).value(0);
    if (!m_field.isEmpty())
        m_subFields = m_field.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString &subField : qAsConst(m_subFields)) {
        const QStringList parts = subField.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        const QString kind = parts.value(1);
        ValueItem *item = nullptr;
        // A sub-field of another kind keeps a null entry, so positions still match the constants
        // above.
        if (kind == QLatin1String("dspn") || kind == QLatin1String("chb")) {
            item = ValueItem::create(kind, parts.value(0), parts.value(2),
                                     parts.value(3).contains(QLatin1String("true")), this);
            layout->addWidget(item);
        }
        m_items.append(item);
    }
}

QString SafeAreaWidget::value() const
{
    if (m_items.size() != Items || m_items.contains(nullptr))
        return QString();
    QString limits;
    for (int i = 0; i < ZBox; ++i)
        limits += m_items.at(i)->value() + QLatin1Char(',');
    // The z box writes nothing of its own; its state says whether z is written.
    const bool z = m_items.at(ZBox)->findChild<QAbstractButton *>()
                   && m_items.at(ZBox)->findChild<QAbstractButton *>()->isChecked();
    // Example: x and y limits -100, 100, -50, 50 give "-100,100,-50,50,". With z off the trailing
    // comma is chopped; with z on, "0,200" for z min 0 and max 200 follows it.
    if (z)
        limits += m_items.at(ZMin)->value() + QLatin1Char(',') + m_items.at(ZMax)->value();
    else
        limits.chop(1);
    QHash<QString, QString> values;
    values.insert(m_field, limits);
    const KNGrammar *grammar = KNHelper::grammar();
    QString statement;
    if (!grammar || !grammar->buildInstruction(values, KNDefines::XYLim, &statement))
        return QString();
    return statement;
}

// Four numbers leave z off (its limits 0), five or six turn it on; more than six are no
// area this editor can show, so the statement is not loaded.
void SafeAreaWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || m_items.size() != Items || m_items.contains(nullptr)
        || !grammar->parseInstruction(statement, KNDefines::XYLim, &values))
        return;
    QStringList numbers = values.value(m_field).trimmed().split(QLatin1Char(','));
    if (numbers.size() < 4 || numbers.size() > 6)
        return;
    // An empty placeholder at the z box position lines the numbers up with the items:
    // "1,2,3,4,5,6" becomes 1,2,3,4,"",5,6 and fills items 0 to 3, 5 and 6.
    numbers.insert(ZBox, QString());
    for (int i = 0; i < numbers.size(); ++i) {
        if (i != ZBox)
            m_items.at(i)->setValue(numbers.at(i));
    }
    const bool z = numbers.size() > 5;
    m_items.at(ZBox)->setValue(z ? QStringLiteral("") : QString());
    // Size five here means four numbers were read, so both z limits are reset to 0.
    if (numbers.size() == 5) {
        m_items.at(ZMin)->setValue(QStringLiteral("0"));
        m_items.at(ZMax)->setValue(QStringLiteral("0"));
    }
}
