/*
 * Edits one module file at a time in a Scintilla text control, with a toolbar of edit buttons, a
 * save status icon, a floating search bar and a statement builder panel beside the text. Loading
 * reads the file and sets a status; each later edit marks the text unsaved and restarts a
 * single-shot timer. When the timer fires, the whole text is written back with CR LF line ends,
 * and in mode 0 the helper is asked to analyse the file. m_status and m_unsaved together decide
 * which icon the save button shows and whether it is enabled, and Running animates that icon frame
 * by frame. Statements from the builder are placed by scanning the current text for routine spans,
 * picking a target line by statement kind, inserting with matching indentation and saving at once.
 * setFileMode creates the lexer that applyKeywords, applyEditorSettings and render style.
 */
#include "knscintilla.h"

#include "editor/knempression.h"
#include "editor/knsearchwidget.h"
#include "editor/scintilla.h"
#include "language/kngrammar.h"
#include "language/knanalyser.h"
#include "language/knfunc.h"
#include "language/knhelper.h"
#include "language/knvar.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/qflog.h>
#include <core/modulemanager.h>
#include <core/regularfile.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/textutils.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <Qsci/qsciapis.h>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerpython.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

using mestra::ThemeManager;

namespace {

// Theme group used to look up the toolbar icons, the marker pictures and the render paths of the
// style sheets.
const QString Group = QStringLiteral("project");
// Milliseconds of quiet after the last edit before the timer writes the file; each edit restarts
// the count, and setSaveDelay changes it.
constexpr int DefaultSaveDelay = 5000;
// The running icon advances every 100 ms through frames 0 to 7, so one full turn takes 800 ms.
constexpr int RunningStep = 100;
constexpr int RunningFrames = 8;
// Milliseconds that load and save notes stay in the info label before its timer hides it.
constexpr int InfoTime = 2000;
// Marker numbers for the execution line and the advance line; applyEditorSettings builds the mask
// (1 << 0) | (1 << 1) = 3 from them for the symbol margin.
constexpr int ExecutionMarker = 0;
constexpr int AdvanceMarker = 1;
// The controller counts lines from 1 in the build copy, which has a header line in front.
constexpr int ControllerLineOffset = 2;

// Styles of the C++ lexer, which colours program modules.
enum CppStyle {
    Comment = 1,
    CommentLine = 2,
    CommentDoc = 3,
    Keyword = 5,
    String = 6,
    Character = 7,
    PreProcessor = 9,
    // Style of the second keyword list, which applyKeywords fills with the grammar's type
    // keywords; it is drawn purple and bold.
    KeywordSet2 = 16,
    // The default style; applyEditorSettings sets the base font size through it.
    DefaultStyle = 32 // STYLE_DEFAULT
};

// Writes an info-level log line with the path in double quotes after the text.
void logInfo(const QString &what, const QString &path)
{
    doral::QLog(doral::logColour(QLatin1Char('I')), doral::logPrefix(QLatin1Char('I')))
        << what << QStringLiteral("\"%1\"").arg(path);
}

// Maps a status to an icon name: Running starts at frame 0, NotSaved and Saving share one icon,
// and Uneditable or any value the switch does not list falls through to "uneditable".
QString statusIcon(KN::EditStatus status)
{
    switch (status) {
    case KN::Running:
        return QStringLiteral("running_0");
    case KN::System:
        return QStringLiteral("system");
    case KN::NotSaved:
    case KN::Saving:
        return QStringLiteral("not_saved");
    case KN::Saved:
        return QStringLiteral("saved");
    case KN::Uneditable:
        break;
    }
    return QStringLiteral("uneditable");
}

// Program modules are read with CR LF as LF, in UTF-8 or GB18030.
bool readModule(const QString &path, QString *text)
{
    // An empty path or a directory counts as a failed read, and loadFile then leaves the editor
    // read-only.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!doral::openRegularFile(&file))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error makes the whole read fail, even if some bytes arrived.
    if (file.error() != QFileDevice::NoError)
        return false;
    *text = doral::ModuleManager::convertToUtf8(bytes);
    // The conversion runs first; after it each CR LF pair becomes LF, while a lone CR is kept.
    text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

// With an empty icon name the button gets no theme icon here; the fold button receives its icon
// from refreshFoldIcon instead.
QPushButton *toolButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    if (!icon.isEmpty())
        mestra::setThemeIcon(button, Group, icon);
    return button;
}

} // namespace

KNScintilla::KNScintilla(QWidget *parent)
    : QWidget(parent)
{
    // Registers both enums by name so they can travel through queued signals and variants.
    qRegisterMetaType<KN::EditStatus>("KN::EditStatus");
    qRegisterMetaType<KN::EmpressionType>("KN::EmpressionType");
    setAttribute(Qt::WA_StyledBackground);
    // Must run before the timers and the search bar are made, because the search bar is created as
    // a child of m_sci, which setupUi builds.
    setupUi();

    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(DefaultSaveDelay);
    m_runningTimer = new QTimer(this);
    m_runningTimer->setInterval(RunningStep);
    m_infoTimer = new QTimer(this);
    m_infoTimer->setSingleShot(true);
    // Being a child of the text control, the bar floats over the text, and placeSearchBar
    // positions it in the text control's coordinates.
    m_searchBar = new KNSearchWidget(m_sci);

    // Connections go last, once every widget, timer and the search bar exist.
    connectUi();
    // The icon is set explicitly because changeEditStatus only refreshes it when the status
    // changes; with no file loaded, the page starts read-only with the builder button disabled.
    setStatusIcon(KN::Uneditable);
    changeEditStatus(KN::Uneditable);
    m_lblInfo->hide();
    m_wgtEdit->hide();
    // The edit group starts hidden, so the fold button shows the "fold" icon.
    refreshFoldIcon();
}

KNScintilla::~KNScintilla()
{
    // Goes through releaseLexer so that any completion list still being prepared is cancelled
    // before the lexer is deleted.
    releaseLexer(m_lexer);
}

// QScintilla prepares a completion list on a thread of its own, which must have ended before
// its lexer goes.
void KNScintilla::releaseLexer(QsciLexer *lexer)
{
    // Nothing to release before setFileMode has made the first lexer.
    if (!lexer)
        return;
    // The QsciAPIs objects are children of the lexer, created in applyKeywords.
    for (QsciAPIs *apis : lexer->findChildren<QsciAPIs *>())
        apis->cancelPreparation();
    delete lexer;
}

// Builds a grid: row 0 holds the toolbar across both columns, and row 1 holds the text control in
// column 0 and the builder in column 1.
void KNScintilla::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KNScintilla"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));

    auto *bar = new QHBoxLayout();
    bar->setObjectName(QStringLiteral("horizontalLayout_3"));
    bar->setContentsMargins(0, 0, 0, 0);
    m_btnSave = toolButton(QStringLiteral("btnSave"), QStringLiteral("saved"), this);
    m_lblInfo = new QLabel(tr("Saved"), this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // The notes name the module's file.
    m_lblInfo->setTextFormat(Qt::PlainText);
    m_btnFold = toolButton(QStringLiteral("btnFold"), QString(), this);
    m_wgtEdit = new QWidget(this);
    m_wgtEdit->setObjectName(QStringLiteral("wgtEdit"));
    auto *edit = new QHBoxLayout(m_wgtEdit);
    edit->setObjectName(QStringLiteral("horizontalLayout"));
    edit->setContentsMargins(0, 0, 0, 0);
    m_btnUndo = toolButton(QStringLiteral("btnUndo"), QStringLiteral("undo"), m_wgtEdit);
    m_btnRedo = toolButton(QStringLiteral("btnRedo"), QStringLiteral("redo"), m_wgtEdit);
    m_btnCut = toolButton(QStringLiteral("btnCut"), QStringLiteral("cut"), m_wgtEdit);
    m_btnCopy = toolButton(QStringLiteral("btnCopy"), QStringLiteral("copy"), m_wgtEdit);
    m_btnPaste = toolButton(QStringLiteral("btnPaste"), QStringLiteral("paste"), m_wgtEdit);
    m_btnUp = toolButton(QStringLiteral("btnUp"), QStringLiteral("move_up"), m_wgtEdit);
    m_btnDown = toolButton(QStringLiteral("btnDown"), QStringLiteral("move_down"), m_wgtEdit);
    m_btnComment = toolButton(QStringLiteral("btnComment"), QStringLiteral("comment"), m_wgtEdit);
    m_btnDel = toolButton(QStringLiteral("btnDel"), QStringLiteral("del_line"), m_wgtEdit);
    m_btnSearch = toolButton(QStringLiteral("btnSearch"), QStringLiteral("search"), m_wgtEdit);
    // These buttons sit in the foldable edit group, in this order; save, fold and the builder
    // toggle stay outside it.
    for (QPushButton *button : {m_btnUndo, m_btnRedo, m_btnCut, m_btnCopy, m_btnPaste, m_btnUp,
                                m_btnDown, m_btnComment, m_btnDel, m_btnSearch}) {
        edit->addWidget(button);
    }
    m_btnEmpression = toolButton(QStringLiteral("btnEmpression"), QStringLiteral("empression"),
                                 this);
    bar->addWidget(m_btnSave);
    bar->addWidget(m_lblInfo);
    bar->addStretch();
    bar->addWidget(m_btnFold);
    bar->addWidget(m_wgtEdit);
    bar->addWidget(m_btnEmpression);
    // The toolbar spans both grid columns so it also stretches over the builder column.
    m_grid->addLayout(bar, 0, 0, 1, 2);

    m_sci = new Scintilla(this);
    m_sci->setObjectName(QStringLiteral("wgtScintilla"));
    m_sci->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets eventFilter see the text control's resizes and move the search bar with them.
    m_sci->installEventFilter(this);
    m_empression = new KNEmpression(this);
    m_empression->setObjectName(QStringLiteral("wgtEmpression"));
    // The builder stays hidden until toggleEmpression shows it.
    m_empression->hide();
    m_grid->addWidget(m_sci, 1, 0);
    m_grid->addWidget(m_empression, 1, 1);

    // Chains keyboard focus from save through undo, redo, cut, copy, paste, up, down and comment;
    // delete and search are not chained here.
    setTabOrder(m_btnSave, m_btnUndo);
    QWidget *previous = m_btnUndo;
    for (QWidget *next : {m_btnRedo, m_btnCut, m_btnCopy, m_btnPaste, m_btnUp, m_btnDown,
                          m_btnComment}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // The shortcuts belong to the page rather than to the buttons, so that they also work
    // while the edit group is folded away. The key with Down moves lines up and the key with
    // Up moves them down: operators know the keys this way round.
    const QList<QPair<QString, QPushButton *>> keys = {
        {tr("Ctrl+S"), m_btnSave},          {tr("Alt+F"), m_btnFold},
        {tr("Ctrl+Shift+Down"), m_btnUp},   {tr("Ctrl+Shift+Up"), m_btnDown},
        {tr("Ctrl+Shift+/"), m_btnComment}, {tr("Ctrl+F"), m_btnSearch},
        {tr("Alt+E"), m_btnEmpression}};
    for (const auto &key : keys) {
        const QKeySequence sequence(key.first);
        // A key the text control binds (Ctrl+Shift+/ extends the selection by a word part)
        // would never reach the page.
        if (QsciCommand *command = m_sci->standardCommands()->boundTo(sequence[0])) {
            // Clears just the slot (main or alternate) that holds this key, so the standard
            // command keeps its other binding.
            if (command->key() == sequence[0])
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
        // The shortcut belongs to the page, and WidgetWithChildrenShortcut makes it fire while
        // focus is anywhere in the page, the text control included.
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QPushButton *button = key.second;
        // A disabled button ignores its shortcut, so for example Ctrl+S does nothing while the
        // save button is disabled.
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

void KNScintilla::connectUi()
{
    connect(m_btnEmpression, &QPushButton::clicked, this, &KNScintilla::toggleEmpression);
    connect(m_empression, &KNEmpression::empressionBuilded, this, &KNScintilla::insertEmpression);
    // The lambda calls insertStatement with only the statement and the line.
    connect(m_empression, &KNEmpression::statementAdded, this,
            [this](const QString &statement, int line) { insertStatement(statement, line); });
    // Every caret move goes to analyseLine, which only acts when the line number has changed.
    connect(m_sci, &QsciScintilla::cursorPositionChanged, this,
            [this](int line, int) { analyseLine(line); });
    // Each text change goes to saveLater, which ignores changes made while m_loading is set.
    connect(m_sci, &QsciScintilla::textChanged, this, &KNScintilla::saveLater);
    connect(m_saveTimer, &QTimer::timeout, this, &KNScintilla::saveNow);
    connect(m_btnSave, &QPushButton::clicked, this, &KNScintilla::saveNow);
    connect(m_btnUndo, &QPushButton::clicked, m_sci, &QsciScintilla::undo);
    connect(m_btnRedo, &QPushButton::clicked, m_sci, &QsciScintilla::redo);
    connect(m_btnCut, &QPushButton::clicked, m_sci, &QsciScintilla::cut);
    connect(m_btnCopy, &QPushButton::clicked, m_sci, &QsciScintilla::copy);
    connect(m_btnPaste, &QPushButton::clicked, m_sci, &QsciScintilla::paste);
    // Moves the lines of the selection, or the caret line, with the text control's own command.
    connect(m_btnUp, &QPushButton::clicked, this,
            [this] { m_sci->SendScintilla(QsciScintilla::SCI_MOVESELECTEDLINESUP); });
    connect(m_btnDown, &QPushButton::clicked, this,
            [this] { m_sci->SendScintilla(QsciScintilla::SCI_MOVESELECTEDLINESDOWN); });
    connect(m_btnComment, &QPushButton::clicked, this, &KNScintilla::comment);
    connect(m_btnDel, &QPushButton::clicked, this, &KNScintilla::delLine);
    connect(m_btnSearch, &QPushButton::clicked, this, &KNScintilla::showSearchBar);
    // qOverload picks the two-argument search signal and the three-argument replace signal.
    connect(m_searchBar, qOverload<QString, bool>(&KNSearchWidget::searchTriggered), this,
            &KNScintilla::search);
    connect(m_searchBar, qOverload<QString, QString, bool>(&KNSearchWidget::replaceTriggered),
            this, &KNScintilla::replace);
    connect(m_btnFold, &QPushButton::clicked, this, &KNScintilla::toggleEditGroup);
    connect(m_runningTimer, &QTimer::timeout, this, &KNScintilla::nextRunningFrame);
    // The info label hides itself when its single-shot timer ends.
    connect(m_infoTimer, &QTimer::timeout, m_lblInfo, &QWidget::hide);
    // A quit by signal asks nobody to save first (the window's exit question does): the text
    // not yet written would be lost without a word.
    connect(doral::resource()->getWatcher(this, QStringLiteral("doral"),
                                          QStringLiteral("quit_signal")),
            &doral::ResourceWatcher::valueChanged, this, [this] { save(true); });
}

// Returns false only when pending changes could not be saved and the user keeps them; an
// unreadable file still returns true and leaves an empty, read-only editor.
bool KNScintilla::loadFile(const QString &path, KN::EditStatus status)
{
    logInfo(QStringLiteral("load:"), path);
    // Pending text goes to the module it belongs to, before anything of the new one.
    // An editor emptied by hand is not written over the module on the way out.
    if (m_unsaved && !m_sci->text().isEmpty()) {
        // If the write fails, saveNow leaves m_unsaved set, which leads to the discard question.
        saveNow();
        if (m_unsaved) {
            // Cancel is the default answer, so the pending text is kept unless the user confirms.
            const auto answer = mestra::ManagerHelper::showMsg(
                QStringLiteral("q"),
                tr("Cannot save %1. Discard the changes?").arg(QFileInfo(m_filePath).fileName()),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer != QMessageBox::Ok)
                return false;
        }
    }

    // m_loading makes saveLater and analyseLine ignore the clear and setText below, so a load is
    // never treated as an edit.
    m_loading = true;
    m_unsaved = false;
    // A countdown left over from the previous module must not fire once m_filePath names the new
    // one.
    m_saveTimer->stop();
    m_baseName = QFileInfo(path).baseName();
    m_sci->clear();
    // Width tracking, enabled in applyEditorSettings, only ever widens the scroll range, so it is
    // shrunk here for the new text.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
    m_filePath = path;

    QString text;
    if (readModule(path, &text)) {
        // setText also forgets the undo history, so undo never brings back the module before.
        m_sci->setText(text);
        // m_unsaved is already false, so changeEditStatus applies the caller's status without
        // saving anything.
        changeEditStatus(status);
        showInfo(tr("Loaded from %1").arg(m_baseName), InfoTime);
    } else {
        // On failure the status is forced to Uneditable directly; the icon changes only if it was
        // not already showing that state.
        if (m_status != KN::Uneditable)
            setStatusIcon(KN::Uneditable);
        m_sci->setReadOnly(true);
        m_btnEmpression->setEnabled(false);
        m_empression->hide();
        m_status = KN::Uneditable;
        showInfo(tr("Cleared"), InfoTime);
    }
    // Fires cursorPositionChanged while m_loading is still set, so analyseLine ignores it.
    m_sci->setCursorPosition(0, 0);
    m_loading = false;
    // The builder gets the base name even when the read failed.
    m_empression->setModule(m_baseName);
    return true;
}

// Line ends are first collapsed to LF so that an existing CR LF does not become CR CR LF, then
// every LF becomes CR LF: "a\r\nb\n" turns into "a\nb\n" and then "a\r\nb\r\n". The file is always
// written as UTF-8, even when it was read as GB18030.
bool KNScintilla::write()
{
    QString text = m_sci->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray bytes = text.toUtf8();
    // Replaced whole, keeping its mode; a link put at the module's name is replaced, never
    // written through.
    return !m_filePath.isEmpty() && doral::replaceFile(m_filePath, [&bytes](QFileDevice *file) {
        // A short write counts as failure.
        return file->write(bytes) == bytes.size();
    });
}

void KNScintilla::saveNow()
{
    save(false);
}

void KNScintilla::save(bool quitting)
{
    // Without pending edits nothing is written, so repeated saves and the quit signal never
    // rewrite an unchanged file.
    if (!m_unsaved)
        return;
    logInfo(QStringLiteral("save file:"), m_filePath);
    // Under Running and System a retry writes without touching the status.
    const bool editing = m_status == KN::NotSaved || m_status == KN::Saving;
    if (editing) {
        // Saving disables the button so a second click cannot start another save while this one
        // runs.
        m_status = KN::Saving;
        m_btnSave->setEnabled(false);
    }
    // A manual save replaces the pending timed one.
    m_saveTimer->stop();
    if (!write()) {
        const QString error = mestra::errorStr(mestra::ErrorCannotWrite, m_filePath);
        // The station is going: a pop-up would show to nobody.
        if (quitting) {
            doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                         QString(), KNAnalyser::logFile())
                << error;
        } else {
            mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), error);
        }
        // m_unsaved stays set, so the next save, loadFile or changeEditStatus tries the write
        // again.
        if (editing) {
            m_status = KN::NotSaved;
            setSaveIcon(QStringLiteral("not_saved"), true);
        }
        return;
    }
    m_unsaved = false;
    if (editing) {
        m_status = KN::Saved;
        // setSaveIcon does not stop the animation, and a later running frame would otherwise cover
        // the saved icon.
        m_runningTimer->stop();
        setSaveIcon(QStringLiteral("saved"), true);
    }
    showInfo(tr("Saved to %1").arg(m_baseName), InfoTime);
    // An analysis started now would still run while the modules detach.
    if (m_mode == 0 && !quitting) {
        if (KNHelper *helper = KNHelper::instance())
            emit helper->startToAnalyseKNFile(this, m_filePath);
    }
    // Emitted only after a successful write.
    emit saved();
}

void KNScintilla::saveLater()
{
    // Changes made by loadFile are not edits.
    if (m_loading)
        return;
    m_unsaved = true;
    // Every edit sets NotSaved and restarts the countdown, so the write happens once the typing
    // pauses for the save delay.
    m_status = KN::NotSaved;
    m_runningTimer->stop();
    setSaveIcon(QStringLiteral("not_saved"), true);
    m_saveTimer->start();
    // Both markers point at lines of the text the controller ran, and an edit may have shifted
    // them.
    m_sci->markerDeleteAll(ExecutionMarker);
    m_sci->markerDeleteAll(AdvanceMarker);
}

void KNScintilla::changeEditStatus(KN::EditStatus status)
{
    // Pending text is written to the current file before the status changes.
    if (m_unsaved)
        saveNow();
    // Only Saved makes the text editable: Running, System, Uneditable and even NotSaved passed
    // directly all leave it read-only. For example, Saved requested after a failed write yields
    // NotSaved, editable.
    const bool editable = status == KN::Saved;
    // Text that is still not in the file stays marked: back in the editable state it is
    // NotSaved again.
    const KN::EditStatus next = editable && m_unsaved ? KN::NotSaved : status;
    // The icon refreshes only when the status really changes, so a repeated Running does not
    // restart the animation at frame 0.
    if (next != m_status)
        setStatusIcon(next);
    m_sci->setReadOnly(!editable);
    // The builder is offered only for editable text in mode 0.
    m_btnEmpression->setEnabled(editable && m_mode == 0);
    if (!editable)
        m_empression->hide();
    m_status = next;
}

int KNScintilla::saveDelay() const
{
    return m_saveTimer->interval();
}

void KNScintilla::setSaveDelay(int ms)
{
    m_saveTimer->setInterval(ms);
}

void KNScintilla::setStatusIcon(KN::EditStatus status)
{
    m_runningTimer->stop();
    // The save button is enabled only for NotSaved and Saved.
    const bool enabled = status == KN::NotSaved || status == KN::Saved;
    setSaveIcon(statusIcon(status), enabled);
    if (status == KN::Running) {
        m_runningFrame = 0;
        // Running shows frame 0 at once, and the timer then advances it every RunningStep
        // milliseconds.
        nextRunningFrame();
        m_runningTimer->start();
    }
}

void KNScintilla::setSaveIcon(const QString &name, bool enabled)
{
    mestra::setThemeIcon(m_btnSave, Group, name);
    m_btnSave->setEnabled(enabled);
}

void KNScintilla::nextRunningFrame()
{
    mestra::setThemeIcon(m_btnSave, Group, QStringLiteral("running_%1").arg(m_runningFrame));
    // Wraps around: after running_7 is shown, the next frame is running_0.
    m_runningFrame = (m_runningFrame + 1) % RunningFrames;
}

int KNScintilla::cursorLine() const
{
    int line = 0, index = 0;
    m_sci->getCursorPosition(&line, &index);
    return line;
}

QString KNScintilla::lineText(int line) const
{
    return m_sci->text(line);
}

void KNScintilla::moveCursorToLineEnd(int line)
{
    m_sci->setCursorToLineEnd(line);
}

void KNScintilla::removeLine(int line_num)
{
    m_sci->removeLines(line_num, line_num);
}

void KNScintilla::setPPLine(int pp_line)
{
    m_sci->markerDeleteAll(ExecutionMarker);
    const int line = pp_line - ControllerLineOffset;
    if (line < 0)
        return;
    m_sci->markerAdd(line, ExecutionMarker);
    // The marker is always set, but the view follows it only while the model's state string is
    // "program_running".
    if (doral::m(QStringLiteral("mestra.r.state"))->getString()
        == QLatin1String("program_running")) {
        m_sci->ensureLineVisible(line);
    }
}

void KNScintilla::setAPLine(int ap_line)
{
    m_sci->markerDeleteAll(AdvanceMarker);
    const int line = ap_line - ControllerLineOffset;
    if (line < 0)
        return;
    // Unlike the execution marker, the advance marker always moves the caret to its line and
    // scrolls there.
    m_sci->markerAdd(line, AdvanceMarker);
    m_sci->setCursorPosition(line, 0);
    m_sci->ensureLineVisible(line);
}

// Toggles "//" at column 0 of every line of the range: removed when all lines have it, else
// put in front of each (doubled where a line had it).
void KNScintilla::comment()
{
    if (m_sci->isReadOnly())
        return;
    int first = 0, last = 0;
    m_sci->commandLines(&first, &last);
    const bool selected = m_sci->hasSelectedText();
    // Selects the full text of the lines from first to last, so the toggle acts on whole lines
    // even if the selection started mid-line.
    m_sci->selectLineTexts(first, last);
    QStringList lines = m_sci->selectedText().split(QLatin1Char('\n'));
    const QString mark = QStringLiteral("//");
    // all_of sees at least one element, because split always returns at least one string.
    const bool commented = std::all_of(lines.cbegin(), lines.cend(),
                                       [&mark](const QString &l) { return l.startsWith(mark); });
    for (QString &line : lines)
        line = commented ? line.mid(mark.size()) : mark + line;
    m_sci->replaceSelectedText(lines.join(QLatin1Char('\n')));
    // The selection over those lines is restored only if there was one before.
    if (selected)
        m_sci->selectLineTexts(first, last);
}

void KNScintilla::delLine()
{
    if (m_sci->isReadOnly())
        return;
    int first = 0, last = 0;
    m_sci->commandLines(&first, &last);
    m_sci->removeLines(first, last);
}

void KNScintilla::analyseLine(int line)
{
    // m_lastLine is also set by toggleEmpression and placeStatement, so the line a statement was
    // just written to is not analysed again when the caret lands on it.
    if (line == m_lastLine || m_loading)
        return;
    m_lastLine = line;
    m_empression->analyseStatement(m_sci->text(line));
}

void KNScintilla::toggleEmpression()
{
    // Toggles visibility; the builder's column appears or disappears next to the text.
    m_empression->setVisible(m_empression->isHidden());
    // While hidden the builder let the cursor's lines pass: it opens on the line under the
    // cursor, not on the last one it was shown.
    if (m_empression->isVisible() && !m_loading) {
        int line = 0, index = 0;
        m_sci->getCursorPosition(&line, &index);
        m_lastLine = line;
        m_empression->analyseStatement(m_sci->text(line));
    }
    // Showing or hiding the builder changes the text control's width.
    placeSearchBar();
}

void KNScintilla::showSearchBar()
{
    m_searchBar->show();
    m_searchBar->raise();
    placeSearchBar();
}

// The top right corner of the text area, left of the vertical scroll bar, in the text
// control's own coordinates (the bar is its child).
void KNScintilla::placeSearchBar()
{
    const QScrollBar *scrollBar = m_sci->verticalScrollBar();
    const int scrollWidth = scrollBar && scrollBar->isVisible() ? scrollBar->width() : 0;
    // Example: a text control 800 wide, a bar 300 wide and a visible scroll bar 15 wide put the
    // bar at x 485; a text control narrower than the bar puts it at 0.
    m_searchBar->move(qMax(0, m_sci->width() - m_searchBar->width() - scrollWidth), 0);
}

void KNScintilla::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSearchBar();
}

bool KNScintilla::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches resizes and passes every event on unchanged.
    if (watched == m_sci && event->type() == QEvent::Resize)
        placeSearchBar();
    return QWidget::eventFilter(watched, event);
}

void KNScintilla::toggleEditGroup()
{
    m_wgtEdit->setVisible(m_wgtEdit->isHidden());
    refreshFoldIcon();
}

void KNScintilla::refreshFoldIcon()
{
    // The icon comes from the "body" group and shows "fold" while the edit group is hidden.
    mestra::setThemeIcon(m_btnFold, QStringLiteral("body"),
                         m_wgtEdit->isHidden() ? QStringLiteral("fold") : QStringLiteral("unfold"));
}

// Forward: from the cursor on, wrapping. Backward: the last match before the selection (the
// cursor when nothing is selected), else the last one in the document.
void KNScintilla::search(const QString &expr, bool forward)
{
    // Lets replace reuse the selection this search found.
    m_searched = true;
    if (forward) {
        // Regular expression, case-insensitive, not whole-word, wrapping, forward from the caret,
        // and the match is shown.
        m_sci->findFirst(expr, true, false, false, true, true, -1, -1, true);
        return;
    }
    const long before = m_sci->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    // Selects the text from 0 to the start of the current selection, so the backward search below
    // finds the last match before it.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSEL, 0L, before);
    // At position 0 there is nothing before the selection, so the search goes straight to the
    // whole document.
    if (before > 0 && m_sci->findFirstInSelection(expr, true, false, false, false, true))
        return;
    m_sci->selectAll();
    if (m_sci->findFirstInSelection(expr, true, false, false, false, true))
        return;
    // With no match anywhere, the selection collapses to the caret where the searches left it.
    m_sci->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                         m_sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
}

// One replacement takes the next match of the regular expression; replace-all takes every
// occurrence of the plain text, in any letter case.
void KNScintilla::replace(const QString &oldExpr, const QString &newExpr, bool all)
{
    if (m_sci->isReadOnly())
        return;
    if (all) {
        const QString text = m_sci->text();
        QString replaced = text;
        // QString::replace with CaseInsensitive treats oldExpr as plain text, not as a pattern.
        replaced.replace(oldExpr, newExpr, Qt::CaseInsensitive);
        // With no occurrence the text is left alone, so no change signal fires and no save is
        // scheduled.
        if (replaced == text)
            return;
        // The caret returns to its old byte offset, clamped to the new length: a caret at 120 in a
        // text that shrinks to 100 bytes ends at 100.
        const long position = m_sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
        m_sci->selectAll();
        m_sci->replaceSelectedText(replaced);
        m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                             qMin(position, m_sci->SendScintilla(QsciScintilla::SCI_GETLENGTH)));
        return;
    }
    // The current selection is replaced only if it came after a search and equals oldExpr exactly;
    // otherwise the next match is searched first, with the same options as the forward search.
    if (!m_searched || m_sci->selectedText() != oldExpr) {
        m_searched = true;
        if (!m_sci->findFirst(oldExpr, true, false, false, true, true, -1, -1, true))
            return;
    }
    // Replaces the match that the last findFirst selected.
    m_sci->replace(newExpr);
}

void KNScintilla::showInfo(const QString &text, int ms)
{
    m_lblInfo->setText(text);
    m_lblInfo->show();
    // A time of 0 or less keeps the note shown until the next showInfo call.
    if (ms > 0)
        m_infoTimer->start(ms);
    else
        m_infoTimer->stop();
}

void KNScintilla::setFileMode(int mode)
{
    m_mode = mode;
    QsciLexer *old = m_lexer;
    // Mode 0 uses the C++ lexer with the grammar's keywords, mode 1 uses JSON and hides the
    // builder, and any other value uses Python.
    if (mode == 0) {
        m_lexer = new QsciLexerCPP(this, false);
        m_sci->setLexer(m_lexer);
        applyKeywords();
    } else if (mode == 1) {
        m_lexer = new QsciLexerJSON(this);
        m_sci->setLexer(m_lexer);
        m_empression->hide();
    } else {
        m_lexer = new QsciLexerPython(this);
        m_sci->setLexer(m_lexer);
    }
    // The old lexer is deleted only after the text control has switched to the new one.
    releaseLexer(old);
    m_btnEmpression->setEnabled(mode == 0 && m_status == KN::Saved);
    // The colours and markers below are sent after setLexer, so they apply to the new lexer's
    // styles.
    applyEditorSettings();
}

void KNScintilla::applyKeywords()
{
    const KNGrammar *grammar = KNHelper::grammar();
    // Without a grammar or a lexer no keywords or completion are set up.
    if (!grammar || !m_lexer)
        return;
    const QByteArray words = grammar->keywords.join(QLatin1Char(' ')).toUtf8();
    const QByteArray types = grammar->typeKeywords.join(QLatin1Char(' ')).toUtf8();
    // List 0 is drawn in style 5 (Keyword, blue), and list 1 in style 16 (KeywordSet2, purple and
    // bold).
    m_sci->SendScintilla(QsciScintilla::SCI_SETKEYWORDS, 0UL, words.constData());
    m_sci->SendScintilla(QsciScintilla::SCI_SETKEYWORDS, 1UL, types.constData());

    // The APIs object is a child of the lexer, so releaseLexer finds it and cancels its
    // preparation before the lexer is deleted.
    auto *apis = new QsciAPIs(m_lexer);
    for (const QString &word : grammar->keywords + grammar->typeKeywords)
        apis->add(word);
    apis->prepare();
    m_sci->setAutoCompletionSource(QsciScintilla::AcsAll);
    m_sci->setAutoCompletionReplaceWord(true);
    // Completion offers words from the APIs and the document after a single typed character.
    m_sci->setAutoCompletionThreshold(1);
}

void KNScintilla::applyEditorSettings()
{
    m_sci->setEolMode(QsciScintilla::EolUnix);
    m_sci->setFrameShape(QFrame::NoFrame);
    m_sci->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_sci->setAutoIndent(true);
    m_sci->setIndentationWidth(4);
    m_sci->setIndentationGuides(true);
    m_sci->setWrapIndentMode(QsciScintilla::WrapIndentIndented);

    m_sci->setMarginType(0, QsciScintilla::SymbolMargin);
    // The symbol margin shows only the execution and advance markers, and the number margin shows
    // none.
    m_sci->setMarginMarkerMask(0, (1 << ExecutionMarker) | (1 << AdvanceMarker));
    m_sci->setMarginWidth(0, ThemeManager::getSize(20));
    m_sci->setMarginType(1, QsciScintilla::NumberMargin);
    m_sci->setMarginMarkerMask(1, 0);
    m_sci->setMarginSensitivity(0, true);
    m_sci->setMarginSensitivity(1, true);

    // A pale line: every colour of the code keeps a contrast of 4.5 : 1 on it.
    m_sci->setCaretLineBackgroundColor(QColor(QStringLiteral("#eef5ff")));
    m_sci->setFolding(QsciScintilla::NoFoldStyle);

    // The base font size is 12 points, set through the default style.
    m_sci->SendScintilla(QsciScintilla::SCI_STYLESETSIZE, DefaultStyle, 12L);
    m_sci->SendScintilla(QsciScintilla::SCI_SETTABWIDTH, 4UL);
    m_sci->SendScintilla(QsciScintilla::SCI_SETMARGINTYPEN, 1UL,
                         long(QsciScintilla::SC_MARGIN_NUMBER));

    const QColor text(QStringLiteral("#A31515"));
    const QColor grey(QStringLiteral("#666666"));
    const QColor green(QStringLiteral("#008000"));
    // The style numbers are those of the C++ lexer, but they are sent in every mode.
    for (const auto &style : {qMakePair(String, text), qMakePair(Character, text),
                              qMakePair(PreProcessor, grey), qMakePair(Comment, green),
                              qMakePair(CommentLine, green), qMakePair(CommentDoc, green)}) {
        m_sci->SendScintilla(QsciScintilla::SCI_STYLESETFORE, style.first, style.second);
    }

    m_sci->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLE, 1UL);
    m_sci->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, 1UL);
    m_sci->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // Width tracking starts the horizontal range at 4 pixels and widens it to the widest line
    // shown.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 4UL);
    // UTF-8 matches both the loaded text and the encoding write uses.
    m_sci->SendScintilla(QsciScintilla::SCI_SETCODEPAGE, long(QsciScintilla::SC_CP_UTF8));

    const int markerSize = ThemeManager::getSize(16);
    for (const auto &marker : {qMakePair(ExecutionMarker, QStringLiteral("pp")),
                               qMakePair(AdvanceMarker, QStringLiteral("ap"))}) {
        // Marker pictures come from the theme's "pp" and "ap" icons, scaled to the theme size for
        // 16 and keeping their aspect ratio.
        const QPixmap picture = ThemeManager::getIconPixmap(Group, marker.second)
                                    .scaled(markerSize, markerSize, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
        m_sci->markerDefine(picture, marker.first);
    }

    m_sci->SendScintilla(QsciScintilla::SCI_STYLESETFORE, Keyword, QColor(QStringLiteral("#0000FF")));
    m_sci->SendScintilla(QsciScintilla::SCI_STYLESETFORE, KeywordSet2,
                         QColor(QStringLiteral("#800080")));
    m_sci->SendScintilla(QsciScintilla::SCI_STYLESETBOLD, KeywordSet2, 1L);
}

void KNScintilla::render()
{
    m_searchBar->refreshIcons();
    if (m_lexer) {
        // Scintilla sizes fonts in points; the theme gives pixels.
        QFont code = ThemeManager::getFont(QStringLiteral("code"));
        // Example: 16 px at 96 dpi gives 16 * 72 / 96 = 12 points; a font given in points has
        // pixelSize -1 and is kept as it is.
        if (code.pixelSize() > 0)
            code.setPointSizeF(code.pixelSize() * 72.0 / logicalDpiY());
        m_lexer->setFont(code);
        // The font of every style came with the theme's weight: keep the types bold.
        m_sci->SendScintilla(QsciScintilla::SCI_STYLESETBOLD, KeywordSet2, 1L);
    }
    m_empression->setLook(
        ThemeManager::genStyleSheet(mestra::getRenderPath(Group, QStringLiteral("empression"))));
    // The page's style sheet goes to every child except the builder, which receives its own
    // through setLook.
    mestra::setRecursiveWidgetStyleSheet(
        this, ThemeManager::genStyleSheet(mestra::getRenderPath(Group, QStringLiteral("scintilla"))),
        {m_empression});
    refreshFoldIcon();
    mestra::refreshThemeIcons(this);
    m_sci->setMarginsForegroundColor(ThemeManager::getColor(QStringLiteral("setting_page_text")));
    m_sci->setMarginsBackgroundColor(ThemeManager::getColor(QStringLiteral("center_bkg")));
    // The width of the number margin comes from the theme size for 48.
    m_sci->SendScintilla(QsciScintilla::SCI_SETMARGINWIDTHN, 1UL,
                         long(ThemeManager::getSize(48)));
}

// Statement insertion. Where a statement may go is judged on the text as it stands: the
// analysis follows each save, so between an edit and its analysis it would name stale lines.
// The declaration area runs from the top to the first routine header; routines follow it.

namespace {
// Notes about refused insertions stay 5 s, and notes about function headers stay 3 s.
constexpr int InsertInfoTime = 5000;
constexpr int HeaderInfoTime = 3000;
// Name length limit passed to checkName when a routine is renamed.
constexpr int RoutineNameLength = 20;
} // namespace

QVector<KNScintilla::Span> KNScintilla::routineSpans() const
{
    QVector<Span> spans;
    const KNGrammar *grammar = KNHelper::grammar();
    if (!grammar)
        return spans;
    // Lines that are blank or start with "//" are skipped. Outside a routine a header opens a span
    // reaching to the last line, and inside one the first end line closes it; a header met inside
    // a routine is not seen. Example: 15 lines with a header at 3, an end at 9 and an unclosed
    // header at 11 give {3,9} and {11,14}.
    const int count = m_sci->lines();
    bool inside = false;
    for (int line = 0; line < count; ++line) {
        const QString text = m_sci->text(line).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1String("//")))
            continue;
        KNFunc func;
        if (!inside && grammar->parseFunc(text, &func)) {
            spans.append({func.name, line, count - 1});
            inside = true;
        } else if (inside && grammar->parseFuncEnd(text, &func)) {
            spans.last().e = line;
            inside = false;
        }
    }
    return spans;
}

QString KNScintilla::currentFunction() const
{
    // Returns the name of the first span holding the caret line, its header and end lines
    // included, or an empty string.
    const int line = cursorLine();
    for (const Span &span : routineSpans()) {
        if (span.s <= line && line <= span.e)
            return span.name;
    }
    return QString();
}

void KNScintilla::insertEmpression(QString empression, bool is_replace, KN::EmpressionType type)
{
    // m_placed is cleared so every early return below leaves the caret untouched.
    m_placed = false;
    if (m_sci->isReadOnly())
        return;
    int line = cursorLine();
    const QVector<Span> spans = routineSpans();
    const bool empty = m_sci->length() == 0;
    // The end of the declaration area: the first routine header, else the last line.
    const int de = empty ? -1 : spans.isEmpty() ? m_sci->lines() - 1 : spans.first().s;
    bool above = false;

    switch (type) {
    case KN::Var:
        if (is_replace) {
            // With routines the header line itself belongs to the first routine.
            if (line < 0 || line > de || (!spans.isEmpty() && line >= de)) {
                showInfo(tr("Variables can only be insterted within declaration area!"),
                         InsertInfoTime);
                return;
            }
        } else if (de < 0) {
            showInfo(tr("Cannot find declaration area!"), InsertInfoTime);
            return;
        } else if (!spans.isEmpty() && line >= de) {
            // Outside the area: the declaration goes at its end, above the first routine.
            line = de;
            above = true;
        } else if (line > de) {
            line = de;
        }
        break;
    case KN::Func:
        // Only the first line of the built text is parsed as the new header, and the change goes
        // through replaceFunctionHeader rather than placeStatement.
        if (is_replace) {
            const QString header = empression.section(QLatin1Char('\n'), 0, 0);
            KNFunc func;
            const KNGrammar *grammar = KNHelper::grammar();
            if (!grammar || !grammar->parseFunc(header, &func)) {
                doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                             QString(), KNAnalyser::logFile())
                    << "no valid function name: " + empression;
                return;
            }
            replaceFunctionHeader(func);
            return;
        } else {
            const Span *around = nullptr;
            const Span *before = nullptr;
            // around becomes the span holding the caret line; before becomes the last span that
            // ends above it.
            for (const Span &span : spans) {
                if (span.s <= line && line <= span.e)
                    around = &span;
                if (span.e < line)
                    before = &span;
            }
            if (around) {
                // Inside a routine, the new routine goes below that routine's end line.
                line = around->e;
            } else if (spans.isEmpty()) {
                if (0 < de)
                    line = de;
            } else if (before) {
                // Between routines or after the last: after the routine above the cursor.
                line = before->e;
            } else {
                // In the declaration part: right above the first routine.
                line = spans.first().s;
                above = true;
            }
        }
        break;
    case KN::Ins: {
        bool inside = false;
        for (const Span &span : spans)
            inside = inside || (span.s < line && line < span.e);
        if (!inside) {
            showInfo(tr("Instructions can only be insterted after declaration area!"),
                     InsertInfoTime);
            return;
        }
        break;
    }
    }

    // The trailing newline marks the text as a whole-line statement for placeStatement.
    const bool ok = placeStatement(empression + QLatin1Char('\n'), line, is_replace, above);
    // Returns when nothing was placed, or when a variable or instruction was placed and
    // placeStatement already set the caret; a routine always gets its caret moved here.
    if (!m_placed || (ok && type != KN::Func))
        return;
    // A routine's cursor goes to its empty body line, a declaration's to its end.
    const int target = m_placedLine + (type == KN::Func ? 1 : 0);
    m_lastLine = target;
    m_sci->setCursorToLineEnd(target);
}

bool KNScintilla::insertStatement(QString statement, int line_num, bool is_replace)
{
    // Cleared so that m_placed reflects only this call.
    m_placed = false;
    return placeStatement(statement, line_num, is_replace, false);
}

int KNScintilla::lineIndentColumns(int line) const
{
    // Indentation in columns, where each tab counts as the tab width of 4.
    return int(m_sci->SendScintilla(QsciScintilla::SCI_GETLINEINDENTATION, line));
}

void KNScintilla::replaceRange(long from, long to, const QString &text)
{
    // Positions are byte offsets; from equal to to inserts without removing anything.
    m_sci->SendScintilla(QsciScintilla::SCI_SETSEL, from, to);
    m_sci->replaceSelectedText(text);
}

// above: a whole-line statement goes in front of the target line instead of below it.
bool KNScintilla::placeStatement(const QString &statement, int target, bool is_replace,
                                 bool above)
{
    // A read-only editor leaves m_placed false.
    if (m_sci->isReadOnly())
        return false;
    m_sci->setFocus();
    int cl = 0, ci = 0;
    m_sci->getCursorPosition(&cl, &ci);
    // A negative target means the caret line, and a target past the end is clamped to the last
    // line.
    const int t = target < 0 ? cl : qMin(target, m_sci->lines() - 1);
    const QString old = m_sci->text(t);
    const bool wholeLine = statement.endsWith(QLatin1Char('\n'));

    QString s = statement;
    if (wholeLine) {
        // One tab for every four columns of the target line's indentation, rounded up.
        const QString indent(( lineIndentColumns(t) + 3) / 4, QLatin1Char('\t'));
        s.chop(1);
        s.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        s = indent + s + QLatin1Char('\n');
    }
    const bool lastLine = t + 1 >= m_sci->lines();
    // A whole-line statement aimed at a blank line fills that line instead of adding one below it,
    // unless it is meant to go above.
    const bool replace = is_replace || (wholeLine && old.trimmed().isEmpty() && !above);
    bool result = false;
    int current = 0;
    if (replace) {
        // The whole line with its line end; the last line has none to replace.
        const long from = m_sci->lineStartPosition(t);
        // Inline text replaces only up to the line end and keeps it; a whole-line statement on the
        // last line drops its trailing newline, since that line has none.
        long to = lastLine ? m_sci->lineEndPosition(t) : m_sci->lineStartPosition(t + 1);
        if (!wholeLine)
            to = m_sci->lineEndPosition(t);
        else if (lastLine)
            s.chop(1);
        replaceRange(from, to, s);
        m_placedLine = t;
        // The caret goes back to its old line and column, clamped to the last line and to that
        // line's end.
        const int back = qMin(cl, m_sci->lines() - 1);
        const long position = qMin(long(m_sci->positionFromLineIndex(back, ci)),
                                   long(m_sci->lineEndPosition(back)));
        m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, position);
        current = back;
        result = true;
    } else if (wholeLine) {
        int at = above ? t : t + 1;
        if (!above && lastLine) {
            // Below the last line: the statement brings the line end in front of it.
            s.chop(1);
            s.prepend(QLatin1Char('\n'));
            const long end = m_sci->lineEndPosition(t);
            replaceRange(end, end, s);
        } else {
            const long start = m_sci->lineStartPosition(at);
            replaceRange(start, start, s);
        }
        m_placedLine = at;
        current = at;
        KNVar var;
        const KNGrammar *grammar = KNHelper::grammar();
        // If the new line is not a variable declaration, the caret goes to its end; after a
        // declaration the caret is left for insertEmpression to move.
        if (!grammar || !grammar->parseVar(m_sci->text(at).trimmed(), &var)) {
            m_sci->setCursorToLineEnd(at);
            result = true;
        }
    } else {
        // Inline text goes in at the caret column, clamped to the length of the line without its
        // line end.
        const int column = qMin(ci, m_sci->text(t).remove(QLatin1Char('\n')).size());
        const long position = qMin(long(m_sci->positionFromLineIndex(t, column)),
                                   long(m_sci->lineEndPosition(t)));
        replaceRange(position, position, s);
        m_placedLine = t;
        current = t;
    }
    // Set on every path past the read-only check.
    m_placed = true;

    const QString currentText = m_sci->text(current);
    const int parens = currentText.indexOf(QLatin1String("()"));
    // The caret goes between the first "()" on the line, measured in UTF-8 bytes because Scintilla
    // counts bytes: for "\tcall()" parens is 5, and "\tcall(" is 6 bytes.
    if (parens >= 0) {
        const long position = m_sci->lineStartPosition(current)
                              + currentText.left(parens + 1).toUtf8().size();
        m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, position);
        result = true;
    }
    m_lastLine = current;
    // Each placement is written at once, ahead of the edit timer.
    saveNow();
    return result;
}

void KNScintilla::replaceFunctionHeader(const KNFunc &func)
{
    int cl = 0, ci = 0;
    m_sci->getCursorPosition(&cl, &ci);
    const QString name = currentFunction();
    // Without a routine around the caret there is no header to replace.
    if (name.isEmpty()) {
        showInfo(tr("Please move the cursor inside any function!"), HeaderInfoTime);
        return;
    }
    Span span;
    // Finds the same span that currentFunction matched.
    for (const Span &candidate : routineSpans()) {
        if (candidate.s <= cl && cl <= candidate.e) {
            span = candidate;
            break;
        }
    }
    const KNGrammar *grammar = KNHelper::grammar();
    KNFunc old;
    // The existing header is parsed again so it can be compared with the new one.
    if (!grammar || !grammar->parseFunc(m_sci->text(span.s).trimmed(), &old)) {
        showInfo(tr("Function definition at line %1 is invalid!").arg(span.s + 1),
                 HeaderInfoTime);
        return;
    }
    // A new name must pass checkName; an unchanged name with the same scope and type changes
    // nothing.
    if (func.name != old.name) {
        KNHelper *helper = KNHelper::instance();
        if (!helper || !helper->checkName(func.name, tr("function"), RoutineNameLength, true))
            return;
    } else if (func.scope == old.scope && func.type == old.type) {
        showInfo(tr("New fuction is nothing changed!"), HeaderInfoTime);
        return;
    }
    const bool lastLine = span.s + 1 >= m_sci->lines();
    // Only the first line of the composed text replaces the header line.
    const QString header = grammar->composeFunc(func).section(QLatin1Char('\n'), 0, 0);
    replaceRange(m_sci->lineStartPosition(span.s), m_sci->lineEndPosition(span.s), header);
    Q_UNUSED(lastLine)
    KNFunc closing;
    // When the type changes, the end line is rewritten to END followed by the new type's FuncType
    // key, but only if that line really parses as a routine end.
    if (func.type != old.type && span.e > span.s
        && grammar->parseFuncEnd(m_sci->text(span.e).trimmed(), &closing)) {
        replaceRange(m_sci->lineStartPosition(span.e), m_sci->lineEndPosition(span.e),
                     QStringLiteral("END%1").arg(KNGrammar::enumKey(QStringLiteral("FuncType"),
                                                                    func.type)));
    }
    // The caret returns to its old line, with the column clamped to that line's length.
    m_sci->setCursorPosition(cl, qMin(ci, m_sci->text(cl).remove(QLatin1Char('\n')).size()));
}
