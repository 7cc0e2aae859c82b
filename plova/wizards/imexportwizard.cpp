/*
 * Exchanges the records of one kind between the list m_list and an XML file, with a CheckTable
 * whose row i stands for record i of what was listed. For an export the constructor lists m_list
 * itself; Next copies the ticked rows over the kind's "default" template into TreeData slice by
 * slice and writes the file, off the GUI thread when the copy needed more than one slice. For an
 * import choosePath reads the file, off the GUI thread for large files, and showFile turns its
 * complete records into nodes of m_resultList. Next then runs prepareImport, which gathers the
 * taken names and uuids, and importSlice until done, passing each row through importRow, which
 * keeps those sets current, and ends with reportImport.
 */
#include "imexportwizard.h"

#include "importoptions.h"

#include "checktable.h"
#include "project/backgroundwork.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/namerules.h"
#include "project/baseguidepage.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/takenode.h>
#include <core/treedata.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace plova {

namespace {

// A slice's time for a job over rows: none to count for a few rows, which go in one step.
int sliceBudget(int rows, int budgetMs)
{
    // The maximum budget is never reached by the elapsed clock, so the slice runs to the end: 999
    // rows go in one call, 1000 are cut at budgetMs.
    return rows < ImExportWizard::SlicedFrom ? std::numeric_limits<int>::max() : budgetMs;
}

// The longest name of each kind, as its edit steps allow it.
struct KindRule
{
    const char *kind;
    int maxLength;
};

// Looked up linearly by ruleOf; a kind missing here gets the static fallback, a static so the
// returned reference stays valid.
const KindRule kindRules[] = {
    {"var", 20},
    {"point", 20},
    {"io", 15},
    {"user_frame", 20},
    {"tool", 20},
    {"wobj", 20},
};

const KindRule &ruleOf(const QString &kind)
{
    for (const KindRule &rule : kindRules) {
        if (kind == QLatin1String(rule.kind))
            return rule;
    }
    static const KindRule other{"", 20};
    return other;
}

QString field(const doral::ModuleObject *record, const char *key)
{
    return record->cmobj(QLatin1String(key))->getString();
}

QString folded(const QString &name)
{
    // The sets store folded names, so "Tool1" and "TOOL1" hit the same entry.
    return name.toCaseFolded();
}

bool isKeyword(const QString &name)
{
    // Without a loaded grammar no name counts as a keyword.
    const KNGrammar *grammar = KNHelper::grammar();
    return grammar
        && (grammar->keywords.contains(name, Qt::CaseInsensitive)
            || grammar->typeKeywords.contains(name, Qt::CaseInsensitive));
}

} // namespace

ImExportWizard::ImExportWizard(
    bool isImport, doral::ModuleObject *list, BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_isImport(isImport)
    , m_list(list)
    , m_resultList(new doral::ModuleObject(QStringLiteral("result_list")))
{
    buildForm();
    // An export lists the kind's own records at once and has no clash to resolve; an import waits
    // for a file.
    if (!m_isImport) {
        m_gpbOptions->hide();
        fillTable(m_list);
    }
    // Needs the widgets built first: it connects on_btnOpen_clicked to the child whose object name
    // is "btnOpen".
    QMetaObject::connectSlotsByName(this);
}

void ImExportWizard::buildForm()
{
    setObjectName(QStringLiteral("ImExportWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *file = new QGroupBox(tr("Select File"), this);
    file->setObjectName(QStringLiteral("groupBox"));
    auto *fileRow = new QHBoxLayout(file);
    m_edtPath = new QLineEdit(file);
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    auto *open = new QPushButton(tr("Open"), file);
    open->setObjectName(QStringLiteral("btnOpen"));
    open->setProperty("func", QStringLiteral("operation"));
    fileRow->addWidget(new QLabel(tr("File (*.xml)"), file));
    fileRow->addWidget(m_edtPath, 1);
    fileRow->addWidget(open);
    layout->addWidget(file);

    m_gpbOptions = new ImportOptions(
        tr("If have duplicate elements in the imported content, choose one of the "
           "following.The new element is renamed by default,you can also choose to "
           "override existing elements or not import new elements."),
        true, this);
    layout->addWidget(m_gpbOptions);

    m_items = new CheckTable({tr("Name"), tr("Description")}, this);
    layout->addWidget(m_items->group(), 1);
}

QString ImExportWizard::kind() const
{
    // The kind is the name of the list's parent, for example "tool" for a list under a "tool"
    // record.
    return m_list->pmobj()->name();
}

void ImExportWizard::fillTable(const doral::ModuleObject *records)
{
    QStringList names;
    QStringList descriptions;
    // One row per record in list order, so a ticked row index is also an index into m_list, which
    // copySlice relies on.
    for (const doral::ModuleObject *record : records->cmobjs()) {
        names.append(field(record, "name"));
        descriptions.append(field(record, "description"));
    }
    m_items->fill({names, descriptions}, true);
}

void ImExportWizard::on_btnOpen_clicked()
{
    const QString path = m_isImport ? QFileDialog::getOpenFileName(
                             nullptr, tr("Open XML file"), QDir::currentPath(), tr("XML (*.xml)"))
                                    : QFileDialog::getSaveFileName(nullptr, tr("Save XML file"),
                                        QDir::currentPath(), tr("XML (*.xml)"));
    // A cancelled dialog returns an empty path and changes nothing.
    if (!path.isEmpty())
        choosePath(path);
}

struct ImExportWizard::FileRead
{
    bool ok = false;
    doral::TreeData data;
    std::vector<int> incomplete; // the records without a field of the template, ascending
    QStringList names;           // of the complete records
    QStringList descriptions;
};

struct ImExportWizard::ImportRun
{
    QList<int> rows;
    ImportOptions::Rule rule = ImportOptions::Rename;
    int toTake = 0; // rows still in the file's list, taken from the back
    std::vector<std::unique_ptr<doral::ModuleObject>> taken; // last row first
    QStringList refused;
    int imported = 0;
};

struct ImExportWizard::ExportRun
{
    QString path;
    QList<int> rows;
    int next = 0;
    doral::TreeData data;
    bool inBackground = false;
    bool written = false;
};

// Defined here, where ImportRun and ExportRun are complete, as the unique_ptr members need to
// delete them.
ImExportWizard::~ImExportWizard() = default;

ImExportWizard::FileRead ImExportWizard::readFile(const QString &path, const QStringList &fields)
{
    FileRead read;
    QString why;
    // On failure the result keeps ok false and empty data and lists; the reason text is dropped.
    read.ok = doral::TreeData::readXmlFile(path, &read.data, &why);
    if (!read.ok)
        return read;
    const std::vector<int> records = read.data.children(0);
    for (int i = 0; i < int(records.size()); ++i) {
        QStringList present;
        QString name;
        QString description;
        // Collects the names of the record's fields and picks out its name and description values.
        for (int child : read.data.children(records[size_t(i)])) {
            const doral::TreeData::Entry &entry = read.data.at(child);
            present.append(entry.name);
            if (entry.name == QLatin1String("name"))
                name = entry.value.toString();
            else if (entry.name == QLatin1String("description"))
                description = entry.value.toString();
        }
        // A record must carry every template field and may carry more; an empty template makes
        // every record complete.
        const bool complete = std::all_of(fields.cbegin(), fields.cend(),
            [&present](const QString &field) { return present.contains(field); });
        if (!complete) {
            // i is the record's position under the root, which is also its index in m_resultList
            // once showFile has filled it.
            read.incomplete.push_back(i);
            continue;
        }
        read.names.append(name);
        read.descriptions.append(description);
    }
    return read;
}

// A file is read when it is chosen; a record without every field of the kind's
// template is no record of this kind and is left out.
void ImExportWizard::choosePath(const QString &path)
{
    // Only one job at a time; a second file while one is read is refused with the job's own
    // reason.
    if (isWorking()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), workReason());
        return;
    }
    // The edit shows the path relative to the working directory, and an export later writes to
    // that text.
    m_edtPath->setText(QDir::current().relativeFilePath(path));
    if (!m_isImport)
        return;
    // The previous file's records and rows go first, so a failed read leaves an empty table.
    m_resultList->clear(this, true, true);
    m_items->clear();
    const QStringList fields = m_list->pmobj()->cmobj(QStringLiteral("default"))->cmobjNames();
    // QFileInfo reports size 0 for a missing file, so such a path is read here and fails with the
    // warning.
    if (QFileInfo(path).size() < BackgroundFrom) {
        FileRead read = readFile(path, fields);
        if (!read.ok)
            warnUnreadable(path);
        showFile(read);
        return;
    }
    // The work begun here is ended by showFile's completion, which finds isWorking() true.
    beginWork(tr("Reading %1...").arg(QFileInfo(path).fileName()),
              tr("The file is still being read. Try again when its records are listed."));
    runOffGuiThread<FileRead>(
        this, [path, fields] { return readFile(path, fields); },
        [this, path](FileRead &read) {
            if (!read.ok)
                warnUnreadable(path);
            showFile(read);
        });
}

void ImExportWizard::warnUnreadable(const QString &path)
{
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("warning"), tr("Cannot read file %1").arg(path));
}

// The file's records become nodes in slices; the incomplete ones leave again at the end.
void ImExportWizard::showFile(FileRead &read)
{
    // Shared because the completion runs after this call returns; the parsed data moves into the
    // TreeFill.
    auto shown = std::make_shared<FileRead>(std::move(read));
    auto fill = std::make_shared<doral::TreeFill>(this, m_resultList.get(),
                                                  std::move(shown->data));
    auto *work = new SlicedWork(this);
    const bool over = work->start([fill](int budgetMs) { return fill->step(budgetMs); },
        [this, shown, work] {
            // incomplete is ascending, so removing from the back keeps lower indexes valid: for
            // {1, 3}, 3 goes first, whereas removing 1 first would shift record 3 to index 2.
            for (auto i = shown->incomplete.crbegin(); i != shown->incomplete.crend(); ++i)
                m_resultList->remove(this, doral::mIndex(*i));
            // After the removals record i of m_resultList is complete record i, matching row i of
            // these names.
            m_items->fill({shown->names, shown->descriptions}, true);
            work->deleteLater();
            if (isWorking())
                endWork(false);
        });
    // A background read has already begun the work, which carries on here; otherwise one begins
    // when the records need more than one slice.
    if (!over && !isWorking())
        beginWork(tr("Reading the records..."),
                  tr("The file is still being read. Try again when its records are listed."));
}

bool ImExportWizard::next()
{
    const QString path = m_edtPath->text();
    if (m_isImport) {
        prepareImport();
        const int rows = m_import->rows.size();
        auto *work = new SlicedWork(this);
        const bool over = work->start(
            [this, rows](int budgetMs) { return importSlice(sliceBudget(rows, budgetMs)); },
            [this, work] {
                reportImport();
                // The completion marks the kind as not built, then asks the helper to precompile
                // unless the wizard is closing.
                m_list->pmobj()->cmobj(QStringLiteral("built"))->set(this, false);
                KNHelper *helper = KNHelper::instance();
                if (helper && !isClosing())
                    helper->precompile(true);
                setNextStepUnlessLinked(QStringLiteral("idle"));
                work->deleteLater();
                // endWork only when beginWork ran, which is when the first call did not finish.
                if (isWorking())
                    endWork(true);
            });
        if (!over)
            beginWork(tr("Importing the records..."),
                      tr("The records are being imported. Wait until the import is complete."));
        // True only when the whole import finished inside the call.
        return over;
    }
    if (path.isEmpty()) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Export path can not be empty!"));
        return false;
    }
    return exportRows(path);
}

bool ImExportWizard::previous()
{
    setPreviousStep(QStringLiteral("idle"));
    return true;
}

// The ticked rows, each completed with the template, are copied into plain data in slices;
// a large copy is written off the GUI thread. True when the export is over and written.
bool ImExportWizard::exportRows(const QString &path)
{
    m_export.reset(new ExportRun);
    m_export->path = path;
    m_export->rows = m_items->checkedRows();
    m_export->data = doral::TreeData::emptyList(QStringLiteral("temp_list"));
    const int rows = m_export->rows.size();
    auto *work = new SlicedWork(this);
    const bool copied = work->start(
        [this, rows](int budgetMs) { return copySlice(sliceBudget(rows, budgetMs)); },
        [this, work] {
            work->deleteLater();
            // When the copy finished inside start(), the file is written here on the GUI thread
            // and the result is read back below.
            if (!m_export->inBackground) {
                m_export->written = m_export->data.writeXmlFile(m_export->path, true);
                return;
            }
            // The run moves out of m_export so that the background write and its completion share
            // it; m_export is null afterwards.
            std::shared_ptr<ExportRun> run(m_export.release());
            runOffGuiThread<bool>(
                this, [run] { return run->data.writeXmlFile(run->path, true); },
                [this, run](bool &written) {
                    reportExport(run->path, written);
                    if (written)
                        setNextStepUnlessLinked(QStringLiteral("idle"));
                    endWork(written);
                });
        });
    // copied means the completion has already run synchronously and set written.
    if (copied) {
        const bool written = m_export->written;
        reportExport(path, written);
        if (written)
            setNextStepUnlessLinked(QStringLiteral("idle"));
        return written;
    }
    // Set before the next slice runs, so the completion picks the background branch.
    m_export->inBackground = true;
    beginWork(tr("Exporting the records..."),
              tr("The records are being exported. Wait until the export is complete."));
    return false;
}

bool ImExportWizard::copySlice(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    ExportRun &run = *m_export;
    const doral::ModuleObject *record = m_list->pmobj()->cmobj(QStringLiteral("default"));
    while (run.next < run.rows.size()) {
        doral::ModuleObject item(QStringLiteral("item"));
        // The template goes in first and the source record over it, so a field the source lacks
        // keeps the template's value; a row index with no record in m_list exports the template
        // alone.
        item.copyFrom(this, record, true, false);
        if (const doral::ModuleObject *source = m_list->cmobj(run.rows.at(run.next)))
            item.copyFrom(this, source, true, false);
        // Each snapshot is named by its position in the run: the third ticked row becomes "#2".
        run.data.appendSnapshot(&item, QLatin1Char('#') + QString::number(run.next));
        ++run.next;
        // The budget is checked after each row, so every slice copies at least one row; true when
        // that row was the last.
        if (clock.elapsed() >= budgetMs)
            return run.next == run.rows.size();
    }
    return true;
}

void ImExportWizard::reportExport(const QString &path, bool written)
{
    // baseName cuts at the first dot: "out/a.b.xml" reports "a".
    const QString name = QFileInfo(path).baseName();
    if (!written) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("error"), tr("Export failed to %1!").arg(name));
        return;
    }
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("info"), tr("Export success to %1!").arg(name));
}

void ImExportWizard::importRows()
{
    prepareImport();
    // With an unlimited budget the first call already finishes; the loop only guards the contract.
    while (!importSlice(std::numeric_limits<int>::max())) {
    }
    reportImport();
}

// The ticked rows leave the file's list, last first so that no later row is renumbered, and
// move into the kind's list without a copy (an import of thousands of records).
void ImExportWizard::prepareImport()
{
    m_import.reset(new ImportRun);
    // Ascending indexes into m_resultList, the file's complete records.
    m_import->rows = m_items->checkedRows();
    m_import->rule = m_gpbOptions->rule();
    m_import->toTake = m_import->rows.size();
    m_taken.clear();
    m_takenRuns.clear();
    m_uuids.clear();
    // Names and uuids of the kind's records, rebuilt for each import because an earlier one
    // changed the list.
    for (const doral::ModuleObject *record : m_list->cmobjs()) {
        m_taken.insert(folded(field(record, "name")));
        m_uuids.insert(field(record, "uuid"));
    }
    // Names of the system list clash too, but findByName never finds them, so a replace refuses
    // such a row.
    for (const doral::ModuleObject *record :
        m_list->pmobj()->cmobj(QStringLiteral("system_list"))->cmobjs()) {
        m_taken.insert(folded(field(record, "name")));
    }
    KNHelper *helper = KNHelper::instance();
    // Without a helper no name is taken by the language's rules.
    m_allTaken = helper ? helper->takenNames() : QSet<QString>();
}

bool ImExportWizard::importSlice(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    ImportRun &run = *m_import;
    while (run.toTake > 0) {
        // Rows are ascending and toTake counts down, so the highest row is taken first and lower
        // indexes stay valid: for rows {2, 5}, 5 goes then 2.
        doral::ModuleObject *node = m_resultList->cmobj(run.rows.at(--run.toTake));
        // A row whose node is missing or could not be taken leaves a null entry, which the loop
        // below skips.
        run.taken.emplace_back(node && doral::takeNode(this, node) ? node : nullptr);
        if (clock.elapsed() >= budgetMs)
            return false;
    }
    while (!run.taken.empty()) {
        // The back holds the lowest row, so rows are imported in file order.
        std::unique_ptr<doral::ModuleObject> row = std::move(run.taken.back());
        run.taken.pop_back();
        if (row && importRow(std::move(row), run.rule, &run.refused))
            ++run.imported;
        if (clock.elapsed() >= budgetMs)
            return run.taken.empty();
    }
    return true;
}

void ImExportWizard::reportImport()
{
    const ImportRun &run = *m_import;
    const QString refusedNames = run.refused.join(QStringLiteral(", "));
    // Nothing ticked, no message; discarded rows count neither as refused nor as imported.
    if (run.rows.isEmpty())
        return;
    if (run.refused.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"), tr("Import success!"));
    } else if (run.refused.size() == run.rows.size()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
            tr("No record was imported, their names are not allowed: %1").arg(refusedNames));
    } else {
        // For 10 ticked rows with 3 refused and none discarded, this reads "7 of 10 records
        // imported." followed by the three names.
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
            tr("%1 of %2 records imported.").arg(run.imported).arg(run.rows.size()));
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
            tr("These records were not imported, their names are not allowed: %1")
                .arg(refusedNames));
    }
}

bool ImExportWizard::isTakenInKind(const QString &name) const
{
    return m_taken.contains(folded(name));
}

// The language's rules for the kind, against the names gathered when the import began. A
// clash with a record of the kind itself is the clash rule's affair, so such a name only
// needs to be well formed and no keyword.
bool ImExportWizard::isValidName(const QString &name, bool ownClash) const
{
    // Empty, longer than the kind allows (15 for "io", 20 for the others) or no identifier:
    // invalid whatever the clash.
    if (name.isEmpty() || name.size() > ruleOf(kind()).maxLength || !NameRules::isIdentifier(name))
        return false;
    // With ownClash only a keyword fails; otherwise any name the language already takes fails.
    return ownClash ? !isKeyword(name) : !m_allTaken.contains(folded(name));
}

int ImExportWizard::findByName(const QString &name) const
{
    // Linear and case-insensitive like the folded sets; the first match wins.
    for (int i = 0; i < m_list->size(); ++i) {
        if (field(m_list->cmobj(i), "name").compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ImExportWizard::hasUuid(const QString &uuid) const
{
    return m_uuids.contains(uuid);
}

namespace {

// Decimal texts without leading zeros, compared by value.
bool lessOrEqual(const QString &a, const QString &b)
{
    // "9" against "10": the shorter text is smaller; equal lengths compare as text, so "12" <=
    // "13".
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

// "p12" -> ("p", "12").
QPair<QString, QString> splitNumber(const QString &name)
{
    int start = name.size();
    // Only ASCII digits count: "p12" gives ("p", "12"), "tool" gives ("tool", ""), and a name of
    // digits only has an empty stem.
    while (start > 0 && name.at(start - 1).isDigit() && name.at(start - 1).unicode() < 128)
        --start;
    return {name.left(start), name.mid(start)};
}

} // namespace

// The next free name after name by the next-name rule. Names only become taken during an
// import, so a run of numbers found taken for a stem stays taken: a later search that starts
// inside it goes on after it, and 10 000 clashing rows do not each count up from the start.
QString ImExportWizard::freeNameAfter(const QString &name,
                                      const std::function<bool(const QString &)> &taken)
{
    QString candidate = WizardNames::nextName(name);
    const QPair<QString, QString> first = splitNumber(candidate);
    QString start = first.second;
    const auto known = m_takenRuns.constFind(first.first);
    // A start inside a known run jumps to that run's last number and keeps the run's first as
    // start: with ("2", "40") known for "p", a candidate "p5" becomes "p40" and the recorded run
    // only grows.
    if (known != m_takenRuns.constEnd() && lessOrEqual(known->first, start)
        && lessOrEqual(start, known->second)) {
        start = known->first;
        candidate = first.first + known->second;
    }
    candidate = WizardNames::freeName(candidate, taken);
    const QPair<QString, QString> found = splitNumber(candidate);
    // Recorded only when the found name keeps the stem, so the next search under it starts from
    // this number.
    if (found.first == first.first)
        m_takenRuns.insert(first.first, {start, found.second});
    return candidate;
}

bool ImExportWizard::importRow(std::unique_ptr<doral::ModuleObject> row,
                               ImportOptions::Rule clash, QStringList *refused)
{
    const QString name = field(row.get(), "name");
    const bool nameClash = isTakenInKind(name);
    const QString uuid = field(row.get(), "uuid");
    // A row without a uuid field keeps none; an empty uuid never clashes.
    const bool carriesUuid = row->hasCmobj(QStringLiteral("uuid"));
    const bool uuidClash = carriesUuid && !uuid.isEmpty() && hasUuid(uuid);
    const int maxLength = ruleOf(kind()).maxLength;
    // Validity comes before the clash rule, so a bad name is refused even when the rule is
    // Discard.
    if (!isValidName(name, nameClash)) {
        refused->append(name);
        return false;
    }
    if ((nameClash || uuidClash) && clash == ImportOptions::Discard)
        return false;
    QString finalName = name;
    if (nameClash || uuidClash) {
        if (clash == ImportOptions::Rename) {
            // Renamed also when only the uuid clashed: the copy is another record.
            const auto taken = [this, maxLength](const QString &candidate) {
                return candidate.size() <= maxLength
                    && (isTakenInKind(candidate) || !isValidName(candidate, false));
            };
            finalName = freeNameAfter(name, taken);
            if (finalName.size() > maxLength) {
                refused->append(name);
                return false;
            }
        } else if (nameClash) {
            const int existing = findByName(name);
            // A taken name missing from the list comes from the system list.
            if (existing < 0) { // a predefined record: it stays
                refused->append(name);
                return false;
            }
            m_uuids.remove(field(m_list->cmobj(existing), "uuid"));
            m_list->remove(this, doral::mIndex(existing));
        }
    }
    doral::ModuleObject *record = row.get();
    record->set(this, QStringLiteral("name"), finalName);
    // "-" stands for the predefined user frame in references; an empty one is no
    // identity.
    if (carriesUuid && (uuidClash || uuid.isEmpty() || uuid == QLatin1String("-")))
        record->set(this, QStringLiteral("uuid"), doral::ModuleObject::generateId(record));
    // On failure row still owns the record and deletes it on return; the row counts as neither
    // imported nor refused.
    if (!m_list->insert(this, record, -1))
        return false;
    row.release();
    // Later rows of the same import now clash with this one.
    m_taken.insert(folded(finalName));
    m_allTaken.insert(folded(finalName));
    m_uuids.insert(field(record, "uuid"));
    return true;
}

} // namespace plova
