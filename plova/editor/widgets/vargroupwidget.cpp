/*
 * Lets the user pick a name to insert by group, type and name in three chained lists. Choosing a
 * group refills the type list, and the type list's index change in turn sets which name list the
 * name item shows. Groups without types hide the type list and set the name list directly. value
 * gives the chosen name, with "()" added for a function, and InsertVar sends it as a forced
 * insertion.
 */
#include "vargroupwidget.h"

#include "editor/widgets/cmbitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The name list of the groups without a type, by group index.
QString fixedKind(int group)
{
    // Index 2 gives "SOCKET" and 6 gives "FUNC". Indexes 0 and 1, Variable and IO in the group
    // list, have types and so no fixed list.
    static const char *const Kinds[] = {"SOCKET", "TASK", "TOOL", "WOBJ", "FUNC"};
    return group >= 2 && group <= 6 ? QLatin1String(Kinds[group - 2]) : QString();
}

} // namespace

VarGroupWidget::VarGroupWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    const QStringList groups = {tr("Variable"), tr("IO"),   tr("Socket"),  tr("Task"),
                                tr("Tool"),     tr("Wobj"), tr("Function")};
    auto *layout = new QVBoxLayout(this);
    // The group names go in as one argument text joined by "/"; their order gives the indexes that
    // ShowTypes, ShowVars and fixedKind test.
    m_group = new CmbItem(tr("Group:"), groups.join(QLatin1Char('/')), false, this);
    m_group->setObjectName(QStringLiteral("cmbGroup"));
    m_type = new CmbItem(tr("Type:"), QString(), false, this);
    m_type->setObjectName(QStringLiteral("cmbType"));
    m_name = new CmbItem(tr("Name:"), QString(), false, this);
    m_name->setObjectName(QStringLiteral("cmbName"));
    auto *insert = new QPushButton(tr("Insert var name"), this);
    insert->setObjectName(QStringLiteral("btnInsertVar"));
    layout->addWidget(m_group);
    layout->addWidget(m_type);
    layout->addWidget(m_name);
    layout->addSpacing(30);
    layout->addWidget(insert);

    connect(m_group->comboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VarGroupWidget::ShowTypes);
    connect(m_type->comboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VarGroupWidget::ShowVars);
    connect(insert, &QPushButton::clicked, this, &VarGroupWidget::InsertVar);
    // The group list already has its first entry when the signals are connected, so the types for
    // it are filled here.
    ShowTypes(Variable);
}

void VarGroupWidget::ShowTypes(int index)
{
    QComboBox *types = m_type->comboBox();
    // Clearing and refilling the type list fires its index change, so ShowVars runs with -1 and
    // then with the first type.
    types->clear();
    if (index == Variable) {
        const KNGrammar *grammar = KNHelper::grammar();
        types->addItems(grammar ? grammar->dataTypes : QStringList());
        m_type->show();
    } else if (index == IO) {
        // The word itself rides along as data: the list kind never depends on a translation.
        types->addItem(tr("DI"), QStringLiteral("DI"));
        types->addItem(tr("DO"), QStringLiteral("DO"));
        types->addItem(tr("GI"), QStringLiteral("GI"));
        types->addItem(tr("GO"), QStringLiteral("GO"));
        types->addItem(tr("AI"), QStringLiteral("AI"));
        types->addItem(tr("AO"), QStringLiteral("AO"));
        m_type->show();
    } else {
        m_type->hide();
        m_name->setKind(fixedKind(index));
    }
}

void VarGroupWidget::ShowVars(int index)
{
    const int group = m_group->comboBox()->currentIndex();
    if (group == Variable) {
        // The type's index in the grammar's type list names the name list; no type means no list.
        m_name->setKind(index < 0 ? QString() : KNGrammar::dataTypeName(index));
    } else if (group == IO) {
        const QString word = m_type->comboBox()->itemData(index).toString();
        // For example, DO gives the name list "IO_DO".
        m_name->setKind(word.isEmpty() ? QString() : QStringLiteral("IO_") + word);
    } else {
        m_name->setKind(fixedKind(group));
    }
}

QString VarGroupWidget::value() const
{
    const QString name = m_name->value();
    // No routine chosen inserts nothing, not a bare "()".
    if (name.isEmpty() || m_group->comboBox()->currentIndex() != Function)
        return name;
    return name + QStringLiteral("()");
}

bool VarGroupWidget::check()
{
    return m_name->check();
}

void VarGroupWidget::refresh()
{
    m_name->refresh();
}

void VarGroupWidget::InsertVar()
{
    const QString text = value();
    if (!text.isEmpty())
        emit ForceInsert(text, -1);
}
