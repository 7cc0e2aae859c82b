#include "varguidepage.h"

#include "language/kngrammar.h"
#include "language/knhelper.h"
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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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

QString field(const doral::ModuleObject *record, const char *name)
{
    return record->cmobj(QLatin1String(name))->getString();
}

bool isArray(const doral::ModuleObject *record)
{
    const doral::ModuleObject *d = record->cmobj(QStringLiteral("d"));
    for (int k = 0; k < 3; ++k) {
        if (d->cmobj(k)->getInt(0) != 0)
            return true;
    }
    return false;
}

// The three indices of an element key, 0 where the key has none.
QVector<int> keyIndices(const QString &key)
{
    QVector<int> indices(3, 0);
    const QStringList parts = key.split(QLatin1Char('['), Qt::SkipEmptyParts);
    for (int k = 0; k < 3 && k < parts.size(); ++k)
        indices[k] = parts.at(k).section(QLatin1Char(']'), 0, 0).toInt();
    return indices;
}

// The element keys of an array in index order: the stored order depends on how the
// elements were entered and on the file's history.
QStringList sortedKeys(const doral::ModuleObject *values)
{
    QVector<QPair<QVector<int>, QString>> keyed;
    keyed.reserve(values->cmobjCount());
    for (const doral::ModuleObject *value : values->cmobjs())
        keyed.append({keyIndices(value->name()), value->name()});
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
    header->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    table()->viewport()->installEventFilter(this);
}

void VarGuidePage::buildFilterBar()
{
    QWidget *area = listArea();
    auto *bar = new QHBoxLayout;
    auto *title = new QLabel(tr("<h3>Table Filter</h3>"), area);
    title->setObjectName(QStringLiteral("label"));
    auto *typeLabel = new QLabel(tr("Type:"), area);
    typeLabel->setObjectName(QStringLiteral("label_3"));
    m_cmbTypeFilter = new QComboBox(area);
    m_cmbTypeFilter->setObjectName(QStringLiteral("cmbTypeFilter"));
    m_cmbTypeFilter->setView(new QListView(m_cmbTypeFilter));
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
    for (QWidget *w : std::initializer_list<QWidget *>{title, typeLabel, m_cmbTypeFilter,
                                                       nameLabel, m_edtNameFilter,
                                                       descriptionLabel, m_edtDescriptionFilter})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(reset);
    qobject_cast<QVBoxLayout *>(area->layout())->insertLayout(0, bar);

    connect(m_cmbTypeFilter, &QComboBox::currentTextChanged, this, &VarGuidePage::filterAll);
    connect(m_edtNameFilter, &QLineEdit::textChanged, this, &VarGuidePage::filterAll);
    connect(m_edtDescriptionFilter, &QLineEdit::textChanged, this, &VarGuidePage::filterAll);
    connect(reset, &QPushButton::clicked, this, &VarGuidePage::resetFilter);
}

void VarGuidePage::init()
{
    RecordListPage::init();
    if (const KNGrammar *grammar = KNHelper::grammar())
        m_cmbTypeFilter->addItems(grammar->dataTypes);
}

void VarGuidePage::render()
{
    // A new style may give the choosers another height.
    m_chooserHeight = 0;
    QTableWidget *tbl = table();
    for (int row = 0; row < tbl->rowCount(); ++row)
        rowAdded(row);
    RecordListPage::render();
    // The combo's popup scrolls rather than fills the screen with two dozen types.
    m_cmbTypeFilter->setMaxVisibleItems(12);
}

QStringList VarGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    const doral::ModuleObject *values = record->cmobj(QStringLiteral("value"));
    QString dimension;
    QString key;
    if (!isArray(record)) {
        dimension = tr("No Array");
    } else if (values->cmobjCount() > 0) {
        key = sortedKeys(values).first();
        dimension = elementLabel(key);
    }
    return {field(record, "name"), field(record, "type"), dimension,
            elementValue(record, key), field(record, "description")};
}

QString VarGuidePage::elementLabel(const QString &key)
{
    return QString(key).remove(QStringLiteral("[0]"));
}

QString VarGuidePage::elementValue(const doral::ModuleObject *record, const QString &key)
{
    const doral::ModuleObject *values = record->cmobj(QStringLiteral("value"));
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

void VarGuidePage::rowAdded(int row)
{
    table()->item(row, DimensionColumn)->setSizeHint(QSize(0, chooserHeight()));
}

int VarGuidePage::chooserHeight()
{
    if (m_chooserHeight <= 0) {
        QComboBox probe(table()->viewport());
        probe.setProperty("func", QStringLiteral("secretly"));
        probe.addItem(tr("No Array"));
        probe.ensurePolished();
        m_chooserHeight = probe.sizeHint().height();
    }
    return m_chooserHeight;
}

void VarGuidePage::rowChanged(int row, const doral::ModuleObject *record)
{
    if (auto *box = qobject_cast<QComboBox *>(table()->cellWidget(row, DimensionColumn))) {
        table()->item(row, DimensionColumn)->setText(QString());
        fillChooser(box, record);
    }
    filter(row);
}

QComboBox *VarGuidePage::chooser(int row)
{
    QTableWidget *tbl = table();
    if (row < 0 || row >= tbl->rowCount())
        return nullptr;
    if (auto *box = qobject_cast<QComboBox *>(tbl->cellWidget(row, DimensionColumn)))
        return box;
    auto *box = new QComboBox;
    box->setProperty("func", QStringLiteral("secretly"));
    box->setView(new QListView(box));
    // The chooser follows its value cell, wherever rows above it go.
    const QPersistentModelIndex cell(tbl->model()->index(row, ValueColumn));
    connect(box, &QComboBox::currentTextChanged, box,
            [this, box, cell] { showElement(box, cell); });
    fillChooser(box, listNode()->cmobj(row));
    // The chooser shows what the cell showed: no text of its own behind it.
    tbl->item(row, DimensionColumn)->setText(QString());
    tbl->setCellWidget(row, DimensionColumn, box);
    return box;
}

void VarGuidePage::fillChooser(QComboBox *box, const doral::ModuleObject *record)
{
    {
        const QSignalBlocker block(box);
        box->clear();
        if (!isArray(record)) {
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
    if (!cell.isValid()) {
        doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                     QString(), QStringLiteral("./log/plova"))
            << "cannot find value item for: " << box->currentText();
        return;
    }
    const doral::ModuleObject *record = listNode()->cmobj(cell.row());
    table()
        ->item(cell.row(), ValueColumn)
        ->setText(elementValue(record, box->currentData().toString()));
}

bool VarGuidePage::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever brings rows into view (scrolling, resizing, filtering, loading) paints them.
    if (event->type() == QEvent::Paint && watched == table()->viewport())
        queueChoosers();
    return RecordListPage::eventFilter(watched, event);
}

void VarGuidePage::queueChoosers()
{
    if (m_choosersQueued)
        return;
    m_choosersQueued = true;
    QTimer::singleShot(0, table(), [this] {
        m_choosersQueued = false;
        makeShownChoosers();
    });
}

void VarGuidePage::makeShownChoosers()
{
    QTableWidget *tbl = table();
    const int first = tbl->rowAt(0);
    if (first < 0)
        return;
    int last = tbl->rowAt(tbl->viewport()->height() - 1);
    if (last < 0)
        last = tbl->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        if (!tbl->isRowHidden(row))
            chooser(row);
    }
}

bool VarGuidePage::Filter::admits(const doral::ModuleObject *record) const
{
    return (type.isEmpty() || field(record, "type") == type)
           && (name.isEmpty() || field(record, "name").contains(name, Qt::CaseInsensitive))
           && (description.isEmpty()
               || field(record, "description").contains(description, Qt::CaseInsensitive));
}

bool VarGuidePage::Filter::within(const Filter &other) const
{
    return (other.type.isEmpty() || other.type == type)
           && name.contains(other.name, Qt::CaseInsensitive)
           && description.contains(other.description, Qt::CaseInsensitive);
}

VarGuidePage::Filter VarGuidePage::currentFilter() const
{
    Filter wanted;
    if (m_cmbTypeFilter->currentIndex() > 0)
        wanted.type = m_cmbTypeFilter->currentText();
    wanted.name = m_edtNameFilter->text();
    wanted.description = m_edtDescriptionFilter->text();
    return wanted;
}

void VarGuidePage::resetFilter()
{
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
    if (index < 0 || index >= tbl->rowCount())
        return;
    showRow(index, m_applied.admits(listNode()->cmobj(index)));
}

void VarGuidePage::filterAll()
{
    const Filter wanted = currentFilter();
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
        if ((stricter && hidden) || (looser && !hidden))
            continue;
        showRow(row, wanted.admits(list->cmobj(row)));
    }
    tbl->setUpdatesEnabled(updates);
}

} // namespace plova
