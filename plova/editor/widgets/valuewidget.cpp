/*
 * Holds at most one parameter editor between two stretches of a vertical layout, and swaps it when
 * another instruction, group or data type is chosen. The three set calls share clear and place:
 * clear deletes the shown editor and resets the id, and place wires the editor's signals to the
 * container's and inserts it. setValue, value, check and RefreshContent forward to the editor;
 * with none shown they do nothing, give empty text or give true.
 */
#include "valuewidget.h"

#include "editor/widgets/basecontentwidget.h"
#include "editor/widgets/bitwidget.h"
#include "editor/widgets/inswidget.h"
#include "editor/widgets/logicgroupwidget.h"
#include "editor/widgets/mathgroupwidget.h"
#include "editor/widgets/motionsupwidget.h"
#include "editor/widgets/movewidget.h"
#include "editor/widgets/safeareawidget.h"
#include "editor/widgets/socketcreatewidget.h"
#include "editor/widgets/triggio.h"
#include "editor/widgets/vargroupwidget.h"
#include "editor/widgets/varwidget.h"
#include "editor/widgets/waitsynctaskwidget.h"

#include <QVBoxLayout>

namespace {

// The editors by what they edit. Each is made with the container as parent, so that it finds
// the builder holding the container while it is constructed.
BaseContentWidget *instructionEditor(KNDefines::InstructionType type, QWidget *parent)
{
    switch (type) {
    case KNDefines::MoveAbsj:
    case KNDefines::MoveJ:
    case KNDefines::MoveL:
    case KNDefines::MoveC:
    case KNDefines::MoveT:
    case KNDefines::SearchL:
    case KNDefines::TriggJ:
    case KNDefines::TriggL:
    case KNDefines::TriggC:
        return new MoveWidget(type, parent);
    case KNDefines::MotionSup:
        return new MotionSupWidget(parent);
    case KNDefines::SocketCreate:
        return new SocketCreateWidget(parent);
    case KNDefines::TriggIO:
        return new TriggIO(parent);
    case KNDefines::WaitSyncTask:
        return new WaitSyncTaskWidget(parent);
    case KNDefines::BitClear:
    case KNDefines::BitSet:
        return new BitWidget(parent, type);
    case KNDefines::XYLim:
        return new SafeAreaWidget(parent);
    default:
        // Any other instruction gets the general editor, so this never gives null.
        return new InsWidget(parent, type);
    }
}

BaseContentWidget *groupEditor(KNDefines::InsGroup group, QWidget *parent)
{
    switch (group) {
    case KNDefines::INS_GROUP_MATH:
        return new MathGroupWidget(parent);
    case KNDefines::INS_GROUP_LOGIC:
        return new LogicGroupWidget(parent);
    case KNDefines::INS_GROUP_ELEMENT:
        return new VarGroupWidget(parent);
    default:
        // Other groups get no editor, leaving the container empty.
        return nullptr;
    }
}

BaseContentWidget *varEditor(KNDefines::DataType type, QWidget *parent)
{
    return new VarWidget(type, parent);
}

} // namespace

ValueWidget::ValueWidget(QWidget *parent)
    : QWidget(parent)
{
    // Lets a style sheet paint this plain QWidget's background.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    // An editor goes at index 1, between the two stretches, so it sits centred vertically.
    layout->addStretch();
}

void ValueWidget::setInstruction(KNDefines::InstructionType type)
{
    if (type == m_id)
        return;
    clear();
    if (BaseContentWidget *editor = instructionEditor(type, this)) {
        place(editor, true);
        m_id = type;
    }
}

// A group editor is always built anew and leaves the current id at -1, so that the next
// instruction or type builds its editor whatever was shown before.
void ValueWidget::setGroup(KNDefines::InsGroup group)
{
    clear();
    if (BaseContentWidget *editor = groupEditor(group, this))
        place(editor, true);
}

void ValueWidget::setVarType(KNDefines::DataType type)
{
    if (type == m_id)
        return;
    clear();
    if (BaseContentWidget *editor = varEditor(type, this)) {
        // A variable editor's CreateVar is not relayed as SwitchToVar, unlike the instruction
        // editors'.
        place(editor, false);
        m_id = type;
    }
}

void ValueWidget::clear()
{
    if (m_content) {
        // Taken out of the layout before it is deleted, and the pointer reset, so later calls see
        // an empty container.
        layout()->removeWidget(m_content);
        delete m_content;
        m_content = nullptr;
    }
    m_id = -1;
}

void ValueWidget::place(BaseContentWidget *content, bool relayCreateVar)
{
    m_content = content;
    if (relayCreateVar)
        connect(content, &BaseContentWidget::CreateVar, this, &ValueWidget::SwitchToVar);
    connect(content, qOverload<QString, int>(&BaseContentWidget::ForceInsert), this,
            &ValueWidget::DirectInsert);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, content);
    // Shown now or with the container: an editor made while the container is on screen would
    // otherwise stay hidden.
    content->show();
}

void ValueWidget::setValue(const QString &text)
{
    if (m_content)
        m_content->setValue(text);
}

QString ValueWidget::value() const
{
    return m_content ? m_content->value() : QString();
}

bool ValueWidget::check(bool replacing)
{
    if (!m_content)
        return true;
    // When replacing, the editor's check(true) overload is called; otherwise the plain check().
    return replacing ? m_content->check(true) : m_content->check();
}

void ValueWidget::RefreshContent()
{
    if (m_content)
        m_content->refresh();
}
