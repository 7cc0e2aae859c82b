/*
 * Builds a motion instruction's editor from its template fields, keeping parallel lists of fields,
 * items and item kinds that share each index. value() builds the statement and records, in a
 * mutable pending record, the new target points to store and the names to propose next.
 * statementPlaced() acts on that record only when the builder reports placing exactly that
 * statement. The points are then stored through the helper with the tool and work object chosen at
 * build time.
 */
#include "movewidget.h"

#include "editor/knempression.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/dspnitem.h"
#include "editor/widgets/robtargetitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QComboBox>
#include <QHash>
#include <QVBoxLayout>

namespace {

const QString DefaultWobj = QStringLiteral(",wobj0");

bool startsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QString typeName(bool joint)
{
    return joint ? QStringLiteral("jointtarget") : QStringLiteral("robtarget");
}

} // namespace

MoveWidget::MoveWidget(KNDefines::InstructionType type, QWidget *parent)
    : BaseContentWidget(parent)
    , m_type(type)
{
    const KNGrammar *grammar = KNHelper::grammar();
    if (grammar)
        m_fields = grammar->templateFields(type);
    // The builder found for this widget supplies fresh variable names; without one the targets
    // start empty and nothing reacts to placed statements.
    KNEmpression *builder = KNEmpression::containing(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    QStringList proposed;
    for (const QString &field : qAsConst(m_fields)) {
        const QStringList parts = field.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        const QString label = parts.value(0);
        const QString kind = parts.value(1).toLower();
        const QString args = parts.value(2);
        const bool horizontal = parts.value(3) == QLatin1String("true");
        BaseContentWidget *item = nullptr;
        Kind itemKind = Other;
        if (kind == QLatin1String("robtarget") || kind == QLatin1String("jointtarget")) {
            const bool joint = kind == QLatin1String("jointtarget");
            itemKind = joint ? Jointtarget : Robtarget;
            if (joint) {
                auto *list = new CmbItem(label, KNGrammar::dataTypeName(KNDefines::JOINTTARGET),
                                         horizontal, this);
                list->setEditable(true, QStringLiteral("p_name"));
                item = list;
            } else {
                item = new RobtargetItem(label, horizontal, this);
            }
            // Names already proposed in this constructor are passed on, so two targets of one
            // instruction start with different names.
            const QString name = builder
                ? builder->newVarName(typeName(joint), typeName(joint), proposed)
                : QString();
            item->setValue(name);
            proposed.append(name);
        } else if (kind == QLatin1String("cmb")) {
            auto *list = new CmbItem(label, args, horizontal, this);
            connect(list, &BaseContentWidget::CreateVar, this, &BaseContentWidget::CreateVar);
            // Argument keys match case-insensitively by prefix. The tool and work object lists are
            // kept for the pending points, and speed and zone get their starting values.
            if (startsWith(args, "TOOL"))
                m_tool = list;
            else if (startsWith(args, "WOBJ"))
                m_wobj = list;
            else if (startsWith(args, "SPEED"))
                list->setValue(QStringLiteral("v1000"));
            else if (startsWith(args, "ZONE"))
                list->setValue(QStringLiteral("z50"));
            item = list;
        } else if (kind == QLatin1String("dspn")) {
            item = new DspnItem(label, args, horizontal, this);
        }
        if (item)
            layout->addWidget(item);
        // Appended even when null, so index i of the items, kinds and fields names the same field.
        m_items.append(item);
        m_kinds.append(itemKind);
    }
    if (builder)
        connect(builder, &KNEmpression::empressionPlaced, this, &MoveWidget::statementPlaced);
}

void MoveWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    // A statement whose parsed field count differs from the item count is ignored, so no item
    // receives a value meant for another.
    if (!grammar || !grammar->parseInstruction(statement, m_type, &values)
        || values.size() != m_items.size())
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i))
            m_items.at(i)->setValue(values.value(m_fields.at(i)));
    }
}

QString MoveWidget::targetName(int i) const
{
    // The cast follows the kind recorded with the item; only Robtarget and Jointtarget indices
    // reach here.
    if (m_kinds.at(i) == Robtarget)
        return static_cast<RobtargetItem *>(m_items.at(i))->pointName();
    return static_cast<CmbItem *>(m_items.at(i))->comboBox()->currentText();
}

bool MoveWidget::isNewTarget(int i) const
{
    if (m_kinds.at(i) == Robtarget)
        return static_cast<RobtargetItem *>(m_items.at(i))->isNewPoint();
    QComboBox *list = static_cast<CmbItem *>(m_items.at(i))->comboBox();
    // A jointtarget is new when its typed text matches no list entry exactly, letter case
    // included.
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
}

QString MoveWidget::value() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    KNEmpression *builder = KNEmpression::containing(const_cast<MoveWidget *>(this));
    Pending pending;
    pending.tool = m_tool ? m_tool->value() : QString();
    pending.wobj = m_wobj ? m_wobj->value() : QString();
    QHash<QString, QString> values;
    QStringList used;
    // Targets that name no existing point: stored once placed, each name once.
    for (int i = 0; i < m_items.size(); ++i) {
        values.insert(m_fields.at(i), m_items.at(i) ? m_items.at(i)->value() : QString());
        if (m_kinds.at(i) == Other)
            continue;
        const QString name = targetName(i);
        // Each new name is queued once: two targets both typed as a new "p10" store one point.
        if (isNewTarget(i) && !used.contains(name)) {
            pending.points.append({name, m_kinds.at(i) == Jointtarget});
            used.append(name);
        }
    }
    // The names the targets will propose for the next statement, all distinct.
    for (int i = 0; i < m_items.size(); ++i) {
        QString proposal;
        if (m_kinds.at(i) != Other && builder) {
            const bool joint = m_kinds.at(i) == Jointtarget;
            // The proposal comes from the target's current name and avoids every queued name and
            // earlier proposal. It joins the same list so later targets avoid it too.
            proposal = builder->newVarName(typeName(joint), targetName(i), used);
            used.append(proposal);
        }
        pending.proposals.append(proposal);
    }
    QString statement;
    // On a failed build the record is cleared, so no later placement can store points for it.
    if (!grammar || !grammar->buildInstruction(values, m_type, &statement)) {
        m_pending = Pending();
        return QString();
    }
    // A statement ending in ",wobj0" loses those six characters, leaving the default work object
    // unwritten.
    if (statement.endsWith(DefaultWobj))
        statement.chop(DefaultWobj.size());
    pending.statement = statement;
    m_pending = pending;
    return statement;
}

// The builder placed a statement in the program: when it is this editor's, store its new
// points from the robot's position and show the proposed names.
void MoveWidget::statementPlaced(const QString &statement)
{
    if (m_pending.statement.isEmpty() || statement != m_pending.statement)
        return;
    // The record is copied and cleared before acting, so placing the same statement a second time
    // stores nothing more.
    const Pending pending = m_pending;
    m_pending = Pending();
    if (KNHelper *helper = KNHelper::instance()) {
        for (const auto &point : pending.points)
            helper->addCurrentPoint(point.first, point.second, pending.tool, pending.wobj);
    }
    // Items without a proposal keep their text; a robtarget takes the name in its point field, a
    // jointtarget in its list's edit text.
    for (int i = 0; i < m_items.size() && i < pending.proposals.size(); ++i) {
        if (m_kinds.at(i) == Robtarget)
            static_cast<RobtargetItem *>(m_items.at(i))->setPointName(pending.proposals.at(i));
        else if (m_kinds.at(i) == Jointtarget)
            static_cast<CmbItem *>(m_items.at(i))->comboBox()->setEditText(pending.proposals.at(i));
    }
}

bool MoveWidget::check()
{
    // Null items have no check; the first refusing item ends the check.
    for (BaseContentWidget *item : qAsConst(m_items)) {
        if (item && !item->check())
            return false;
    }
    return true;
}

void MoveWidget::refresh()
{
    for (BaseContentWidget *item : qAsConst(m_items)) {
        if (item)
            item->refresh();
    }
}
