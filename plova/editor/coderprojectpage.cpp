/*
 * Shows the modules of one controller task in a KN code editor and drives the controller's program
 * pointer, program check and loop mode from the page's top bar. The constructor builds the widgets
 * through setupUi and creates the menus and output panel as children of m_wgt; init then wires
 * controller reports and answers, task list activations and analyser results to the slots.
 * Choosing a task runs reloadProgram, which opens the task's first module through reloadFile;
 * pointer reports in updatePP open the module a pointer sits in and mark its line. m_program and
 * m_file name what is shown, and slots return early once m_wgt is null. Changes to the record
 * lists are gathered by two elapsed timers before the statement builder reads them again.
 */
#include "coderprojectpage.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/modmenu.h"
#include "editor/outputwidget.h"
#include "editor/ppmenu.h"
#include "editor/programmenu.h"
#include "frame/buttontext.h"
#include "frame/showmenubelow.h"
#include "language/knanalyser.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/pageframe.h>
#include <mestra/pagewindow.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using mestra::ThemeManager;

namespace plova {

namespace {

// Theme group for the page's icons and render paths.
const QString Group = QStringLiteral("project");
const QString Main = QStringLiteral("main");
const QString ModuleSuffix = QStringLiteral(".mod");
// Keys in the doral module-object tree: the task list, the stored loop flag, and a loading flag
// that holds back pointer requests while it is true.
const QString TaskList = QStringLiteral("plova.project.task._list");
const QString Loop = QStringLiteral("plova.project.loop");
const QString Loading = QStringLiteral("plova.project._loading");
// Request names on the controller manager; requestMobj and responseMobj reach the request and
// answer objects of each.
const QString GetPointer = QStringLiteral("project.kn_task.get_pointer");
const QString PPToMain = QStringLiteral("project.kn_task.pp_to_main");
const QString PPToLine = QStringLiteral("project.kn_task.pp_to_line");
const QString Check = QStringLiteral("project.kn_task.check");
const QString GetRunParams = QStringLiteral("project.kn_task.get_run_params");
// How long the record lists stay unchanged before the builder reads them again, and how long
// lists that keep changing may keep it waiting.
constexpr qint64 EmpressionQuietMs = 100;
constexpr qint64 EmpressionLatestMs = 1000;
const QString SetRunParams = QStringLiteral("project.kn_task.set_run_params");
// Notification names under which the controller reports pointer moves, printed output and alarms.
const QString PointerReport = QStringLiteral("project.kn_program.pointer");
const QString PrintReport = QStringLiteral("project.kn_program.print");
const QString AlarmReport = QStringLiteral("project.kn_program.alarm");
// The record lists whose names the statement builder offers.
const char *const NamedLists[] = {"plova.project.var._list", "plova.project.io._list",
                                  "plova.project.point._list", "plova.project.tool._list",
                                  "plova.project.wobj._list"};
// The controller counts lines from 1 in the build copy, which has a header line in front.
constexpr int ControllerLineOffset = 2;
// Geometry of the pointer-target menu: PPMenuWidth, PPMenuRow and PPMenuRows go to
// PPMenu::setItems, and AlignLeft and PPMenuGap go to showAt.
constexpr int PPMenuWidth = 108;
constexpr int PPMenuRow = 36;
constexpr int PPMenuRows = 9;
constexpr int AlignLeft = 1;
constexpr int PPMenuGap = 1;

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

// Reads the string under "mestra.r.<leaf>"; for example, rState("mode") reads mestra.r.mode.
QString rState(const QString &leaf)
{
    return doral::m(QStringLiteral("mestra.r.") + leaf)->getString();
}

// A controller file name is "<module>.mod"; anything else is taken as it stands.
QString moduleOf(const QString &fileName)
{
    // "main.mod" gives "main", and "main.txt" stays "main.txt".
    return fileName.endsWith(ModuleSuffix) ? fileName.left(fileName.size() - ModuleSuffix.size())
                                           : fileName;
}

// The object name is what the style sheets select on. An icon is set only when one is named, so
// btnProgram and btnFile show text alone.
QPushButton *barButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    if (!icon.isEmpty())
        mestra::setThemeIcon(button, Group, icon);
    return button;
}

// Streams each word into one doral log object that carries the debug colour and prefix.
void debugLine(const QStringList &words)
{
    doral::QLog log(doral::logColour(QLatin1Char('d')), doral::logPrefix(QLatin1Char('d')));
    for (const QString &word : words)
        log << word;
}

// Gives the class name, with the object name in brackets when there is one, or "(none)" for a null
// context.
QString contextText(QObject *context)
{
    if (!context)
        return QStringLiteral("(none)");
    const QString name = context->objectName();
    return QString::fromLatin1(context->metaObject()->className())
           + (name.isEmpty() ? QString() : QLatin1Char('(') + name + QLatin1Char(')'));
}

} // namespace

CoderProjectPage::CoderProjectPage(QWidget *parentWidget, QObject *parent)
    : mestra::BasePage(QStringLiteral("coder"), tr("KN Code"), parent)
{
    // Must come first: the menus and output panel below are created as children of m_wgt, which
    // setupUi sets.
    setupUi(parentWidget);

    m_programMenu = new ProgramMenu(m_wgt);
    m_fileMenu = new ModMenu(m_wgt);
    m_ppMenu = new PPMenu(m_wgt);
    m_output = new OutputWidget(m_wgt);
    // The panel's look comes with the page's: the page may not have shown yet.
    connect(m_output, &OutputWidget::aboutToShow, this, [this] { renderForShow(); });
    m_editor->setFileMode(0);

    connect(m_btnProgram, &QPushButton::clicked, this, &CoderProjectPage::showProgramMenu);
    connect(m_programMenu, &ProgramMenu::selected, this, &CoderProjectPage::reloadProgram);
    connect(m_btnFile, &QPushButton::clicked, this, &CoderProjectPage::showFileMenu);
    connect(m_fileMenu, &ModMenu::selected, this, &CoderProjectPage::reloadFile);
    connect(m_btnFunc, &QPushButton::clicked, this, &CoderProjectPage::showPPMenu);
    // Choosing an entry only relabels the button; movePP later reads the target back from that
    // text.
    connect(m_ppMenu, &PPMenu::selected, m_btnPPMain, &QPushButton::setText);

    // All popups start closed. The module button and splitter stay hidden until reloadProgram
    // finds modules for a task.
    m_programMenu->close();
    m_fileMenu->close();
    m_ppMenu->close();
    m_output->close();
    m_btnFile->hide();
    m_lblSplitter->hide();
    m_btnPPCursor->hide();
}

// The page's widget belongs to the centre unit, which may outlive the page: it goes with the
// page, and every handler that reaches it with it. The centre unit may also go first; the
// page then has no widget and its slots do nothing.
CoderProjectPage::~CoderProjectPage()
{
    // Deleting the widget also deletes its children, which include the editor, the menus and the
    // output panel.
    delete m_wgt.data();
}

void CoderProjectPage::setupUi(QWidget *parentWidget)
{
    auto *frame = new mestra::PageFrame(parentWidget);
    renderOnFirstShow(frame);
    m_wgt = frame;
    m_wgt->setObjectName(QStringLiteral("CoderProjectPage"));
    auto *layout = new QVBoxLayout(m_wgt);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_wgtTop = new QWidget(m_wgt);
    m_wgtTop->setObjectName(QStringLiteral("wgtTop"));
    auto *top = new QHBoxLayout(m_wgtTop);
    top->setContentsMargins(0, 0, 0, 0);

    auto *wgtFile = new QWidget(m_wgtTop);
    wgtFile->setObjectName(QStringLiteral("wgtFile"));
    auto *file = new QHBoxLayout(wgtFile);
    file->setContentsMargins(0, 0, 0, 0);
    // Carries no icon, because its text is the task name; btnFile likewise shows the module name.
    m_btnProgram = barButton(QStringLiteral("btnProgram"), QString(), wgtFile);
    m_btnProgram->setText(tr("No Task"));
    m_lblSplitter = new QLabel(wgtFile);
    m_lblSplitter->setObjectName(QStringLiteral("lblSplitter"));
    m_lblSplitter->setPixmap(ThemeManager::getIconPixmap(Group, QStringLiteral("splitter")));
    m_lblSplitter->setScaledContents(true);
    m_btnFile = barButton(QStringLiteral("btnFile"), QString(), wgtFile);
    file->addWidget(m_btnProgram);
    file->addWidget(m_lblSplitter);
    file->addWidget(m_btnFile);

    auto *wgtPP = new QWidget(m_wgtTop);
    wgtPP->setObjectName(QStringLiteral("wgtPP"));
    auto *pp = new QHBoxLayout(wgtPP);
    pp->setContentsMargins(0, 0, 0, 0);
    m_btnPPMain = barButton(QStringLiteral("btnPPMain"), QStringLiteral("pp_main"), wgtPP);
    m_btnPPMain->setText(Main);
    m_btnPPCursor = barButton(QStringLiteral("btnPPCursor"), QStringLiteral("pp_cursor"), wgtPP);
    m_btnFunc = barButton(QStringLiteral("btnFunc"), QStringLiteral("func"), wgtPP);
    pp->addWidget(m_btnPPMain);
    pp->addWidget(m_btnPPCursor);
    pp->addWidget(m_btnFunc);

    m_btnCheck = barButton(QStringLiteral("btnCheck"), QStringLiteral("check"), m_wgtTop);
    m_btnLoop = barButton(QStringLiteral("btnLoop"), QStringLiteral("loop_cycle"), m_wgtTop);
    m_btnPrint = barButton(QStringLiteral("btnPrint"), QStringLiteral("print"), m_wgtTop);
    m_btnCheck->setToolTip(tr("Check the program"));
    m_btnLoop->setToolTip(tr("Run in a loop or once"));
    m_btnPrint->setToolTip(tr("Output"));
    m_btnFunc->setToolTip(tr("Program pointer target"));
    m_btnPPMain->setToolTip(tr("Move the program pointer"));
    top->addWidget(wgtFile);
    top->addWidget(wgtPP);
    top->addStretch();
    top->addWidget(m_btnCheck);
    top->addWidget(m_btnLoop);
    top->addWidget(m_btnPrint);
    layout->addWidget(m_wgtTop);

    // The stack holds the editor page and an empty second page, and the editor page is made
    // current.
    m_stkWgt = new QStackedWidget(m_wgt);
    m_stkWgt->setObjectName(QStringLiteral("stkWgt"));
    auto *pgText = new QWidget(m_stkWgt);
    pgText->setObjectName(QStringLiteral("pgText"));
    auto *text = new QVBoxLayout(pgText);
    text->setContentsMargins(0, 0, 0, 0);
    m_editor = new KNScintilla(pgText);
    m_editor->setObjectName(QStringLiteral("wgtKNScintilla"));
    text->addWidget(m_editor);
    auto *page2 = new QWidget(m_stkWgt);
    page2->setObjectName(QStringLiteral("page_2"));
    m_stkWgt->addWidget(pgText);
    m_stkWgt->addWidget(page2);
    m_stkWgt->setCurrentWidget(pgText);
    // Stretch factor 1 gives the editor all the height the top bar leaves.
    layout->addWidget(m_stkWgt, 1);
}

void CoderProjectPage::init()
{
    autoUpdate(true, true, true, true);
    // Each connection with context as receiver is dropped by Qt when the widget is destroyed, so
    // those handlers never reach a deleted widget.
    QWidget *context = m_wgt;
    mestra::ControllerManager *rc = controller();
    // Pointer positions come both unasked, as notifications, and as answers to GetPointer;
    // updatePP treats both alike.
    connect(rc->notifyMobj(PointerReport), &doral::ModuleObject::changed, context,
            [this] { updatePP(controller()->notifyMobj(PointerReport)); });
    connect(rc->responseMobj(GetPointer), &doral::ModuleObject::changed, context,
            [this] { updatePP(controller()->responseMobj(GetPointer)); });
    connect(doral::m(Loop), &doral::ModuleObject::changed, context,
            [this](const QVariant &value) { setLoopIcon(value.toBool()); });
    // The controller's run parameters are the truth: the loop follows every answer.
    connect(rc->responseMobj(GetRunParams)->cmobj(QStringLiteral("loop_mode")),
            &doral::ModuleObject::changed, context, [this](const QVariant &value) {
                doral::m(Loop)->set(this, value.toBool());
                setLoopIcon(value.toBool());
            });
    // Each printed line is appended to the output panel, and m_output as receiver ends the
    // connection with the panel.
    connect(rc->notifyMobj(PrintReport)->cmobj(QStringLiteral("info")),
            &doral::ModuleObject::changed, m_output,
            [this](const QVariant &value) { m_output->appendItem(value.toString()); });
    connect(rc->notifyMobj(AlarmReport), &doral::ModuleObject::changed, m_output,
            &OutputWidget::appendKnAlarm);
    connect(doral::m(TaskList), &doral::ModuleObject::activated, context,
            [this](doral::ModuleObject *item, int kind) { onTaskActivated(item, kind); });
    // One connection for each of the five named lists; detach removes the same five.
    for (const char *list : NamedLists) {
        connect(doral::m(QLatin1String(list)), &doral::ModuleObject::activated, this,
                &CoderProjectPage::reloadEmpression);
    }
    if (KNHelper *helper = KNHelper::instance()) {
        // Queued: the analyser's results are handled on a later turn of the event loop, by which
        // time the widget may be gone, so the handlers check m_wgt.
        connect(helper->analyser(), &KNAnalyser::fileAnalysed, this,
                &CoderProjectPage::handleAnalysedFile, Qt::QueuedConnection);
        connect(helper->analyser(), &KNAnalyser::programAnalysed, this,
                &CoderProjectPage::handleAnalysedProgram, Qt::QueuedConnection);
    }
    // Direct: onSaved runs at the emit, inside the save, not on a later turn of the event loop.
    connect(m_editor, &KNScintilla::saved, this, &CoderProjectPage::onSaved,
            Qt::DirectConnection);
    connect(m_btnLoop, &QPushButton::clicked, this, &CoderProjectPage::toggleLoop);
    connect(m_btnPrint, &QPushButton::clicked, this, &CoderProjectPage::showOutput);
    connect(m_btnCheck, &QPushButton::clicked, this, &CoderProjectPage::check);
    connect(m_btnPPMain, &QPushButton::clicked, this, &CoderProjectPage::movePP);
    // The first icon follows the stored flag, which defaults to looping.
    setLoopIcon(doral::m(Loop)->getBool(true));
    updateAvailability();
}

void CoderProjectPage::render()
{
    if (!m_wgt)
        return;
    const QString menu = ThemeManager::genStyleSheet(mestra::getRenderPath(Group, QStringLiteral("menu")));
    mestra::setRecursiveWidgetStyleSheet(m_programMenu, menu);
    mestra::setRecursiveWidgetStyleSheet(m_fileMenu, menu);
    m_editor->render();
    // The page's sheet skips the editor, the output panel and the two menus, which get their own
    // sheets here or through the editor's render.
    mestra::setRecursiveWidgetStyleSheet(
        m_wgt, ThemeManager::genStyleSheet(mestra::getRenderPath(Group, QStringLiteral("coder"))),
        {m_editor, m_output, m_programMenu, m_fileMenu});
    mestra::setRecursiveWidgetStyleSheet(
        m_output, ThemeManager::genStyleSheet(
                      mestra::getRenderPath(QStringLiteral("monitor"), QStringLiteral("main_page"))));
    // The extra rule is appended after the monitor sheet that was just set, so for the same
    // selector it takes precedence over it.
    m_output->setStyleSheet(
        m_output->styleSheet()
        + ThemeManager::buildStyleFromStr(
            QStringLiteral("QWidget#OutputWidget{background-color:$color$center_bkg;}")));
    m_lblSplitter->setPixmap(ThemeManager::getIconPixmap(Group, QStringLiteral("splitter")));
    mestra::refreshThemeIcons(m_wgt);
}

// Removes only the named-list connections, whose receiver is the page rather than the widget.
void CoderProjectPage::detach()
{
    for (const char *list : NamedLists) {
        disconnect(doral::m(QLatin1String(list)), &doral::ModuleObject::activated, this,
                   &CoderProjectPage::reloadEmpression);
    }
}

QStringList CoderProjectPage::programNames() const
{
    return ProgramMenu::taskNames();
}

QStringList CoderProjectPage::fileNames() const
{
    // Finds the task-list entry whose name equals m_program and lists the names of its files; with
    // no match, the result is empty.
    for (const doral::ModuleObject *task : doral::m(TaskList)->cmobjs()) {
        if (task->cmobj(QStringLiteral("name"))->getString() != m_program)
            continue;
        QStringList names;
        for (const doral::ModuleObject *file : task->cmobj(QStringLiteral("files"))->cmobjs())
            names.append(file->cmobj(QStringLiteral("name"))->getString());
        return names;
    }
    return QStringList();
}

// Every routine of the analysed modules of the open task, local ones included.
// Every routine of every module, as the statement builder lists them.
QStringList CoderProjectPage::routineNames() const
{
    return m_editor ? m_editor->empression()->funcNames(QString()) : QStringList();
}

void CoderProjectPage::reloadProgram(QString name)
{
    if (!m_wgt)
        return;
    // previous and shown let the switch be undone. For example, with task A's module x open and
    // unsaved text kept, choosing B makes reloadFile refuse, m_file stays x, and A is restored.
    const QString previous = m_program;
    m_program = name;
    m_btnProgram->setText(name.isEmpty() ? tr("No Task") : buttonText(name));
    const QStringList files = fileNames();
    m_btnFile->setVisible(!files.isEmpty());
    m_lblSplitter->setVisible(!files.isEmpty());
    const QString shown = m_file;
    // With a task that has no modules, the name is empty and the editor is given an empty path.
    reloadFile(files.value(0));
    if (m_file != files.value(0) && m_file == shown && !shown.isEmpty()) {
        // The operator kept text that could not be saved: the old task stays open.
        m_program = previous;
        m_btnProgram->setText(previous.isEmpty() ? tr("No Task") : buttonText(previous));
        const bool any = !fileNames().isEmpty();
        m_btnFile->setVisible(any);
        m_lblSplitter->setVisible(any);
        return;
    }
    // An empty name leaves the page with no task, so no analysis or pointer request follows.
    if (name.isEmpty())
        return;
    // The analysis covers the task's workspace folder, and its results arrive through
    // handleAnalysedProgram or handleAnalysedFile.
    if (KNHelper *helper = KNHelper::instance())
        emit helper->startToAnalyseKNProgram(this, KNHelper::workspacePath(QString(), name));
    // While a project is loading, the pointer is not asked for.
    if (!doral::m(Loading)->getBool(false)) {
        controller()->requestMobj(GetPointer)->set(this, QStringLiteral("task_name"), name);
        controller()->request(GetPointer);
    }
    // The pointer target goes back to main for the new task.
    m_btnPPMain->setText(Main);
}

void CoderProjectPage::reloadFile(QString name)
{
    if (!m_wgt)
        return;
    // The path is empty when there is no module or no task.
    const QString path = name.isEmpty() || m_program.isEmpty()
                             ? QString()
                             : KNHelper::workspacePath(name + ModuleSuffix, m_program);
    if (!m_editor->loadFile(path, KN::Saved))
        return; // unsaved text of the open module was kept
    // m_file changes only after a load succeeds; reloadProgram relies on this to tell that a
    // switch was refused.
    m_file = name;
    m_btnFile->setText(buttonText(name));
    updateAvailability();
}

void CoderProjectPage::refreshPP()
{
    // Asks for the pointer of the open task, as reloadProgram does, unless no task is open or a
    // project is loading.
    if (m_program.isEmpty() || doral::m(Loading)->getBool(false))
        return;
    controller()->requestMobj(GetPointer)->set(this, QStringLiteral("task_name"), m_program);
    controller()->request(GetPointer);
}

void CoderProjectPage::updatePP(doral::ModuleObject *pointer_mobj)
{
    if (!m_wgt)
        return;
    if (!pointer_mobj)
        return;
    // Each pointer names a task, a file as "<module>.mod" and a line, read through dotted paths.
    const QString exeTask = pointer_mobj->rmobj(QStringLiteral("exe_pointer.task_name"))->getString();
    const QString advTask = pointer_mobj->rmobj(QStringLiteral("adv_pointer.task_name"))->getString();
    const QString exeFile =
        moduleOf(pointer_mobj->rmobj(QStringLiteral("exe_pointer.file_name"))->getString());
    const QString advFile =
        moduleOf(pointer_mobj->rmobj(QStringLiteral("adv_pointer.file_name"))->getString());
    // Only modules of the open task are opened: a name from the controller is no path.
    const QStringList files = fileNames();

    // The advance pointer is handled first. For example, with the advance pointer in a, the
    // execution pointer in b and c shown, a is opened; b is then not opened because m_file equals
    // advFile, and no execution line is marked.
    if (advTask == m_program && !m_program.isEmpty()) {
        if (!advFile.isEmpty() && advFile != m_file && files.contains(advFile))
            reloadFile(advFile);
        if (advFile == m_file)
            m_editor->setAPLine(pointer_mobj->rmobj(QStringLiteral("adv_pointer.line"))->getInt(0));
    }
    if (exeTask == m_program && !m_program.isEmpty()) {
        if (!exeFile.isEmpty() && exeFile != m_file && m_file != advFile
            && files.contains(exeFile))
            reloadFile(exeFile);
        if (exeFile == m_file)
            m_editor->setPPLine(pointer_mobj->rmobj(QStringLiteral("exe_pointer.line"))->getInt(0));
    }
}

void CoderProjectPage::addProgram(QString program_name)
{
    // A new task is opened only when no task is open.
    if (m_program.isEmpty() && !program_name.isEmpty())
        reloadProgram(program_name);
}

void CoderProjectPage::removeProgram(QString program_name)
{
    // When the open task goes, the first task still listed is opened, or none when the list is
    // empty.
    if (program_name == m_program)
        reloadProgram(programNames().value(0));
}

void CoderProjectPage::handleAnalysedFile(QObject *context, QString file_name)
{
    if (!m_wgt)
        return;
    debugLine({QStringLiteral("file"), file_name, QStringLiteral("analysed by"),
               contextText(context)});
    // After each analysis, the shown module is handed to the editor's empression again.
    m_editor->empression()->setModule(m_file);
}

void CoderProjectPage::handleAnalysedProgram(QObject *context)
{
    if (!m_wgt)
        return;
    debugLine({QStringLiteral("program analysed by"), contextText(context)});
    m_editor->empression()->setModule(m_file);
}

// Once the record lists have been quiet for a moment, or a second after they began to change:
// loading a project changes a list once per record, a large list is filled in slices over many
// turns of the event loop, and each reload reads every list again (ten thousand variables,
// each element a name).
void CoderProjectPage::reloadEmpression(doral::ModuleObject *changed_mobj)
{
    // Only changes to an element whose parent is named "_list" count.
    if (!m_wgt || !changed_mobj || changed_mobj->pmobj()->name() != QLatin1String("_list"))
        return;
    // Each change restarts the quiet timer; only the first change of a burst starts the waiting
    // timer and arms a single-shot.
    m_listsChanged.start();
    if (m_empressionQueued)
        return;
    m_empressionQueued = true;
    m_empressionWaiting.start();
    // m_wgt as the timer's context means the shot is dropped if the widget is gone.
    QTimer::singleShot(EmpressionQuietMs, m_wgt, [this] { reloadEmpressionWhenQuiet(); });
}

void CoderProjectPage::reloadEmpressionWhenQuiet()
{
    // The wait is the smaller of the two remaining times. For changes at 0, 50 and 90 ms, the
    // check at 100 ms gives min(90, 900) = 90, and the check at 190 ms gives 0, so the reload runs
    // then. With changes every 50 ms, the 1000 ms bound fires first.
    const qint64 wait = qMin(EmpressionQuietMs - m_listsChanged.elapsed(),
                             EmpressionLatestMs - m_empressionWaiting.elapsed());
    if (wait > 0) {
        QTimer::singleShot(int(wait), m_wgt, [this] { reloadEmpressionWhenQuiet(); });
        return;
    }
    // Clearing the flag lets the next change start a new burst.
    m_empressionQueued = false;
    m_editor->empression()->setModule(m_file);
}

// Level 0 is nobody logged in, which edits like an administrator; the operator (1) only
// reads.
void CoderProjectPage::updateAvailability()
{
    // An editor that is Uneditable is never given another status here.
    if (!m_wgt || m_editor->editStatus() == KN::Uneditable)
        return;
    const bool editable = rState(QStringLiteral("mode")) == QLatin1String("manual")
                          && rState(QStringLiteral("power")) == QLatin1String("off")
                          && doral::m(QStringLiteral("mestra.r.level"))->getInt(0) != 1
                          && rState(QStringLiteral("state")) == QLatin1String("idle");
    KN::EditStatus status = KN::System;
    // A running program gives Running. Otherwise the status is Saved only when every condition
    // above holds, and System when any fails; for example, manual mode with the power on gives
    // System.
    if (rState(QStringLiteral("state")) == QLatin1String("program_running"))
        status = KN::Running;
    else if (editable)
        status = KN::Saved;
    m_editor->changeEditStatus(status);
}

void CoderProjectPage::onTaskActivated(doral::ModuleObject *item, int kind)
{
    // Only direct children of the task list count.
    if (!item || item->pmobj() != doral::m(TaskList))
        return;
    const QString name = item->cmobj(QStringLiteral("name"))->getString();
    if (kind == doral::ModuleObject::Removed) {
        // A task leaving the list is never opened, also when none is open: a reload
        // empties the list before it reads the project's tasks.
        if (m_program.isEmpty() || name != m_program)
            return;
        // The removed entry is still in the list while the signal runs.
        QStringList names = programNames();
        // Taking out the entry's index keeps the leaving task from being chosen again.
        names.removeAt(item->indexInPmobj());
        reloadProgram(names.value(0));
        return;
    }
    if (m_program.isEmpty()) {
        if (!name.isEmpty())
            reloadProgram(name);
        return;
    }
    // If the open name is no longer among the tasks, the changed entry is opened; if the changed
    // entry is the open task, it is reloaded to pick up its modules.
    if (kind == doral::ModuleObject::ContentChanged) {
        if (!programNames().contains(m_program))
            reloadProgram(name);
        else if (name == m_program)
            reloadProgram(m_program);
    }
}

void CoderProjectPage::showProgramMenu()
{
    // With no tasks, the menu does not open.
    if (programNames().isEmpty())
        return;
    m_programMenu->setCurrent(m_program);
    showMenuBelow(m_programMenu, m_btnProgram);
}

void CoderProjectPage::showFileMenu()
{
    const QStringList files = fileNames();
    if (files.isEmpty())
        return;
    m_fileMenu->setItems(files, m_file);
    showMenuBelow(m_fileMenu, m_btnFile);
}

void CoderProjectPage::showPPMenu()
{
    QStringList routines = routineNames();
    // main is taken out and put back first, so the list runs main, Cursor, then the routines.
    routines.removeOne(Main);
    // A routine that several modules define is one target: the first module's.
    routines.removeDuplicates();
    m_ppMenu->setItems(QStringList{Main, tr("Cursor")} + routines, PPMenuWidth, PPMenuRow,
                       PPMenuRows);
    m_ppMenu->showAt(m_btnPPMain, AlignLeft, PPMenuGap);
}

void CoderProjectPage::error(const QString &text)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

bool CoderProjectPage::send(const QString &request)
{
    // Returns false after logging an error when the request could not go out.
    if (controller()->request(request))
        return true;
    error(tr("No controller connected"));
    return false;
}

bool CoderProjectPage::prepareRun()
{
    // A save here runs onSaved at once through the direct connection, which clears the built flag
    // before the build below.
    m_editor->saveNow();
    // The controller would run the old file while the operator reads the new text.
    if (m_editor->isModifiedSinceSave())
        return false;
    // Offline nothing can be pushed or run: say so before the build, whose waits would let a
    // project switch after the disconnection close the task and hide the real cause.
    if (!controller()->isConnected()) {
        error(tr("No controller connected"));
        return false;
    }
    KNHelper *helper = KNHelper::instance();
    if (!helper)
        return false;
    // The build may fail because the link dropped during it; only that cause is reported here.
    if (!helper->precompile(true)) {
        if (!controller()->isConnected())
            error(tr("No controller connected"));
        return false;
    }
    return true;
}

void CoderProjectPage::movePP()
{
    if (!prepareRun())
        return;
    if (m_program.isEmpty()) {
        error(tr("No available task"));
        return;
    }
    // The target is main, the translated "Cursor", or a routine name, which is exactly what
    // showPPMenu offered.
    const QString target = m_btnPPMain->text();
    if (target == Main) {
        KNHelper::instance()->fillCheckedTasks(PPToMain);
        send(PPToMain);
        return;
    }
    doral::ModuleObject *request = controller()->requestMobj(PPToLine);
    if (target == tr("Cursor")) {
        if (m_file.isEmpty()) {
            error(tr("No available file"));
            return;
        }
        KNHelper::instance()->reloadProject();
        request->set(this, QStringLiteral("task_name"), m_program);
        request->set(this, QStringLiteral("file_name"), m_file + ModuleSuffix);
        request->set(this, QStringLiteral("line"), m_editor->cursorLine() + ControllerLineOffset);
        send(PPToLine);
        return;
    }
    const KNAnalyser *analyser = KNHelper::instance()->analyser();
    // The analyser key "<module>.func.all.<routine>.s" holds a routine's start line. The first
    // module that has it is used, and when none has it nothing is sent.
    for (const QString &module : analyser->names(QString())) {
        const QVariant start =
            analyser->value(module + QStringLiteral(".func.all.") + target + QStringLiteral(".s"));
        if (start.isNull())
            continue;
        request->set(this, QStringLiteral("task_name"), m_program);
        request->set(this, QStringLiteral("file_name"), module + ModuleSuffix);
        request->set(this, QStringLiteral("line"), start.toInt() + ControllerLineOffset);
        send(PPToLine);
        return;
    }
}

void CoderProjectPage::check()
{
    if (!prepareRun())
        return;
    if (m_program.isEmpty()) {
        error(tr("No available task"));
        return;
    }
    send(Check);
}

// The loop mode goes out with the controller's own speed override, asked just before, so
// the request never carries another value for it; the page follows the mode only once the
// controller took it.
void CoderProjectPage::toggleLoop()
{
    // The new mode is the opposite of the stored flag, which defaults to looping.
    const bool loop = !doral::m(Loop)->getBool(true);
    mestra::ControllerManager *rc = controller();
    if (!rc->isConnected()) {
        error(tr("No controller connected"));
        return;
    }
    // self is checked after each execRequest, so nothing of the page is touched if it was deleted
    // while the request was waiting.
    QPointer<CoderProjectPage> self(this);
    doral::ModuleObject *params =
        rc->execRequest(QStringLiteral("project.kn_task"), QStringLiteral("get_run_params"),
                        QJsonObject());
    // With no answer, the set request is never sent.
    if (!self || params->isEmptyMobj())
        return;
    const QVariant override = params->cmobj(QStringLiteral("override"))->get();
    doral::ModuleObject *answer = rc->execRequest(
        QStringLiteral("project.kn_task"), QStringLiteral("set_run_params"),
        QJsonObject{{QStringLiteral("loop_mode"), loop},
                    {QStringLiteral("override"), QJsonValue::fromVariant(override)}});
    if (!self || answer->isEmptyMobj())
        return;
    // Stored only after the controller answered the set request; the loop_mode connection in init
    // also follows the controller's later answers.
    doral::m(Loop)->set(this, loop);
}

void CoderProjectPage::setLoopIcon(bool loop)
{
    mestra::setThemeIcon(m_btnLoop, Group,
                         loop ? QStringLiteral("loop_cycle") : QStringLiteral("loop_once"));
}

void CoderProjectPage::showOutput()
{
    // Shows or hides the output panel over the page's widget.
    mestra::toggleOverPages(m_output, m_wgt, this);
}

void CoderProjectPage::onSaved()
{
    doral::ModuleObject *built = doral::m(QStringLiteral("plova.project.task.built"));
    // Any save marks the build out of date, so prepareRun's precompile has to build again.
    built->set(this, false);
    // The module written is the editor's, which is still the old one when a switch to
    // another task or module saves it on the way out.
    const QFileInfo module(m_editor->filePath());
    if (KNHelper *helper = KNHelper::instance())
        helper->moduleChanged(module.dir().dirName(), module.completeBaseName());
}

} // namespace plova
