#pragma once

#include "importoptions.h"
#include "project/basewizard.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <functional>

#include <memory>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace doral {
class ModuleObject;
}

namespace plova {

class CheckTable;

// The step that exchanges the records of one kind
// ("plova.project.<kind>._list") with an XML file: export writes the ticked
// rows, each completed with the kind's template; import reads a file when it is
// chosen, and Next appends the ticked rows, resolving a clash with a record of
// the kind (name, letter case ignored, or uuid) by the operator's rule: rename
// to the next free name, replace, or discard.
//
// Imported names end up in program text, so each must pass the language's rules
// for its kind; rows that do not are skipped and named in one warning. After an
// import the kind is not built any more and the project is rebuilt and pushed.
//
// A large file is read and parsed off the GUI thread; the file's records, an import and an
// export's copy are made in slices on it (the step works meanwhile, see BaseWizard), and a
// large export is written off it. A small exchange is over before the call that starts it
// returns. The station closing meanwhile finishes the job: the file's records are listed, the
// import is made whole (the kind marked as not built, not rebuilt), the export written.
class PLOVA_EXPORT ImExportWizard : public BaseWizard
{
    Q_OBJECT
public:
    ImExportWizard(bool isImport, doral::ModuleObject *list, BaseGuidePage *owner, QWidget *parent);
    ~ImExportWizard() override;

    // Takes path as the chosen file (what Open does after its dialog).
    void choosePath(const QString &path);
    CheckTable *items() const { return m_items; }
    // Appends the ticked rows of the chosen file to the list by the clash rule chosen, all at
    // once; Next does this in slices, then marks the kind as not built and rebuilds and
    // pushes the project.
    void importRows();

    // Files from this size on are read off the GUI thread.
    static constexpr qint64 BackgroundFrom = 256 * 1024;
    // Fewer ticked rows than this are imported or exported in one go, however long it takes
    // on a busy machine: the step ends at once, as a person expects of a few records.
    static constexpr int SlicedFrom = 1000;

public slots:
    bool next() override;
    bool previous() override;
    void on_btnOpen_clicked();

private:
    struct FileRead;
    struct ImportRun;
    struct ExportRun;

    void buildForm();
    void fillTable(const doral::ModuleObject *records);
    // Reads the chosen file (any thread): its records and the texts of the complete ones.
    static FileRead readFile(const QString &path, const QStringList &fields);
    void warnUnreadable(const QString &path);
    void showFile(FileRead &read);
    void prepareImport();
    bool importSlice(int budgetMs);
    void reportImport();
    // True when the export is over and written; false when it failed or goes on in the
    // background.
    bool exportRows(const QString &path);
    bool copySlice(int budgetMs);
    void reportExport(const QString &path, bool written);
    // Moves one row of the file (taken out of the file's list) into the list; false when it
    // is refused or discarded.
    bool importRow(std::unique_ptr<doral::ModuleObject> row, ImportOptions::Rule clash,
                   QStringList *refused);
    QString freeNameAfter(const QString &name,
                          const std::function<bool(const QString &)> &taken);
    QString kind() const;
    QString workKind() const override { return kind(); }
    bool isValidName(const QString &name, bool ownClash) const;
    bool isTakenInKind(const QString &name) const;
    int findByName(const QString &name) const;
    bool hasUuid(const QString &uuid) const;

    bool m_isImport;
    doral::ModuleObject *m_list;
    std::unique_ptr<doral::ModuleObject> m_resultList;
    QLineEdit *m_edtPath = nullptr;
    ImportOptions *m_gpbOptions = nullptr;
    CheckTable *m_items = nullptr;
    QSet<QString> m_taken; // names of the kind's records, folded, during an import
    QSet<QString> m_allTaken; // every name the language's rules take, folded
    QSet<QString> m_uuids;    // of the kind's records, during an import
    // Per name stem, a run of numbers (first, last) all found taken in this import.
    QHash<QString, QPair<QString, QString>> m_takenRuns;
    std::unique_ptr<ImportRun> m_import;
    std::unique_ptr<ExportRun> m_export;
};

} // namespace plova
