/*
 * Pairs a named point list with an offset chooser whose entries 0, 1 and 2 mean none, Offs and
 * RelTool. It builds one hidden group of number items for each offset function, and choosing an
 * offset shows its group. setValue() recognises a wrapped point through the grammar and selects
 * the matching entry. value() wraps the point name with the chosen function's template.
 */
#include "robtargetitem.h"

#include "editor/widgets/cmbitem.h"
#include "editor/widgets/dspnitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
const QString NameField = QStringLiteral("name");
}

RobtargetItem::RobtargetItem(const QString &label, bool horizontal, QWidget *parent)
    : BaseContentWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_point = new CmbItem(label, KNGrammar::dataTypeName(KNDefines::ROBTARGET), horizontal, this);
    m_point->setObjectName(QStringLiteral("cmbPoint"));
    m_point->setEditable(true, QStringLiteral("p_name"));
    m_offset = new CmbItem(tr("Offset:"), tr("none/offs/reltool"), horizontal, this);
    m_offset->setObjectName(QStringLiteral("cmbOffset"));
    layout->addWidget(m_point);
    layout->addWidget(m_offset);
    buildOffset(&m_offs, QStringLiteral("offs"), tr("Offs"));
    buildOffset(&m_relTool, QStringLiteral("reltool"), tr("Reltool"));
    // Connected after both groups exist, since ChangeOffset shows or hides them.
    connect(m_offset->comboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &RobtargetItem::ChangeOffset);
}

// One number item per field of the offset function's template after the point name.
void RobtargetItem::buildOffset(Offset *offset, const QString &key, const QString &title)
{
    offset->key = key;
    offset->group = new QGroupBox(title, this);
    offset->group->setObjectName(QStringLiteral("grp") + key);
    auto *column = new QVBoxLayout(offset->group);
    column->setContentsMargins(6, 6, 6, 6);
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        // The template keyed "s_" plus the key, such as "s_offs", is searched for every field
        // between dollar signs. The first, the point name, is dropped below, leaving only the
        // numbers.
        offset->fields = grammar->captureAll(grammar->templates.value(QStringLiteral("s_") + key),
                                             QStringLiteral("\\$(.*)\\$"), true);
    }
    if (!offset->fields.isEmpty())
        offset->fields.removeFirst();
    for (const QString &field : qAsConst(offset->fields)) {
        // Each number item is keyed by its field text, the same key the grammar uses when parsing
        // and building.
        auto *item = new DspnItem(field, QString(), true, offset->group);
        offset->items.insert(field, item);
        column->addWidget(item);
    }
    offset->group->hide();
    layout()->addWidget(offset->group);
}

void RobtargetItem::ChangeOffset(int index)
{
    m_offs.group->setVisible(index == 1);
    m_relTool.group->setVisible(index == 2);
}

bool RobtargetItem::loadOffset(const Offset &offset, const QString &text, QString *point)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || !grammar->parseByKey(text, offset.key, &values))
        return false;
    for (auto it = offset.items.cbegin(); it != offset.items.cend(); ++it)
        it.value()->setValue(values.value(it.key()));
    *point = values.value(NameField);
    return true;
}

void RobtargetItem::setValue(const QString &text)
{
    QString point = text;
    // Offs is tried before RelTool; text that neither parses stays the point name itself, with no
    // offset. Changing the index also shows the matching group.
    if (loadOffset(m_offs, text, &point))
        m_offset->comboBox()->setCurrentIndex(1);
    else if (loadOffset(m_relTool, text, &point))
        m_offset->comboBox()->setCurrentIndex(2);
    else
        m_offset->comboBox()->setCurrentIndex(0);
    m_point->setValue(point);
}

QString RobtargetItem::offsetValue(const Offset &offset, const QString &point) const
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    for (auto it = offset.items.cbegin(); it != offset.items.cend(); ++it)
        values.insert(it.key(), it.value()->value());
    values.insert(NameField, point);
    QString built;
    // When the grammar cannot build the call, the bare point name is returned instead.
    if (!grammar || !grammar->buildByKey(values, offset.key, &built))
        return point;
    return built;
}

// The offset mode follows the chooser, whether or not the item is on screen.
QString RobtargetItem::value() const
{
    const QString point = pointName();
    switch (m_offset->comboBox()->currentIndex()) {
    case 1:
        return offsetValue(m_offs, point);
    case 2:
        return offsetValue(m_relTool, point);
    default:
        return point;
    }
}

bool RobtargetItem::check()
{
    return m_point->check();
}

void RobtargetItem::refresh()
{
    m_point->refresh();
}

QString RobtargetItem::pointName() const
{
    return m_point->value();
}

bool RobtargetItem::isNewPoint() const
{
    return m_point->comboBox()->findText(pointName(), Qt::MatchExactly | Qt::MatchCaseSensitive)
           < 0;
}

void RobtargetItem::setPointName(const QString &name)
{
    // Only the edit text changes and the list entries stay as they are, so the name counts as new
    // until such a point is listed.
    m_point->comboBox()->setEditText(name);
}
