#include "recordlistpage.h"

#include "basewizard.h"
#include "frame/modulenode.h"
#include "language/knhelper.h"
#include "projectrecords.h"
#include "titlefit.h"
#include "wizards/imexportwizard.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace plova {

namespace {

// A record file written by the page itself waits this long after the last change of the
// list, so that a burst of changes (an import) writes once.
constexpr int SaveDelayMs = 100;
// A name longer than this widens the name column to its contents.
constexpr int ShortName = 8;
// A record file this large loads in the background; a smaller one (a few hundred records)
// loads at once, in less than a slice of the GUI thread.
constexpr qint64 BackgroundFrom = 256 * 1024;
// A list of this many records saves in the background; a shorter one is written at once, in
// less than a slice of the GUI thread.
constexpr int BackgroundSaveFrom = 1000;

QString kindPath(const QString &kind, const QString &child = QString())
{
    const QString node = doral::mName(moduleNodePath(QStringLiteral("project")), kind);
    return child.isEmpty() ? node : doral::mName(node, child);
}

} // namespace

RecordListPage::RecordListPage(const RecordListSpec &listDef, const QString &label,
                               QWidget *parentWidget, QObject *parent)
    : BaseGuidePage(QLatin1String(listDef.kind), label, parentWidget, parent)
    , m_spec(listDef)
{
    useMobj(doral::m(kindPath(QLatin1String(listDef.kind))));
    if (listDef.listName) {
        buildTable();
        connect(this, &mestra::BaseSettingPage::shown, m_table, [this] { fitRows(); });
    }
    connect(doral::StateManager::instance()->watcher(this), &doral::StateWatcher::changed, this,
            &RecordListPage::logState);
}

doral::ModuleObject *RecordListPage::listNode() const
{
    // The node the page follows from init on: rows look up their records by the thousand.
    if (m_list)
        return m_list;
    return doral::m(kindPath(QLatin1String(m_spec.kind), QStringLiteral("_list")));
}

doral::ModuleObject *RecordListPage::editNode() const
{
    return doral::m(kindPath(QLatin1String(m_spec.kind), QStringLiteral("_edit")));
}

QString RecordListPage::text(const char *source) const
{
    return QCoreApplication::translate(metaObject()->className(), source);
}

void RecordListPage::reportError(const QString &message)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), message);
}

void RecordListPage::logListError(const QStringList &words) const
{
    doral::QFLog log(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                     QString(), QStringLiteral("./log/plova"));
    for (const QString &word : words)
        log << word;
}

void RecordListPage::keepOffTheSides(QLayout *row) const
{
    const QStyle *style = listArea()->style();
    row->setContentsMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                            style->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
}

void RecordListPage::buildTable()
{
    auto *layout = new QVBoxLayout(listArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, m_spec.columns.size(), listArea());
    m_table->setObjectName(QLatin1String(m_spec.listName));
    QStringList headers;
    for (const QString &column : m_spec.columns)
        headers.append(text(column.toUtf8().constData()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setCornerButtonEnabled(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    TitleFit::attach(m_table->horizontalHeader());
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_lblLoading = new QLabel(tr("Loading the records..."), listArea());
    m_lblLoading->setObjectName(QStringLiteral("lblLoading"));
    m_lblLoading->setAlignment(Qt::AlignCenter);
    m_lblLoading->hide();
    // Under the table, which stays readable while its records are written.
    m_lblSaving = new QLabel(tr("Saving the records..."), listArea());
    m_lblSaving->setObjectName(QStringLiteral("lblSaving"));
    m_lblSaving->setAlignment(Qt::AlignCenter);
    m_lblSaving->hide();
    layout->addWidget(m_lblLoading);
    layout->addWidget(m_table);
    layout->addWidget(m_lblSaving);
    m_listWidget = m_table;
}

void RecordListPage::init()
{
    autoUpdate(true, true, true, false);
    // Every handler reaches the list widget: the connections go with it (the page's widgets
    // belong to the centre unit, which may go first).
    QWidget *context = m_listWidget;
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    const auto toIdle = [this] { changeState(QStringLiteral("idle")); };
    connect(rc, &mestra::ControllerManager::rcConnected, context, toIdle);
    connect(rc, &mestra::ControllerManager::rcDisconnected, context, toIdle);
    doral::ModuleObject *list = listNode();
    m_list = list;
    connect(list, &doral::ModuleObject::added, context,
            [this](const QString &name) { addRow(name); });
    connect(list, &doral::ModuleObject::removed, context,
            [this](const QString &name) { removeRow(name); });
    connect(list, &doral::ModuleObject::activated, context,
            [this](doral::ModuleObject *item, int kind) { onListActivated(item, kind); });
    connect(doral::m(kindPath(QStringLiteral("cur_project"))), &doral::ModuleObject::changed,
            context, [this] {
                changeState(QStringLiteral("idle"));
                loadNow();
            });
    // The page's own save may end while the page goes (its child), the list widget staying.
    connect(ProjectJobs::instance(), &ProjectJobs::idle, context,
            [page = QPointer<RecordListPage>(this)] {
                if (page && page->m_saveWaiting)
                    page->saveToRC();
            });
}

void RecordListPage::idle()
{
    BaseGuidePage::idle();
    m_idle = true;
}

void RecordListPage::render()
{
    BaseGuidePage::render();
    if (!m_table)
        return;
    // The constructor ran before the subclass existed: its headers took the base's context.
    QStringList headers;
    for (const QString &column : qAsConst(m_spec.columns))
        headers.append(text(column.toUtf8().constData()));
    m_table->setHorizontalHeaderLabels(headers);
    fitRows();
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_table->columnCount(); ++column) {
        if (header->sectionResizeMode(column) != QHeaderView::Stretch
            && !(header->stretchLastSection() && column == m_table->columnCount() - 1)) {
            // Never narrower than its title ("Related Frame" in a large font).
            m_table->setColumnWidth(column, qMax(mestra::ThemeManager::getSize(88),
                                                 header->sectionSizeHint(column)));
        }
    }
    m_table->verticalHeader()->setMinimumWidth(mestra::ThemeManager::getSize(28));
}

void RecordListPage::loadFromRC()
{
    // The list is replaced by the file's: a save that waited has nothing left to write.
    m_saveWaiting = false;
    // A newer project wins: a load still under way stops where it is.
    const bool wasLoading = m_load;
    if (m_load) {
        m_load->cancel();
        m_load->deleteLater();
        m_load = nullptr;
    }
    // The rows come one by one; a shown row header would measure its numbers after each, which
    // costs more than everything else of a large load.
    QHeaderView *rowHeader = m_table ? m_table->verticalHeader() : nullptr;
    if (!wasLoading)
        m_rowHeaderShown = rowHeader && !rowHeader->isHidden();
    if (rowHeader)
        rowHeader->hide();
    const QString kind = QLatin1String(m_spec.kind);
    if (QFileInfo(ProjectRecords::filePath(kind)).size() >= BackgroundFrom) {
        if (m_table) {
            m_emptying = true;
            m_table->setRowCount(0);
        }
        m_load = new RecordLoad(this, kind, this);
        m_emptying = false;
        connect(m_load, &RecordLoad::finished, this, &RecordListPage::endLoad);
        showLoading(true);
        // The label stands in for the table meanwhile: the table is painted and laid out
        // once, at the end, not after each slice.
        if (m_table)
            m_table->hide();
        return;
    }
    ProjectRecords::load(this, kind);
    endLoad();
}

void RecordListPage::endLoad()
{
    if (m_load)
        m_load->deleteLater();
    m_load = nullptr;
    if (m_table)
        m_table->verticalHeader()->setVisible(m_rowHeaderShown);
    showLoading(false);
    if (m_table)
        m_table->show();
    if (m_table)
        scheduleResize(false);
}

void RecordListPage::showLoading(bool on)
{
    if (m_lblLoading)
        m_lblLoading->setVisible(on);
}

bool RecordListPage::isLoadingRecords() const
{
    return m_load;
}

QString RecordListPage::busyReason() const
{
    return ProjectJobs::busyReason(QLatin1String(m_spec.kind));
}

void RecordListPage::stepWorkEnded()
{
    if (std::exchange(m_fitAfterWork, false) && m_table)
        scheduleResize(false);
}

void RecordListPage::saveToRC()
{
    // Never a list still being filled over its file.
    if (m_load || m_spec.storing != RecordListSpec::SaveRecordFile)
        return;
    const QString kind = QLatin1String(m_spec.kind);
    // One write of the file at a time, in the order they were asked for; a job on the whole
    // project (a folder being removed or unpacked) goes first too.
    if (!ProjectJobs::busyReason(kind).isEmpty()) {
        m_saveWaiting = true;
        return;
    }
    m_saveWaiting = false;
    if (listNode()->size() < BackgroundSaveFrom) {
        ProjectRecords::save(this, kind);
        return;
    }
    auto *save = new RecordSave(this, kind, this);
    connect(save, &RecordSave::finished, save, &QObject::deleteLater);
    if (m_lblSaving) {
        m_lblSaving->show();
        connect(save, &RecordSave::finished, m_lblSaving, &QWidget::hide);
    }
}

void RecordListPage::beforeDetach()
{
    BaseGuidePage::beforeDetach();
    // The station is closing: what is being written, and an edit not saved yet, reach the
    // file before the process ends.
    ProjectJobs::finishAll();
    if (m_load || m_spec.storing != RecordListSpec::SaveRecordFile)
        return;
    if (isSavePending() || m_saveWaiting) {
        stopAutoSave();
        m_saveWaiting = false;
        ProjectRecords::save(this, QLatin1String(m_spec.kind));
    }
}

void RecordListPage::onListActivated(doral::ModuleObject *item, int kind)
{
    if (kind == doral::ModuleObject::ContentChanged && item->pmobj() == m_list)
        changeRow(doral::ModuleObject::indexOfRname(item->name()));
    // A page that writes its own file saves after the list has settled; loading is no change.
    if (m_idle && !m_load && !m_emptying && m_spec.storing == RecordListSpec::SaveRecordFile)
        restartSaveTimer(SaveDelayMs);
}

void RecordListPage::addRow(const QString &elementName)
{
    const int index = doral::ModuleObject::indexOfRname(elementName);
    const int rows = m_table->rowCount();
    if (index != rows) {
        logListError({QLatin1String(m_spec.addError), elementName,
                      QStringLiteral("with table row count:"), QString::number(rows)});
    }
    m_table->insertRow(rows);
    for (int column = 0; column < m_table->columnCount(); ++column) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(rows, column, item);
    }
    rowAdded(rows);
}

void RecordListPage::removeRow(const QString &elementName)
{
    // The table was emptied at once; the records before go meanwhile.
    if (m_emptying || m_load)
        return;
    const int index = doral::ModuleObject::indexOfRname(elementName);
    if (index < 0 || index >= m_table->rowCount()) {
        reportError(text(m_spec.removeError).arg(index));
        return;
    }
    m_table->removeRow(index);
}

void RecordListPage::changeRow(int index)
{
    const doral::ModuleObject *record = listNode()->cmobj(index);
    if (index < 0 || index >= m_table->rowCount() || !doral::exists(record)) {
        reportError(text(m_spec.changeError).arg(index));
        return;
    }
    const QStringList texts = cellTexts(record);
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_table->item(index, column)->setText(texts.value(column));
    rowChanged(index, record);
    scheduleResize(texts.value(0).size() > ShortName);
}

void RecordListPage::rowAdded(int)
{
}

void RecordListPage::rowChanged(int, const doral::ModuleObject *)
{
}

// Rows (and a name column that a long name widens) are resized once per turn of the event
// loop: loading thousands of records refreshes every row, and resizing after each would take
// the square of the time.
void RecordListPage::scheduleResize(bool nameColumn)
{
    m_widenName = m_widenName || nameColumn;
    // A background load, or an import in slices, fits the rows once, at its end, not after
    // each of its slices.
    const BaseWizard *step = currentWizard();
    if (step && step->isWorking()) {
        m_fitAfterWork = true;
        return;
    }
    if (m_resizeQueued || m_load)
        return;
    m_resizeQueued = true;
    QTimer::singleShot(0, m_table, [this] {
        m_resizeQueued = false;
        if (std::exchange(m_widenName, false))
            m_table->resizeColumnToContents(0);
        fitRows();
    });
}

void RecordListPage::fitRows()
{
    m_table->resizeRowsToContents();
}

int RecordListPage::selectedRow() const
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

bool RecordListPage::showRecordStep(const QString &title)
{
    BaseWizard *wizard = createEditWizard();
    if (!wizard)
        return false;
    setTitle(title);
    showWizard(wizard);
    return true;
}

bool RecordListPage::doAdd()
{
    doral::ModuleObject *edit = editNode();
    edit->copyFrom(this,
                   doral::m(kindPath(QLatin1String(m_spec.kind), QStringLiteral("default"))),
                   true, true);
    edit->set(this, QStringLiteral("id"), -1);
    QString name;
    KNHelper *helper = KNHelper::instance();
    if (m_spec.namePrefix && helper)
        name = helper->newItemName(QLatin1String(m_spec.kind), QLatin1String(m_spec.namePrefix));
    edit->set(this, QStringLiteral("name"), name);
    return showRecordStep(text(m_spec.newTitle));
}

bool RecordListPage::doEdit()
{
    const int row = selectedRow();
    if (row < 0) {
        reportError(text(m_spec.noSelection));
        return false;
    }
    openRecord(row);
    return showRecordStep(
        text(m_spec.editTitle).arg(editNode()->cmobj(QStringLiteral("name"))->getString()));
}

// Exact copies: what an earlier edit left in "_edit" (more list elements than this record
// has, a module's old name) must not come along.
void RecordListPage::openRecord(int row)
{
    doral::ModuleObject *edit = editNode();
    edit->copyFrom(this, listNode()->cmobj(row), true, true);
    edit->set(this, QStringLiteral("id"), row);
}

bool RecordListPage::doRemove()
{
    const int row = selectedRow();
    if (row < 0) {
        reportError(text(m_spec.noSelection));
        return false;
    }
    if (!mestra::ManagerHelper::askOk(QStringLiteral("q"), removeQuestion(row)))
        return false;
    listNode()->remove(this, doral::mIndex(row));
    storeChange();
    return true;
}

bool RecordListPage::doFinish()
{
    commitRecord(commitIndex());
    return true;
}

int RecordListPage::commitIndex()
{
    doral::ModuleObject *edit = editNode();
    int id = edit->cmobj(QStringLiteral("id"))->getInt(0);
    // The rows are the list's elements. An index past the end (a stale edit) appends too,
    // so that the edit is never dropped.
    const int rows = listNode()->size();
    if (id < 0 || id > rows) {
        id = rows;
        edit->set(this, QStringLiteral("id"), id);
    }
    return id;
}

void RecordListPage::commitRecord(int id)
{
    doral::ModuleObject *list = listNode();
    const QString element = doral::mIndex(id);
    list->insert(this, element, false);
    list->cmobj(element)->copyFrom(this, editNode(), true, true);
    storeChange();
}

QString RecordListPage::removeQuestion(int row) const
{
    return text(m_spec.removeQuestion).arg(m_table->item(row, 0)->text());
}

void RecordListPage::storeChange()
{
    if (m_spec.storing == RecordListSpec::SaveRecordFile) {
        mobj()->set(this, QStringLiteral("built"), false);
        return;
    }
    KNHelper *helper = KNHelper::instance();
    if (!helper)
        return;
    // The push may take a while and lets the event loop turn: nothing on the bar may start
    // another operation meanwhile.
    m_storing = true;
    updateAvailability();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<RecordListSpec::Build> builds = m_spec.builds;
    bool built = true;
    for (const RecordListSpec::Build &build : builds)
        built = (helper->*build.run)() && built;
    // A failed build has said so and left its kind stale: its old files must not go out.
    if (built) {
        const bool online = mestra::ControllerManager::instance()->isConnected();
        if (!helper->pushWorkspace(true)) {
            for (const RecordListSpec::Build &build : builds)
                doral::m(kindPath(QLatin1String(build.kind), QStringLiteral("built")))
                    ->set(helper, false);
            if (!online) {
                mestra::ManagerHelper::throwLog(
                    helper, QStringLiteral("warning"),
                    tr("The controller is not connected: the change is kept in the project "
                       "and goes to the controller with the next synchronization."));
            }
        }
    }
    QApplication::restoreOverrideCursor();
    m_storing = false;
    updateAvailability();
}

bool RecordListPage::barAvailable() const
{
    return isAvailable();
}

void RecordListPage::updateAvailability()
{
    // Nothing to enable once the centre unit has taken the page's widgets with it.
    if (wgt())
        bottomWgt()->setEnabled(!m_storing && barAvailable());
}

BaseWizard *RecordListPage::createExchangeWizard(bool import)
{
    return new ImExportWizard(import, listNode(), this, stepArea());
}

bool RecordListPage::doImport()
{
    BaseWizard *wizard = createExchangeWizard(true);
    if (!wizard)
        return false;
    setTitle(text(m_spec.importTitle));
    showWizard(wizard);
    return true;
}

bool RecordListPage::doExport()
{
    BaseWizard *wizard = createExchangeWizard(false);
    if (!wizard)
        return false;
    setTitle(text(m_spec.exportTitle));
    showWizard(wizard);
    return true;
}

void RecordListPage::logState(doral::StateObject *left, doral::StateObject *entered)
{
    doral::QLog(doral::logColour(QLatin1Char('I')), doral::logPrefix(QLatin1Char('I')))
            .nospace()
        << QLatin1String(m_spec.logWord) << " state: " << left->name() << " -> "
        << entered->name();
}

} // namespace plova
