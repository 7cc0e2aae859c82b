#include "valuewidget.h"

#include "editor/widgets/basecontentwidget.h"

#include <QVBoxLayout>

namespace {

// The editors by what they edit. An instruction, group or data type whose editor is not
// built yet leaves the container empty.
BaseContentWidget *instructionEditor(KNDefines::InstructionType, QWidget *)
{
    return nullptr;
}

BaseContentWidget *groupEditor(KNDefines::InsGroup, QWidget *)
{
    return nullptr;
}

BaseContentWidget *varEditor(KNDefines::DataType, QWidget *)
{
    return nullptr;
}

} // namespace

ValueWidget::ValueWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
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
        place(editor, false);
        m_id = type;
    }
}

void ValueWidget::clear()
{
    if (m_content) {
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
    return replacing ? m_content->check(true) : m_content->check();
}

void ValueWidget::RefreshContent()
{
    if (m_content)
        m_content->refresh();
}
