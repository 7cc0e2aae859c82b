/*
 * Edits a WaitSyncTask instruction through two combos and an optional time-out. The combos offer
 * the enclosing builder's variables of the sync-id and task types. The plus buttons emit CreateVar
 * with the matching type, and refresh() fills the combos again from the builder. value() puts the
 * three slots into a hash and has the grammar build the statement. setValue() has the grammar
 * parse a statement back into the same keys and selects the matching entries.
 */
#include "waitsynctaskwidget.h"

#include "editor/knempression.h"
#include "editor/widgets/valueitem.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/finitenumber.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>
#include <senk/doublespin.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

// The same keys go into buildInstruction() in value() and come out of parseInstruction() in
// setValue().
const QString SyncId = QStringLiteral("sync_id");
const QString TaskList = QStringLiteral("task_list");
const QString Timeout = QStringLiteral("timeout");

QComboBox *combo(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // The popup view is parented to the box, so it is deleted with it.
    box->setView(new QListView(box));
    return box;
}

QPushButton *plus(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("+"), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

WaitSyncTaskWidget::WaitSyncTaskWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    auto *grid = new QGridLayout(this);
    auto *syncLabel = new QLabel(tr("sync:"), this);
    syncLabel->setObjectName(QStringLiteral("label"));
    m_cmbSyncid = combo("cmbSyncid", this);
    QPushButton *newSync = plus("btnSync", this);
    auto *taskLabel = new QLabel(tr("task:"), this);
    taskLabel->setObjectName(QStringLiteral("labWaitSyncTask_6"));
    m_cmbTasks = combo("cmbTasks", this);
    QPushButton *newTasks = plus("btnTask", this);
    m_chkTimeout = new QCheckBox(tr("timeout:"), this);
    m_chkTimeout->setObjectName(QStringLiteral("chkTimeout"));
    m_chkTimeout->setFocusPolicy(Qt::NoFocus);
    m_chkTimeout->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 40px; height: 30px; }"));
    m_dspinTimeout = new senk::DoubleSpin(this);
    m_dspinTimeout->setObjectName(QStringLiteral("dspinTimeout"));
    m_dspinTimeout->setAlignment(Qt::AlignCenter);
    m_dspinTimeout->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dspinTimeout->setDecimals(3);
    // The time-out runs from 0.002 to 3600 in steps of 0.002 with three decimals. Its least value
    // is also its start, and it stays disabled until the box is ticked.
    m_dspinTimeout->setRange(0.002, 3600.0);
    m_dspinTimeout->setSingleStep(0.002);
    m_dspinTimeout->setValue(0.002);
    m_dspinTimeout->setEnabled(false);

    grid->addWidget(syncLabel, 0, 0);
    grid->addWidget(m_cmbSyncid, 0, 1);
    grid->addWidget(newSync, 0, 2);
    grid->addWidget(taskLabel, 1, 0);
    grid->addWidget(m_cmbTasks, 1, 1);
    grid->addWidget(newTasks, 1, 2);
    grid->addWidget(m_chkTimeout, 2, 0);
    grid->addWidget(m_dspinTimeout, 2, 1, 1, 2);
    // Only clicked is connected, and it fires on the user's click but not on setChecked(). For
    // that reason setValue() sets the spin's enabled state itself.
    connect(m_chkTimeout, &QCheckBox::clicked, this, &WaitSyncTaskWidget::on_chkTimeout_clicked);
    connect(newSync, &QPushButton::clicked, this, &WaitSyncTaskWidget::on_btnSync_clicked);
    connect(newTasks, &QPushButton::clicked, this, &WaitSyncTaskWidget::on_btnTask_clicked);
    // Filled at once, so a new widget already lists the variables the builder knows.
    refresh();
}

QStringList WaitSyncTaskWidget::names(const char *type) const
{
    // containing() takes a non-const pointer, hence the const_cast. Outside any builder the result
    // is an empty list, and the combo ends up empty.
    KNEmpression *builder = KNEmpression::containing(const_cast<WaitSyncTaskWidget *>(this));
    return builder ? builder->varNames(QLatin1String(type)) : QStringList();
}

void WaitSyncTaskWidget::refresh()
{
    ValueItem::refill(m_cmbSyncid, names("syncident"));
    ValueItem::refill(m_cmbTasks, names("tasks"));
}

void WaitSyncTaskWidget::on_chkTimeout_clicked()
{
    m_dspinTimeout->setEnabled(m_chkTimeout->isChecked());
}

void WaitSyncTaskWidget::on_btnSync_clicked()
{
    // A variable created in answer to this appears in the combo only once refresh() runs again.
    emit CreateVar(KNDefines::SYNCIDENT);
}

void WaitSyncTaskWidget::on_btnTask_clicked()
{
    emit CreateVar(KNDefines::TASKS);
}

QString WaitSyncTaskWidget::value() const
{
    QHash<QString, QString> values;
    values.insert(SyncId, m_cmbSyncid->currentText());
    values.insert(TaskList, m_cmbTasks->currentText());
    QString timeout;
    if (m_chkTimeout->isChecked()) {
        // Commits text the user typed but has not yet confirmed, so the value read matches what
        // the spin shows.
        m_dspinTimeout->interpretText();
        // The slot carries its own leading comma. When the box is ticked, 1.5 gives a comma
        // followed by the value to three decimals. When it is unticked, the slot is empty and the
        // statement has no time-out argument.
        timeout = QLatin1Char(',')
                  + senk::DoubleSpin::formatValue(m_dspinTimeout->value(),
                                                  m_dspinTimeout->decimals());
    }
    values.insert(Timeout, timeout);
    const KNGrammar *grammar = KNHelper::grammar();
    QString statement;
    if (!grammar || !grammar->buildInstruction(values, KNDefines::WaitSyncTask, &statement))
        return QString();
    return statement;
}

void WaitSyncTaskWidget::setValue(const QString &statement)
{
    const KNGrammar *grammar = KNHelper::grammar();
    QHash<QString, QString> values;
    if (!grammar || !grammar->parseInstruction(statement, KNDefines::WaitSyncTask, &values))
        return;
    const auto select = [](QComboBox *box, const QString &text) {
        // An exact, case-sensitive match. A name not in the list gives -1, which leaves the combo
        // with no selection.
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    select(m_cmbSyncid, values.value(SyncId).trimmed());
    select(m_cmbTasks, values.value(TaskList).trimmed());
    // The time-out may come with its comma, as the template writes it.
    QString timeout = values.value(Timeout).trimmed();
    if (timeout.startsWith(QLatin1Char(',')))
        timeout = timeout.mid(1).trimmed();
    m_chkTimeout->setChecked(!timeout.isEmpty());
    // Needed because setChecked() does not emit clicked, so on_chkTimeout_clicked() would not run.
    m_dspinTimeout->setEnabled(!timeout.isEmpty());
    if (!timeout.isEmpty())
        m_dspinTimeout->setValue(doral::finiteNumber(timeout));
}

bool WaitSyncTaskWidget::check()
{
    // Logs an invalid-value error naming the empty slot and returns false. The checks stop at the
    // first empty combo, and the time-out is not checked here.
    const auto missing = [this](const QString &subject) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        mestra::errorStr(mestra::ErrorInvalidValue, subject));
        return false;
    };
    if (m_cmbSyncid->currentText().isEmpty())
        return missing(tr("sync id"));
    if (m_cmbTasks->currentText().isEmpty())
        return missing(tr("tasks list"));
    return true;
}
