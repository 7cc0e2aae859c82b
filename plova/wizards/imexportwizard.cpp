#include "imexportwizard.h"

#include "importoptions.h"

#include "checktable.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "language/namerules.h"
#include "project/baseguidepage.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/takenode.h>
#include <mestra/managerhelper.h>

#include <QDir>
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

#include <memory>
#include <vector>

namespace plova {

namespace {

// The longest name of each kind, as its edit steps allow it.
struct KindRule
{
    const char *kind;
    int maxLength;
};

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
    return name.toCaseFolded();
}

bool isKeyword(const QString &name)
{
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
    if (!m_isImport) {
        m_gpbOptions->hide();
        fillTable(m_list);
    }
    QMetaObject::connectSlotsByName(this);
}

ImExportWizard::~ImExportWizard() = default;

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
    return m_list->pmobj()->name();
}

void ImExportWizard::fillTable(const doral::ModuleObject *records)
{
    QStringList names;
    QStringList descriptions;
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
    if (!path.isEmpty())
        choosePath(path);
}

// A file is read when it is chosen; a record without every field of the kind's
// template is no record of this kind and is left out.
void ImExportWizard::choosePath(const QString &path)
{
    m_edtPath->setText(QDir::current().relativeFilePath(path));
    if (!m_isImport)
        return;
    m_resultList->clear(this, true, true);
    if (!doral::ModuleManager::readFromXmlFile(this, m_resultList.get(), path)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("warning"), tr("Cannot read file %1").arg(path));
        m_resultList->clear(this, true, true);
    }
    const QStringList fields = m_list->pmobj()->cmobj(QStringLiteral("default"))->cmobjNames();
    for (int i = m_resultList->size() - 1; i >= 0; --i) {
        const doral::ModuleObject *row = m_resultList->cmobj(i);
        for (const QString &name : fields) {
            if (!row->hasCmobj(name)) {
                m_resultList->remove(this, doral::mIndex(i));
                break;
            }
        }
    }
    fillTable(m_resultList.get());
}

bool ImExportWizard::next()
{
    const QString path = m_edtPath->text();
    if (m_isImport) {
        importRows();
        m_list->pmobj()->cmobj(QStringLiteral("built"))->set(this, false);
        if (KNHelper *helper = KNHelper::instance())
            helper->precompile(true);
    } else {
        if (path.isEmpty()) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("warning"), tr("Export path can not be empty!"));
            return false;
        }
        if (!exportRows(path))
            return false;
    }
    setNextStepUnlessLinked(QStringLiteral("idle"));
    return true;
}

bool ImExportWizard::previous()
{
    setPreviousStep(QStringLiteral("idle"));
    return true;
}

bool ImExportWizard::exportRows(const QString &path)
{
    const doral::ModuleObject *record = m_list->pmobj()->cmobj(QStringLiteral("default"));
    doral::ModuleObject out(QStringLiteral("temp_list"));
    out.set(this, QVariantList());
    for (int row : m_items->checkedRows()) {
        auto *item = new doral::ModuleObject(doral::ModuleObject::generateId(&out));
        item->copyFrom(this, record, true, false);
        item->copyFrom(this, m_list->cmobj(row), true, false);
        out.insert(this, item, -1);
    }
    const QString name = QFileInfo(path).baseName();
    if (!doral::ModuleManager::writeToXmlFile(path, &out, true)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("error"), tr("Export failed to %1!").arg(name));
        return false;
    }
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("info"), tr("Export success to %1!").arg(name));
    return true;
}

void ImExportWizard::importRows()
{
    const QList<int> rows = m_items->checkedRows();
    const ImportOptions::Rule rule = m_gpbOptions->rule();
    m_taken.clear();
    m_takenRuns.clear();
    for (const doral::ModuleObject *record : m_list->cmobjs())
        m_taken.insert(folded(field(record, "name")));
    for (const doral::ModuleObject *record :
        m_list->pmobj()->cmobj(QStringLiteral("system_list"))->cmobjs()) {
        m_taken.insert(folded(field(record, "name")));
    }
    KNHelper *helper = KNHelper::instance();
    m_allTaken = helper ? helper->takenNames() : QSet<QString>();
    // The ticked rows leave the file's list, last first so that no later row is renumbered,
    // and move into the kind's list without a copy (an import of thousands of records).
    std::vector<std::unique_ptr<doral::ModuleObject>> taken;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        doral::ModuleObject *node = m_resultList->cmobj(*row);
        taken.emplace_back(doral::takeNode(this, node) ? node : nullptr);
    }
    QStringList refused;
    int imported = 0;
    for (auto row = taken.rbegin(); row != taken.rend(); ++row) {
        if (*row && importRow(std::move(*row), rule, &refused))
            ++imported;
    }
    const QString refusedNames = refused.join(QStringLiteral(", "));
    if (rows.isEmpty())
        return;
    if (refused.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"), tr("Import success!"));
    } else if (refused.size() == rows.size()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
            tr("No record was imported, their names are not allowed: %1").arg(refusedNames));
    } else {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
            tr("%1 of %2 records imported.").arg(imported).arg(rows.size()));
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
    if (name.isEmpty() || name.size() > ruleOf(kind()).maxLength || !NameRules::isIdentifier(name))
        return false;
    return ownClash ? !isKeyword(name) : !m_allTaken.contains(folded(name));
}

int ImExportWizard::findByName(const QString &name) const
{
    for (int i = 0; i < m_list->size(); ++i) {
        if (field(m_list->cmobj(i), "name").compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ImExportWizard::hasUuid(const QString &uuid) const
{
    for (const doral::ModuleObject *record : m_list->cmobjs()) {
        if (field(record, "uuid") == uuid)
            return true;
    }
    return false;
}

namespace {

// Decimal texts without leading zeros, compared by value.
bool lessOrEqual(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

// "p12" -> ("p", "12").
QPair<QString, QString> splitNumber(const QString &name)
{
    int start = name.size();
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
    if (known != m_takenRuns.constEnd() && lessOrEqual(known->first, start)
        && lessOrEqual(start, known->second)) {
        start = known->first;
        candidate = first.first + known->second;
    }
    candidate = WizardNames::freeName(candidate, taken);
    const QPair<QString, QString> found = splitNumber(candidate);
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
    const bool carriesUuid = row->hasCmobj(QStringLiteral("uuid"));
    const bool uuidClash = carriesUuid && !uuid.isEmpty() && hasUuid(uuid);
    const int maxLength = ruleOf(kind()).maxLength;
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
            if (existing < 0) { // a predefined record: it stays
                refused->append(name);
                return false;
            }
            m_list->remove(this, doral::mIndex(existing));
        }
    }
    doral::ModuleObject *record = row.get();
    record->set(this, QStringLiteral("name"), finalName);
    // "-" stands for the predefined user frame in references; an empty one is no
    // identity.
    if (carriesUuid && (uuidClash || uuid.isEmpty() || uuid == QLatin1String("-")))
        record->set(this, QStringLiteral("uuid"), doral::ModuleObject::generateId(record));
    if (!m_list->insert(this, record, -1))
        return false;
    row.release();
    m_taken.insert(folded(finalName));
    m_allTaken.insert(folded(finalName));
    return true;
}

} // namespace plova
