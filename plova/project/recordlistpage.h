#pragma once

#include "baseguidepage.h"

#include <QPointer>

#include <QStringList>

class KNHelper;
class QLabel;
class QLayout;
class QTableWidget;

namespace doral {
class ModuleObject;
class StateObject;
}

namespace plova {

class RecordLoad;

// What one record list page declares: its kind, list widget, columns, texts and how a change
// reaches the controller. The texts are untranslated; they translate in the context of the
// page's class, where the page marks them with QT_TRANSLATE_NOOP.
struct RecordListSpec
{
    // How a commit or a removal is stored.
    enum Storing {
        // The language engine rebuilds the kind at once (writing the record file too) and the
        // workspace is pushed with a project reload; "built" is left to the build. A failed
        // build pushes nothing; a push that fails or cannot go (offline) marks the rebuilt
        // kinds stale again, so that the next push with precompile sends them.
        BuildAndPush,
        // The page writes the record file itself, 100 ms after the list last changed, and
        // marks the kind for the next build ("built" := false).
        SaveRecordFile,
    };
    // One engine build and the record kind it writes.
    struct Build
    {
        const char *kind;
        bool (KNHelper::*run)();
    };

    const char *kind;       // "io": node "plova.project.io", its record file
    const char *logWord;    // "io": the state log line's word
    const char *listName;   // object name of the table, "tblWgtIos"; null: the page builds
                            // a list widget of its own (setListWidget)
    const char *namePrefix; // new record's name: engine name for kind with this prefix
                            // ("" = the kind); null = the name is left empty
    Storing storing;
    QList<Build> builds;    // BuildAndPush: the engine builds to run, in order
    QStringList columns;    // header texts
    const char *newTitle;
    const char *editTitle;  // %1: the record's name
    const char *exportTitle;
    const char *importTitle;
    const char *noSelection;
    const char *removeQuestion; // %1: the record's name
    const char *addError;       // log words before the name of an out-of-step record
    const char *changeError;    // %1: the index
    const char *removeError;    // %1: the index
};

// The family of record list pages (IO signals, points, variables, user frames, tools, work
// objects; tasks in a tree): each shows the "_list" of its kind of "plova.project" in a
// table with one row per record, edits through "_edit" with its edit step, and keeps the
// record file of the current project. The cycle is written here once; a page declares its
// RecordListSpec, fills the cells of a row (cellTexts) and makes its edit step. A page with
// a list of another form (the task tree) builds it itself and takes over the row slots.
//
// Rows follow the list's signals: an added element appends a row, a removed one removes
// its row, a changed element refills its row. A change of the current project, and the
// controller's connection and disconnection, abandon any open operation ("idle") and, for the
// project change, reload the list from the record file. A large file loads in the background
// (RecordLoad): meanwhile the page says so, refuses its operations and saves nothing. A large
// list saves in the background (RecordSave): meanwhile the page says so under the table and
// refuses its operations. Any job on the kind's records or on the whole project (ProjectJobs)
// refuses them with its reason, and a save asked for meanwhile follows its end.
class PLOVA_EXPORT RecordListPage : public BaseGuidePage
{
    Q_OBJECT
public:
    RecordListPage(const RecordListSpec &listDef, const QString &label, QWidget *parentWidget,
                   QObject *parent);

    const RecordListSpec &listDef() const { return m_spec; }
    QTableWidget *table() const { return m_table; }
    doral::ModuleObject *listNode() const;
    doral::ModuleObject *editNode() const;
    // True while a background load fills the list.
    bool isLoadingRecords() const;

public slots:
    void init() override;
    void idle() override;
    void render() override;
    void loadFromRC() override;
    void saveToRC() override;
    void beforeDetach() override;
    // The bottom bar: off while a change is being stored, else as barAvailable() says.
    void updateAvailability() override;

    bool doImport() override;
    bool doExport() override;
    bool doAdd() override;
    bool doEdit() override;
    bool doRemove() override;
    bool doFinish() override;

    virtual void addRow(const QString &elementName);
    virtual void removeRow(const QString &elementName);
    virtual void changeRow(int index);

protected:
    // The texts of row cells for one record, one per column.
    virtual QStringList cellTexts(const doral::ModuleObject *record) const = 0;
    // The edit step for "_edit" (the page as owner, the step area as parent).
    virtual BaseWizard *createEditWizard() = 0;
    // The record exchange step (import or export of "_list"): an ImExportWizard.
    virtual BaseWizard *createExchangeWizard(bool import);

    // A text of the list definition in the page's language.
    QString text(const char *source) const;
    void reportError(const QString &message);
    // An error line of the list in the module log, the words separated by blanks.
    void logListError(const QStringList &words) const;
    // A row of texts above or below the list keeps the style's margin from the page's sides
    // (the list itself stands against them).
    void keepOffTheSides(QLayout *row) const;
    // The list widget of a page without a table, made in its constructor: the list's
    // handlers live as long as it.
    void setListWidget(QWidget *widget) { m_listWidget = widget; }
    // "_edit" becomes an exact copy of element row, with "id" row.
    void openRecord(int row);
    // Sets the title and shows the edit step; false when there is none.
    bool showRecordStep(const QString &title);
    // The element "_edit" is committed to: "_edit.id", or the end of the list for a new
    // record (written back to "_edit.id").
    int commitIndex();
    // Element id becomes a copy of "_edit" (appended when it is the end), then the change
    // is stored.
    void commitRecord(int id);
    // Stores a commit or a removal (see RecordListSpec::Storing). While the builds and the
    // push run, the bottom bar is disabled and a wait cursor shows.
    void storeChange();
    // The question before row is removed.
    virtual QString removeQuestion(int row) const;
    // Whether the robot's state allows the bar (default: the flags of autoUpdate).
    virtual bool barAvailable() const;
    QString busyReason() const override;
    void stepWorkEnded() override;
    // A page with more than texts in a row follows its rows here: row was appended (its
    // record may still be empty), or its cells were refilled from record.
    virtual void rowAdded(int row);
    virtual void rowChanged(int row, const doral::ModuleObject *record);
    // Fits the rows' heights to their contents after rows came or changed, and when the page
    // is shown or restyled: every row at once by default.
    virtual void fitRows();

private:
    void buildTable();
    void logState(doral::StateObject *left, doral::StateObject *entered);
    void onListActivated(doral::ModuleObject *item, int kind);
    void scheduleResize(bool nameColumn);
    void showLoading(bool on);
    void endLoad();
    int selectedRow() const;

    RecordListSpec m_spec;
    QTableWidget *m_table = nullptr;
    QWidget *m_listWidget = nullptr; // the table, or the page's own list widget
    bool m_resizeQueued = false;
    bool m_widenName = false;
    bool m_fitAfterWork = false;
    QPointer<doral::ModuleObject> m_list; // "_list", from init on
    bool m_idle = false;
    bool m_storing = false;
    bool m_saveWaiting = false; // a save was asked for while a job held the file
    QPointer<RecordLoad> m_load;
    QLabel *m_lblLoading = nullptr;
    QLabel *m_lblSaving = nullptr;
    bool m_rowHeaderShown = false;
    // A background load starts from a table emptied in one step (row by row, the header
    // would take the square of the rows): meanwhile the list's removals have no rows to take.
    bool m_emptying = false;
};

} // namespace plova
