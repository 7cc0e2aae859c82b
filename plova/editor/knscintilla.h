#pragma once

#include "editor/kn.h"
#include "frame/plovaglobal.h"

#include <QString>
#include <QVector>
#include <QWidget>

struct KNFunc;
class KNEmpression;
class KNSearchWidget;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;
class QsciLexer;
class Scintilla;

// The text editor page of the program editor: a tool bar, the text control, the statement
// builder panel beside it and the search bar floating over it. It holds one program module
// at a time, saves it by itself a while after the last change and whenever asked, shows the
// edit status on the save button and places the execution and advance pointer markers.
//
// Text that could not be written is never dropped: it stays marked unsaved (status
// NotSaved, or the mark is kept under Running and System and comes back as NotSaved when the
// editor is editable again) and the next Ctrl+S, change, status change or load tries again.
// A load that would drop such text asks first.
class PLOVA_EXPORT KNScintilla : public QWidget
{
    Q_OBJECT
public:
    explicit KNScintilla(QWidget *parent = nullptr);
    ~KNScintilla() override;

    // Loads a module; the status the editor reaches, or Uneditable when the file cannot be
    // read. False (and nothing changes) when unsaved text of the open module could not be
    // written and the operator kept it.
    bool loadFile(const QString &path, KN::EditStatus status);
    KN::EditStatus editStatus() const { return m_status; }
    // True while the text holds changes that are not in the file.
    bool isModifiedSinceSave() const { return m_unsaved; }
    QString filePath() const { return m_filePath; }
    QString baseName() const { return m_baseName; }

    int cursorLine() const;
    // A line of the text control, with its line end.
    QString lineText(int line) const;
    // The cursor to the end of a line's text, before its line end.
    void moveCursorToLineEnd(int line);
    KNEmpression *empression() const { return m_empression; }
    Scintilla *textControl() const { return m_sci; }
    KNSearchWidget *searchBar() const { return m_searchBar; }

    // 0 program module, 1 JSON, anything else Python: lexer, keywords and settings.
    void setFileMode(int mode);
    int fileMode() const { return m_mode; }
    void applyKeywords();
    void applyEditorSettings();

    void showInfo(const QString &text, int ms);
    // Theme fonts, colours, icons and styles.
    void render();

    // The routine around the cursor, judged on the text as it stands; empty when none.
    QString currentFunction() const;
    // Rewrites the header of the routine around the cursor (and its end word when the kind
    // changes); the body stays as it is.
    void replaceFunctionHeader(const KNFunc &func);
    // Whether the last insertEmpression or insertStatement put text into the module.
    bool lastInsertPlaced() const { return m_placed; }

    // The quiet time after the last change before the module is written (5000 ms).
    int saveDelay() const;
    void setSaveDelay(int ms);

public slots:
    void saveNow();
    void saveLater();
    void changeEditStatus(KN::EditStatus status);
    // Places a built statement by the rules of the module's structure: declarations in the
    // declaration area, routines between routines, instructions inside a routine.
    void insertEmpression(QString empression, bool is_replace, KN::EmpressionType type);
    // Puts a statement below the line line_num (-1: the cursor's line), or replaces that line
    // when is_replace or when the line is blank and the statement is a whole line; writes the
    // module. True when the cursor was placed for the caller.
    bool insertStatement(QString statement, int line_num = -1, bool is_replace = false);
    void removeLine(int line_num);
    void setPPLine(int pp_line);
    void setAPLine(int ap_line);
    void comment();
    void delLine();

signals:
    void saved();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    void connectUi();
    static void releaseLexer(QsciLexer *lexer);
    void setStatusIcon(KN::EditStatus status);
    void setSaveIcon(const QString &name, bool enabled);
    void nextRunningFrame();
    void toggleEmpression();
    void showSearchBar();
    void placeSearchBar();
    void toggleEditGroup();
    void refreshFoldIcon();
    void search(const QString &expr, bool forward);
    void replace(const QString &oldExpr, const QString &newExpr, bool all);
    void analyseLine(int line);
    bool write();
    // saveNow; quitting (a quit by signal, before the detach): a failure is logged, not
    // shown, and no analysis starts.
    void save(bool quitting);
    // A routine of the text: header and end line (the last line while it has no end).
    struct Span {
        QString name;
        int s = 0;
        int e = 0;
    };
    QVector<Span> routineSpans() const;
    bool placeStatement(const QString &statement, int target, bool is_replace, bool above);
    void replaceRange(long from, long to, const QString &text);
    int lineIndentColumns(int line) const;

    // Form.
    QGridLayout *m_grid = nullptr;
    QPushButton *m_btnSave = nullptr;
    QLabel *m_lblInfo = nullptr;
    QPushButton *m_btnFold = nullptr;
    QWidget *m_wgtEdit = nullptr;
    QPushButton *m_btnUndo = nullptr;
    QPushButton *m_btnRedo = nullptr;
    QPushButton *m_btnCut = nullptr;
    QPushButton *m_btnCopy = nullptr;
    QPushButton *m_btnPaste = nullptr;
    QPushButton *m_btnUp = nullptr;
    QPushButton *m_btnDown = nullptr;
    QPushButton *m_btnComment = nullptr;
    QPushButton *m_btnDel = nullptr;
    QPushButton *m_btnSearch = nullptr;
    QPushButton *m_btnEmpression = nullptr;
    Scintilla *m_sci = nullptr;
    KNEmpression *m_empression = nullptr;

    int m_mode = 0;
    QsciLexer *m_lexer = nullptr;
    QString m_filePath;
    QString m_baseName;
    bool m_loading = false;
    QTimer *m_saveTimer = nullptr;
    KN::EditStatus m_status = KN::Uneditable;
    int m_lastLine = -1;
    KNSearchWidget *m_searchBar = nullptr;
    int m_runningFrame = 0;
    QTimer *m_runningTimer = nullptr;
    QTimer *m_infoTimer = nullptr;
    bool m_unsaved = false; // the text differs from the file
    bool m_placed = false; // the last insertion changed the text
    int m_placedLine = -1; // the first line the last insertion wrote
    bool m_searched = false; // a search has run, so QScintilla's replace has a match
};
