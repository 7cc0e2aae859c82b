/*
 * Shows the project's variables as a filterable table built on RecordListPage, one row per list
 * record. Array rows get a combo box in the dimension cell that lists their element keys in index
 * order, and choosing one puts that element's value in the value cell. Choosers are made, and rows
 * fitted to their contents, only for rows in view after the viewport paints. m_fitted holds one
 * flag per table row for this. The filter bar hides rows that do not match, and filterAll compares
 * the new filter with the applied one to skip rows whose state cannot change.
 */
#include "varguidepage.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "robot/settingform.h"
#include "vareditwizard.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/moduleobject.h>

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace plova {

namespace {

RecordListSpec varSpec()
{
    RecordListSpec listDef;
    listDef.kind = "var";
    listDef.logWord = "var";
    listDef.listName = "tblWgtVars";
    listDef.namePrefix = nullptr; // the edit step proposes one by the type
    listDef.storing = RecordListSpec::SaveRecordFile;
    // Five columns, in the order in which cellTexts returns its texts.
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Type"),
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Dimension"),
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Value"),
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::VarGuidePage", "New Variable");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::VarGuidePage", "Edit Variable: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::VarGuidePage", "Export Variable");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::VarGuidePage", "Import Variable");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::VarGuidePage", "Please select a variable!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Are you sure to remove variable %1?");
    listDef.addError = "add wrong variable:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Change invalid variable index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::VarGuidePage", "Remove invalid variable index: %1");
    return listDef;
}

QString field(const doral::ModuleObject *record, const QString &name)
{
    return record->cmobj(name)->getString();
}

bool isArray(const doral::ModuleObject *record)
{
    // A record is an array when any of the three entries of its "d" is nonzero. d = [0, 0, 0] is
    // no array.
    const doral::ModuleObject *d = record->cmobj(QStringLiteral("d"));
    for (int k = 0; k < 3; ++k) {
        if (d->cmobj(k)->getInt(0) != 0)
            return true;
    }
    return false;
}

using KeyIndices = std::array<int, 3>;

// The three indices of an element key, 0 where the key has none. Without a string of its
// own: every row of a large list asks for its first key.
KeyIndices keyIndices(const QString &key)
{
    KeyIndices indices{0, 0, 0};
    // Example: "[2][1][0]" splits into "2]", "1]" and "0]", and the text before each ']' gives 2,
    // 1 and 0.
    const QVector<QStringRef> parts = key.splitRef(QLatin1Char('['), Qt::SkipEmptyParts);
    for (int k = 0; k < 3 && k < parts.size(); ++k) {
        const QStringRef &part = parts.at(k);
        indices[k] = part.left(part.indexOf(QLatin1Char(']'))).toInt();
    }
    return indices;
}

// The first of an array's element keys in index order (of equal ones, the first stored).
QString firstKey(const doral::ModuleObject *values)
{
    QString first;
    KeyIndices least{};
    for (const doral::ModuleObject *value : values->cmobjs()) {
        const KeyIndices indices = keyIndices(value->name());
        // std::array compares index by index, so [1][2][0] comes before [2][1][0]. The strict
        // less-than keeps the first stored of equal keys, and with no elements the result is a
        // null string.
        if (first.isNull() || indices < least) {
            first = value->name();
            least = indices;
        }
    }
    return first;
}

// The element keys of an array in index order: the stored order depends on how the
// elements were entered and on the file's history.
QStringList sortedKeys(const doral::ModuleObject *values)
{
    QVector<QPair<KeyIndices, QString>> keyed;
    keyed.reserve(values->cmobjCount());
    for (const doral::ModuleObject *value : values->cmobjs())
        keyed.append({keyIndices(value->name()), value->name()});
    // The sort is stable, so equal keys keep their stored order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList keys;
    keys.reserve(keyed.size());
    for (const auto &entry : qAsConst(keyed))
        keys.append(entry.second);
    return keys;
}

} // namespace

VarGuidePage::VarGuidePage(QWidget *parentWidget, QObject *parent)
    : RecordListPage(varSpec(), tr("Variable List"), parentWidget, parent)
{
    buildFilterBar();
    QHeaderView *header = table()->horizontalHeader();
    // The value and description columns take the spare width.
    header->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    // Paints of the viewport are watched so that rows coming into view can be settled.
    table()->viewport()->installEventFilter(this);
    // Whether a row is fitted follows the row, wherever rows come or go.
    QAbstractItemModel *rows = table()->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // Example: inserting rows 2 to 4 puts three false flags at position 2 and shifts
                // the flags of the former rows 2 onward.
                m_fitted.insert(m_fitted.begin() + first, last - first + 1, false);
            });
    connect(rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                // The flags of the removed rows go with them, so later rows keep their own flags.
                m_fitted.erase(m_fitted.begin() + first, m_fitted.begin() + last + 1);
            });
}

void VarGuidePage::buildFilterBar()
{
    QWidget *area = listArea();
    // The title beside the fields, or above them where the list is too narrow for both.
    auto *bar = new QHBoxLayout;
    keepOffTheSides(bar);
    auto *fields = new QHBoxLayout;
    auto *title = new QLabel(tr("<h3>Table Filter</h3>"), area);
    title->setObjectName(QStringLiteral("label"));
    auto *typeLabel = new QLabel(tr("Type:"), area);
    typeLabel->setObjectName(QStringLiteral("label_3"));
    m_cmbTypeFilter = new QComboBox(area);
    m_cmbTypeFilter->setObjectName(QStringLiteral("cmbTypeFilter"));
    m_cmbTypeFilter->setView(new QListView(m_cmbTypeFilter));
    // Index 0, "All", stands for no type filter (see currentFilter). init adds the types after it.
    m_cmbTypeFilter->addItem(tr("All"));
    auto *nameLabel = new QLabel(tr("Name:"), area);
    nameLabel->setObjectName(QStringLiteral("label_2"));
    m_edtNameFilter = new QLineEdit(area);
    m_edtNameFilter->setObjectName(QStringLiteral("edtNameFilter"));
    auto *descriptionLabel = new QLabel(tr("Description:"), area);
    descriptionLabel->setObjectName(QStringLiteral("label_4"));
    m_edtDescriptionFilter = new QLineEdit(area);
    m_edtDescriptionFilter->setObjectName(QStringLiteral("edtDescriptionFilter"));
    auto *reset = new QPushButton(tr("Reset Filter"), area);
    reset->setObjectName(QStringLiteral("btnResetFilter"));
    reset->setProperty("func", QStringLiteral("operation"));
    bar->addWidget(title);
    for (QWidget *w : std::initializer_list<QWidget *>{typeLabel, m_cmbTypeFilter, nameLabel,
                                                       m_edtNameFilter, descriptionLabel,
                                                       m_edtDescriptionFilter})
        fields->addWidget(w);
    fields->addStretch(1);
    addWhole(fields, reset);
    bar->addLayout(fields, 1);
    // The bar goes first in the list area's column, above the table.
    qobject_cast<QVBoxLayout *>(area->layout())->insertLayout(0, bar);
    stackWhenNarrow(bar);

    // Each change of a filter field runs filterAll at once.
    connect(m_cmbTypeFilter, &QComboBox::currentTextChanged, this, &VarGuidePage::filterAll);
    connect(m_edtNameFilter, &QLineEdit::textChanged, this, &VarGuidePage::filterAll);
    connect(m_edtDescriptionFilter, &QLineEdit::textChanged, this, &VarGuidePage::filterAll);
    connect(reset, &QPushButton::clicked, this, &VarGuidePage::resetFilter);
}

void VarGuidePage::init()
{
    RecordListPage::init();
    // Without a grammar only "All" is offered.
    if (const KNGrammar *grammar = KNHelper::grammar())
        m_cmbTypeFilter->addItems(grammar->dataTypes);
}

void VarGuidePage::render()
{
    RecordListPage::render();
    // The new style may give the choosers and the rows another height.
    m_rowHeightsMeasured = false;
    measureRowHeights();
    // The combo's popup scrolls rather than fills the screen with two dozen types.
    m_cmbTypeFilter->setMaxVisibleItems(12);
}

QStringList VarGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    const doral::ModuleObject *values = record->cmobj(QStringLiteral("value"));
    QString dimension;
    QString key;
    // Example: a non-array shows "No Array" and its first stored value. An array shows the label
    // of its lowest element key and that element's value. An array with no values leaves the
    // dimension empty and shows "No value".
    if (!isArray(record)) {
        dimension = tr("No Array");
    } else if (values->cmobjCount() > 0) {
        key = firstKey(values);
        dimension = elementLabel(key);
    }
    return {field(record, QStringLiteral("name")), field(record, QStringLiteral("type")),
            dimension, elementValue(record, key), field(record, QStringLiteral("description"))};
}

QString VarGuidePage::elementLabel(const QString &key)
{
    // Unused dimensions drop out: "[2][1][0]" gives "[2][1]", and "[0][0][0]" gives an empty
    // label.
    return QString(key).remove(QStringLiteral("[0]"));
}

QString VarGuidePage::elementValue(const doral::ModuleObject *record, const QString &key)
{
    const doral::ModuleObject *values = record->cmobj(QStringLiteral("value"));
    // A real element key finds its own value. An empty key, including the empty data of the "No
    // Array" item, takes the first stored value, or "No value" when there is none.
    if (key.startsWith(QLatin1Char('[')))
        return values->cmobj(key)->getString();
    if (values->cmobjCount() == 0)
        return tr("No value");
    return values->cmobj(0)->getString();
}

BaseWizard *VarGuidePage::createEditWizard()
{
    return new VarEditWizard(this, stepArea());
}

void VarGuidePage::measureRowHeights()
{
    // Measured once, until render clears the flag. settleRowsInView asks for it on every pass.
    if (m_rowHeightsMeasured)
        return;
    m_rowHeightsMeasured = true;
    QTableWidget *tbl = table();
    // A throwaway combo set up like the row choosers and placed in the viewport, so that the same
    // style applies, gives the chooser height.
    QComboBox box(tbl->viewport());
    box.setProperty("func", QStringLiteral("secretly"));
    box.setView(new QListView(&box));
    box.addItem(tr("No Array"));
    box.ensurePolished();
    const int chooser = box.sizeHint().height();
    // A table beside the page's, so that the same style rules apply to it.
    QTableWidget probe(1, 1, tbl->parentWidget());
    probe.setShowGrid(tbl->showGrid());
    probe.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Xg")));
    probe.ensurePolished();
    probe.resizeRowToContents(0);
    QHeaderView *rows = tbl->verticalHeader();
    // A row is never shorter than a chooser, even after fitting to its contents.
    rows->setMinimumSectionSize(chooser);
    // Every shown row goes back to this height: none is fitted any more.
    rows->setDefaultSectionSize(qMax(chooser, probe.rowHeight(0)));
    std::fill(m_fitted.begin(), m_fitted.end(), false);
}

void VarGuidePage::fitRows()
{
    // Each row is fitted again the next time it comes into view.
    std::fill(m_fitted.begin(), m_fitted.end(), false);
    queueSettle();
}

void VarGuidePage::rowChanged(int row, const doral::ModuleObject *record)
{
    // Only a row that already has a chooser needs it refilled. Other rows get theirs from the
    // record when they come into view.
    if (auto *box = qobject_cast<QComboBox *>(table()->cellWidget(row, DimensionColumn))) {
        table()->item(row, DimensionColumn)->setText(QString());
        fillChooser(box, record);
    }
    // The changed record is tested against the filter in force.
    showRow(row, m_applied.admits(record));
}

QComboBox *VarGuidePage::chooser(int row)
{
    QTableWidget *tbl = table();
    // Returns null for a row outside the table.
    if (row < 0 || row >= tbl->rowCount())
        return nullptr;
    if (auto *box = qobject_cast<QComboBox *>(tbl->cellWidget(row, DimensionColumn)))
        return box;
    auto *box = new QComboBox;
    box->setProperty("func", QStringLiteral("secretly"));
    box->setView(new QListView(box));
    // The chooser follows its value cell, wherever rows above it go.
    const QPersistentModelIndex cell(tbl->model()->index(row, ValueColumn));
    // Connected with the box as context, so the connection ends with the box. It is made before
    // fillChooser, so the first fill already sets the value cell.
    connect(box, &QComboBox::currentTextChanged, box,
            [this, box, cell] { showElement(box, cell); });
    // Filled from the list record at the same row.
    fillChooser(box, listNode()->cmobj(row));
    // The chooser shows what the cell showed: no text of its own behind it.
    tbl->item(row, DimensionColumn)->setText(QString());
    tbl->setCellWidget(row, DimensionColumn, box);
    return box;
}

void VarGuidePage::fillChooser(QComboBox *box, const doral::ModuleObject *record)
{
    {
        // Signals are blocked while the items change, and then one currentTextChanged updates the
        // value cell once.
        const QSignalBlocker block(box);
        box->clear();
        if (!isArray(record)) {
            // This item carries no data, so showElement gets an empty key and shows the first
            // stored value.
            box->addItem(tr("No Array"));
        } else {
            for (const QString &key : sortedKeys(record->cmobj(QStringLiteral("value"))))
                box->addItem(elementLabel(key), key);
        }
    }
    emit box->currentTextChanged(box->currentText());
}

void VarGuidePage::showElement(QComboBox *box, const QPersistentModelIndex &cell)
{
    // The persistent index becomes invalid once its row is removed. The chooser then only logs.
    if (!cell.isValid()) {
        doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                     QString(), QStringLiteral("./log/plova"))
            << "cannot find value item for: " << box->currentText();
        return;
    }
    // cell.row() is the row's current position, which follows inserts and removals above it.
    const doral::ModuleObject *record = listNode()->cmobj(cell.row());
    table()
        ->item(cell.row(), ValueColumn)
        ->setText(elementValue(record, box->currentData().toString()));
}

bool VarGuidePage::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever brings rows into view (scrolling, resizing, filtering, loading) paints them.
    if (event->type() == QEvent::Paint && watched == table()->viewport())
        queueSettle();
    return RecordListPage::eventFilter(watched, event);
}

void VarGuidePage::queueSettle()
{
    // Several paints before the event loop turns lead to a single settle.
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    // With the table as context, the queued call is dropped if the table is destroyed first. The
    // flag is cleared before settling so that paints during the settle queue another pass.
    QTimer::singleShot(0, table(), [this] {
        m_settleQueued = false;
        settleRowsInView();
    });
}

void VarGuidePage::settleRowsInView()
{
    measureRowHeights();
    QTableWidget *tbl = table();
    // The row at the top of the viewport, or -1 when no row is there.
    const int first = tbl->rowAt(0);
    if (first < 0)
        return;
    QScrollBar *bar = tbl->verticalScrollBar();
    // Only a list scrolled to its end counts. A value of 0 means the list is at its top or does
    // not scroll.
    const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
    bool resized = false;
    // A row fitted taller pushes the rows below it out of view: positions are asked anew.
    const int bottom = tbl->viewport()->height();
    for (int row = first; row < tbl->rowCount() && tbl->rowViewportPosition(row) < bottom;
         ++row) {
        if (tbl->isRowHidden(row))
            continue;
        // The chooser first: its height is part of the row's contents.
        chooser(row);
        // Each row is fitted once until its flag is reset. resized records whether any height
        // changed.
        if (!m_fitted[row]) {
            m_fitted[row] = true;
            const int height = tbl->rowHeight(row);
            tbl->resizeRowToContents(row);
            resized = resized || tbl->rowHeight(row) != height;
        }
    }
    // The end of the list stays in view in full, once the table has taken the new heights.
    if (atEnd && resized)
        QTimer::singleShot(0, tbl, [tbl] { tbl->scrollToBottom(); });
}

// An empty field admits every record. The type must match exactly, while name and description
// match as case-insensitive substrings.
bool VarGuidePage::Filter::admits(const doral::ModuleObject *record) const
{
    return (type.isEmpty() || field(record, QStringLiteral("type")) == type)
           && (name.isEmpty()
               || field(record, QStringLiteral("name")).contains(name, Qt::CaseInsensitive))
           && (description.isEmpty()
               || field(record, QStringLiteral("description"))
                      .contains(description, Qt::CaseInsensitive));
}

bool VarGuidePage::Filter::within(const Filter &other) const
{
    // True when this filter admits no record that the other rejects. Example: name "abc" is within
    // name "ab", because every name holding "abc" holds "ab". A type filter is within "All", but
    // not the reverse.
    return (other.type.isEmpty() || other.type == type)
           && name.contains(other.name, Qt::CaseInsensitive)
           && description.contains(other.description, Qt::CaseInsensitive);
}

VarGuidePage::Filter VarGuidePage::currentFilter() const
{
    Filter wanted;
    // Index 0, "All", leaves the type empty, so every type is admitted.
    if (m_cmbTypeFilter->currentIndex() > 0)
        wanted.type = m_cmbTypeFilter->currentText();
    wanted.name = m_edtNameFilter->text();
    wanted.description = m_edtDescriptionFilter->text();
    return wanted;
}

void VarGuidePage::resetFilter()
{
    // Each clear changes a watched field and runs filterAll, so a reset may filter up to three
    // times.
    m_cmbTypeFilter->setCurrentIndex(0);
    m_edtNameFilter->clear();
    m_edtDescriptionFilter->clear();
}

void VarGuidePage::showRow(int row, bool shown)
{
    // Hiding or showing a row costs the header a pass over every row: only on a change.
    if (table()->isRowHidden(row) == shown)
        table()->setRowHidden(row, !shown);
}

void VarGuidePage::filter(int index)
{
    QTableWidget *tbl = table();
    // An index outside the table is ignored.
    if (index < 0 || index >= tbl->rowCount())
        return;
    showRow(index, m_applied.admits(listNode()->cmobj(index)));
}

void VarGuidePage::filterAll()
{
    const Filter wanted = currentFilter();
    // stricter means the new filter admits no more than before, so hidden rows stay hidden. looser
    // means it admits no fewer, so shown rows stay shown. Both hold only when the change cannot
    // alter any row.
    const bool stricter = wanted.within(m_applied);
    const bool looser = m_applied.within(wanted);
    m_applied = wanted;
    if (stricter && looser)
        return;
    QTableWidget *tbl = table();
    const doral::ModuleObject *list = listNode();
    // With the table's updates off the header does not place every row after each change.
    const bool updates = tbl->updatesEnabled();
    tbl->setUpdatesEnabled(false);
    for (int row = 0; row < tbl->rowCount(); ++row) {
        const bool hidden = tbl->isRowHidden(row);
        // Example: typing "abc" after "ab" is stricter, so only the rows now shown are tested.
        if ((stricter && hidden) || (looser && !hidden))
            continue;
        showRow(row, wanted.admits(list->cmobj(row)));
    }
    // Updates go back to their earlier state rather than simply being switched on.
    tbl->setUpdatesEnabled(updates);
}

} // namespace plova
