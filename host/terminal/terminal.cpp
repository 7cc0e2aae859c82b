/*
 * Builds the console window and runs its lines. execute() splits a line into a name and arguments
 * and hands it to a built-in slot from the command table, to a command registered with the command
 * manager, or to the unknown-command message. out() writes to the window when no console client is
 * current; otherwise it sends the text, ended by "\r", to that client's network channel. While the
 * wait timer runs, lines are queued and released one per timer turn, and the login flag keeps them
 * from running inside the dialog's loop. An event filter on the input field takes Enter, Up, Down
 * and Tab for running, history and completion, and the Qt message handler passes log text to the
 * single instance on the GUI thread.
 */
#include "terminal/terminal.h"

#include "terminal/highlighter.h"
#include "terminal/logindialog.h"

#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <QApplication>
#include <QBasicMutex>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Guards s_instance, which instance(), the destructor and logMessageHandler() read or write, the
// last one from any thread.
QBasicMutex s_instanceMutex;
Terminal *s_instance = nullptr;

// The core loggers print console lines as colour (5 characters, "\033[NNm"), text and
// reset (4 characters, "\033[0m"). Other messages carry no framing and stay whole.
bool hasColourFraming(const QString &message)
{
    // A match needs at least the 9 framing characters. For example, "\033[32mok\033[0m" has 11
    // characters, and logMessageHandler keeps mid(5, 2), that is "ok".
    return message.size() >= 9 && message.at(0) == QLatin1Char('\033')
           && message.at(1) == QLatin1Char('[') && message.at(2).isDigit()
           && message.at(3).isDigit() && message.at(4) == QLatin1Char('m')
           && message.endsWith(QLatin1String("\033[0m"));
}

} // namespace

Terminal *Terminal::instance()
{
    QMutexLocker lock(&s_instanceMutex);
    // Created on the first call only; later calls return the same object until the destructor
    // clears the pointer. qApp must already exist for the connection.
    if (!s_instance) {
        s_instance = new Terminal;
        // Widgets must go before the application does: the loop's end is the last moment.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s_instance,
                         &QObject::deleteLater);
    }
    return s_instance;
}

Terminal::Terminal()
{
    // Registered so that QTextCursor values can travel through queued connections.
    qRegisterMetaType<QTextCursor>("QTextCursor");
    buildForm();
    // The output keeps its newest 1024 blocks and drops the oldest; the input field keeps 256.
    m_output->document()->setMaximumBlockCount(1024);
    m_input->document()->setMaximumBlockCount(256);
    // The filter lets handleKey() see key presses before the QTextEdit handles them.
    m_input->installEventFilter(this);

    // Single-shot. While it is active, execute() queues lines, and each timeout drains one held
    // line through drainWaitQueue().
    m_waitTimer = new QTimer(this);
    m_waitTimer->setObjectName(QStringLiteral("waitTimer"));
    m_waitTimer->setSingleShot(true);
    connect(m_waitTimer, &QTimer::timeout, this, &Terminal::drainWaitQueue);
    m_tabTimer = new QTimer(this);
    m_tabTimer->setObjectName(QStringLiteral("tabTimer"));
    m_tabTimer->setSingleShot(true);
    // A Tab that completes nothing sets m_tabPending. A second Tab within these 200 ms still finds
    // it set and lists or hints, and the timeout clears it.
    m_tabTimer->setInterval(200);
    connect(m_tabTimer, &QTimer::timeout, this, [this] { m_tabPending = false; });

    // Filled before the highlighters are built, so they get every built-in name in m_commandOrder.
    fillCommandTable();
    m_inputHighlighter = new Highlighter(m_commandOrder, false, m_input->document());
    m_outputHighlighter = new Highlighter(m_commandOrder, true, m_output->document());

    // Commands that libraries register or remove later join or leave the outside-name list and
    // both highlighters' rules.
    doral::CommandManager *commands = doral::command();
    connect(commands, &doral::CommandManager::commandAdded, this, &Terminal::onCommandAdded);
    connect(commands, &doral::CommandManager::commandRemoved, this,
            &Terminal::onCommandRemoved);

    // The greeting runs through execute() like a typed line, and the empty append leaves a blank
    // line below it.
    execute(QStringLiteral("hello"));
    appendOutput(QString());
}

Terminal::~Terminal()
{
    // Restores Qt's default handler, so messages no longer queue calls to this window.
    if (m_handlerInstalled)
        qInstallMessageHandler(nullptr);
    QMutexLocker lock(&s_instanceMutex);
    // The pointer is cleared only if it still names this object.
    if (s_instance == this)
        s_instance = nullptr;
}

void Terminal::buildForm()
{
    setObjectName(QStringLiteral("Terminal"));
    setAttribute(Qt::WA_StyledBackground);
    resize(549, 400);
    setStyleSheet(QStringLiteral("QWidget{font: 9pt \"Calibri\";}\n"
                                 "QWidget#Terminal{background-color:#1e1e1e;}"));
    setWindowTitle(tr("Doral Terminal"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // The read-only output browser sits above a row made of the prompt label and the input field;
    // the layout stretches them 9 to 1.
    m_output = new QTextBrowser(this);
    m_output->setObjectName(QStringLiteral("textBrowser"));
    // NoFocus keeps keyboard input in the edit field, where the event filter works.
    m_output->setFocusPolicy(Qt::NoFocus);
    m_output->setFrameShape(QFrame::NoFrame);
    m_output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_output->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_output->setStyleSheet(QStringLiteral("QTextBrowser{\nbackground-color:#1e1e1e;\n"
                                           "color:white;\n}"));

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(2);
    m_prompt = new QLabel(tr(">"), this);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_prompt->setStyleSheet(QStringLiteral("QLabel{\ncolor:rgb(18, 184, 110);\n"
                                           "padding-top:1px;\n}"));
    m_input = new QTextEdit(this);
    m_input->setObjectName(QStringLiteral("textEdit"));
    m_input->setAcceptRichText(false);
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_input->setStyleSheet(QStringLiteral("QTextEdit{\nbackground-color:#1e1e1e;\n"
                                          "color:white;\n}"));
    row->addWidget(m_prompt);
    row->addWidget(m_input);

    layout->addWidget(m_output, 9);
    layout->addLayout(row, 1);
}

void Terminal::fillCommandTable()
{
    // Second names share the handler of the first.
    static const struct
    {
        const char *name;
        Handler handler;
    } table[] = {
        {"hello", &Terminal::execHello},   {"help", &Terminal::execHelp},
        {"m", &Terminal::execM},           {"c", &Terminal::execC},
        {"r", &Terminal::execR},           {"cd", &Terminal::execR},
        {"p", &Terminal::execP},           {"names", &Terminal::execNames},
        {"ls", &Terminal::execNames},      {"g", &Terminal::execGet},
        {"get", &Terminal::execGet},       {"s", &Terminal::execSet},
        {"set", &Terminal::execSet},       {"insert", &Terminal::execInsert},
        {"remove", &Terminal::execRemove}, {"import", &Terminal::execImport},
        {"export", &Terminal::execExport}, {"wait", &Terminal::execWait},
        {"sh", &Terminal::execSh},         {"log", &Terminal::execLog},
        {"cp", &Terminal::execCp},         {"clear", &Terminal::execClear},
        {"su", &Terminal::execSu},
    };
    // m_commandOrder keeps the table's order for Tab completion, which takes the first match: "h"
    // completes to "hello" because it comes before "help".
    for (const auto &entry : table) {
        const QString name = QString::fromLatin1(entry.name);
        m_commandOrder.append(name);
        // Handler is a pointer to a member function; execute() calls it on this object.
        m_commandTable.insert(name, entry.handler);
    }
}

void Terminal::onCommandAdded(const QString &name)
{
    // The name is appended without a duplicate check; onCommandRemoved removes only one
    // occurrence.
    m_outsideCommandNames.append(name);
    m_inputHighlighter->addRule(name);
    m_outputHighlighter->addRule(name);
}

void Terminal::onCommandRemoved(const QString &name)
{
    m_outsideCommandNames.removeOne(name);
    m_inputHighlighter->removeRule(name);
    m_outputHighlighter->removeRule(name);
}

bool Terminal::execute(const QString &line)
{
    // While a wait runs, a non-empty line is queued and false is returned, so handleKey and
    // verbose sh record no history for it.
    if (m_waitTimer->isActive()) {
        if (!line.isEmpty())
            m_waitQueue.append(line);
        return false;
    }
    QString run = line;
    if (!m_waitQueue.isEmpty()) {
        if (!line.isEmpty())
            m_waitQueue.append(line);
        // The new line goes behind the held ones and the oldest runs. For example, with queue [a,
        // b], a timeout runs a and starts a 2 ms timer; the next timeout runs b and starts no
        // timer. If a is "wait 500", execWait restarts the same timer at 500 ms, so b stays held.
        run = m_waitQueue.takeFirst();
        // Held lines go on one per turn of the event loop; once the last one runs, the
        // terminal is no longer waiting and a new line runs at once.
        if (!m_waitQueue.isEmpty())
            m_waitTimer->start(2);
    }
    // The name is the text before the first space, and the arguments are the trimmed rest: "get
    // x" gives "get" and "x". A line starting with a space gives an empty name and runs nothing.
    const QString name = run.section(QLatin1Char(' '), 0, 0).trimmed();
    const QString args = run.section(QLatin1Char(' '), 1).trimmed();
    // An empty name still counts as run (true).
    if (name.isEmpty())
        return true;
    // A built-in name takes precedence over a registered command of the same name.
    if (const Handler handler = m_commandTable.value(name))
        (this->*handler)(args);
    else if (m_outsideCommandNames.contains(name))
        runOutsideCommand(name, args);
    else
        execUnknown(name);
    return true;
}

void Terminal::runOutsideCommand(const QString &name, const QString &args)
{
    doral::BaseCommand *command = doral::command()->get(name);
    // The name can still be in the outside list while the manager no longer returns the command.
    if (!command) {
        execUnknown(name);
        return;
    }
    // Commands that report isRoot() run only after a successful su.
    if (command->isRoot() && !m_rootMode) {
        out(tr("Permission denied"));
        return;
    }
    // Only what the command says while it runs is shown.
    const QMetaObject::Connection connections[] = {
        connect(command, &doral::BaseCommand::output, this, &Terminal::out),
        connect(command, &doral::BaseCommand::error, this, &Terminal::error),
        connect(command, &doral::BaseCommand::unknown, this, &Terminal::unknownOption),
    };
    command->exec(currentMobj(), args);
    // Signals the command emits after exec() returns are not shown here.
    for (const QMetaObject::Connection &connection : connections)
        disconnect(connection);
}

void Terminal::drainWaitQueue()
{
    // A login dialog runs its own event loop inside a command: the queue resumes after it.
    if (m_loginOpen)
        return;
    // An empty line adds nothing to the queue and only makes execute() take its oldest line.
    execute(QString());
}

bool Terminal::isWaiting() const
{
    // A non-empty queue counts as waiting even with the timer stopped, as while a login dialog is
    // open.
    return m_waitTimer->isActive() || !m_waitQueue.isEmpty();
}

void Terminal::setCurrentClient(const QString &name)
{
    m_currentClient = name;
}

doral::ModuleObject *Terminal::currentMobj() const
{
    // An empty path stands for the root, as set by enterNode() and execM().
    if (m_currentPath.isEmpty())
        return doral::ModuleManager::rootMobj();
    return doral::m(m_currentPath);
}

void Terminal::out(const QString &msg)
{
    // With no client, an empty message still appends a blank line in the window; for a client it
    // is dropped.
    if (m_currentClient.isEmpty()) {
        appendOutput(msg);
        return;
    }
    if (msg.isEmpty())
        return;
    // A client that has gone has no channel any more; its output is dropped.
    if (doral::NetworkObject *channel = doral::net()->get(m_currentClient))
        channel->sendRaw((msg + QLatin1Char('\r')).toUtf8(), false);
}

void Terminal::error(const QString &msg)
{
    out(msg);
}

void Terminal::appendInput(const QString &text)
{
    // Called through a registered command's input signal during autoComplete; the text goes at the
    // end and the cursor follows it.
    QMutexLocker lock(&m_mutex);
    QTextCursor cursor = m_input->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_input->setTextCursor(cursor);
}

void Terminal::unknownOption(const QString &option)
{
    out(tr("unknown option: %1").arg(option));
    // A usage line is added only when the sender is a BaseCommand, that is, when this slot runs
    // from a registered command's unknown signal.
    if (auto *command = qobject_cast<doral::BaseCommand *>(sender()))
        out(tr("usage: %2").arg(command->usage()));
}

void Terminal::execUnknown(const QString &param)
{
    out(tr("unknown command: %1").arg(param));
}

void Terminal::appendOutput(const QString &text)
{
    {
        QMutexLocker lock(&m_mutex);
        // Plain text: an XML export must not be taken for markup. Line breaks become
        // blocks, so the highlighter sees every line of a multi-line text.
        QTextDocument *document = m_output->document();
        // On an empty document the first text takes the existing block; every later call starts a
        // new block, so an empty text gives a blank line.
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        if (!document->isEmpty())
            cursor.insertBlock();
        cursor.insertText(text);
    }
    // Scrolling happens after the lock is released.
    scrollOutputToEnd();
}

void Terminal::scrollOutputToEnd()
{
    QScrollBar *bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void Terminal::showInput(const QString &text)
{
    m_input->setPlainText(text);
    moveInputCursorToEnd();
}

void Terminal::moveInputCursorToEnd()
{
    m_input->moveCursor(QTextCursor::End);
}

void Terminal::echo(const QString &line)
{
    m_input->clear();
    // Any line beginning with "su", including a longer word, is shown as "su". An empty path gives
    // "> line".
    const QString shown = line.startsWith(QLatin1String("su")) ? QStringLiteral("su") : line;
    out(tr("%1> %2").arg(m_currentPath, shown));
}

void Terminal::addHistory(const QString &line)
{
    m_historyIndex = -1;
    // A repeated entry moves to the end, the oldest entry goes once there are more than
    // MaxHistory, and Up browsing starts again from the newest.
    const QString entry = line.startsWith(QLatin1String("su")) ? QStringLiteral("su") : line;
    m_history.removeOne(entry);
    m_history.append(entry);
    if (m_history.size() > MaxHistory)
        m_history.removeFirst();
    appendOutput(QString());
    scrollOutputToEnd();
}

bool Terminal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key; false lets the QTextEdit handle it.
        return handleKey(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

bool Terminal::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter, with or without the keypad bit, adds a newline; plain Enter echoes and runs
        // the whole field, and records history only if the line ran rather than being queued.
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            m_input->insertPlainText(QStringLiteral("\n"));
        } else {
            const QString text = m_input->toPlainText();
            echo(text);
            if (execute(text))
                addHistory(text);
        }
        return true;
    case Qt::Key_Up: {
        // Up starts from the newest entry. With 3 entries and index -1, it shows entry 2, then 1,
        // then 0; one more gives -1 and returns false, so the key moves the cursor inside the
        // field.
        const int at = (m_historyIndex < 0 ? m_history.size() : m_historyIndex) - 1;
        if (at < 0 || at >= m_history.size())
            return false;
        m_historyIndex = at;
        showInput(m_history.at(at));
        return true;
    }
    case Qt::Key_Down:
        // Down past the newest entry, or when not browsing, clears the field and stops browsing.
        if (m_historyIndex >= 0 && m_historyIndex + 1 < m_history.size()) {
            ++m_historyIndex;
            showInput(m_history.at(m_historyIndex));
        } else {
            m_input->clear();
            m_historyIndex = -1;
        }
        moveInputCursorToEnd();
        return true;
    case Qt::Key_Tab:
        complete();
        moveInputCursorToEnd();
        return true;
    default:
        return false;
    }
}

void Terminal::complete()
{
    const QString text = m_input->toPlainText();
    const int spaces = text.count(QLatin1Char(' '));
    // With no space, the first built-in or registered name that starts with the text replaces it,
    // with a trailing space; an empty field gives "hello". With more than one space, nothing is
    // completed.
    if (spaces == 0) {
        const QStringList candidates = m_commandOrder + m_outsideCommandNames;
        for (const QString &candidate : candidates) {
            if (candidate.startsWith(text)) {
                showInput(candidate + QLatin1Char(' '));
                break;
            }
        }
        return;
    }
    if (spaces > 1)
        return;
    const int space = text.indexOf(QLatin1Char(' '));
    const QString command = text.left(space);
    const QString completed = completeArgument(command, text.mid(space + 1));
    if (!completed.isNull()) {
        showInput(command + QLatin1Char(' ') + completed);
        return;
    }
    // Nothing to complete: a second Tab soon after lists or hints instead.
    if (!m_tabPending) {
        m_tabPending = true;
        m_tabTimer->start();
    }
}

// The argument with its last piece completed; a null text when nothing completes.
QString Terminal::completeArgument(const QString &command, const QString &argument)
{
    // Completes to the first child of the current node whose name is longer than the typed prefix;
    // an empty prefix completes nothing.
    if (command == QLatin1String("c")) {
        if (argument.isEmpty())
            return QString();
        const QStringList names = currentMobj()->cmobjNames(false);
        for (const QString &name : names) {
            if (name.startsWith(argument) && name.size() > argument.size())
                return name;
        }
        return QString();
    }
    if (command == QLatin1String("r") || command == QLatin1String("m")
        || command == QLatin1String("cd"))
        return completePath(command, argument);
    // Only the first letter is compared, in lower case, so "j" and "J" both lead to JSON. Import
    // stops completing once "=" has been typed.
    const QChar first = argument.isEmpty() ? QChar() : argument.at(0).toLower();
    if (command == QLatin1String("import")) {
        if (argument.contains(QLatin1Char('=')))
            return QString();
        if (first == QLatin1Char('j'))
            return QStringLiteral("JSON -data=");
        if (first == QLatin1Char('x'))
            return QStringLiteral("XML -data=");
        return QString();
    }
    if (command == QLatin1String("export")) {
        if (first == QLatin1Char('j'))
            return QStringLiteral("JSON");
        if (first == QLatin1Char('x'))
            return QStringLiteral("XML");
        return QString();
    }
    if (m_outsideCommandNames.contains(command) && !m_commandTable.contains(command)) {
        if (doral::BaseCommand *outside = doral::command()->get(command)) {
            const QString line = m_input->toPlainText();
            const QMetaObject::Connection connections[] = {
                connect(outside, &doral::BaseCommand::input, this, &Terminal::appendInput),
                connect(outside, &doral::BaseCommand::output, this, &Terminal::out),
                connect(outside, &doral::BaseCommand::error, this, &Terminal::error),
            };
            // A pending second Tab asks for a hint, otherwise for a completion. The command
            // answers through its own signals, and the null return leaves the field to what it
            // appends.
            if (m_tabPending)
                outside->autoHint(currentMobj(), line);
            else
                outside->autoComplete(currentMobj(), line);
            for (const QMetaObject::Connection &connection : connections)
                disconnect(connection);
        }
    }
    return QString();
}

QString Terminal::completePath(const QString &command, const QString &argument)
{
    // "m" resolves paths from the root, "r" and "cd" from the current node. For "a.b.c", prefix is
    // "a.b.", last is "c", and the children of rmobj("a.b") are searched.
    const doral::ModuleObject *base = command == QLatin1String("m")
                                          ? doral::ModuleManager::rootMobj()
                                          : currentMobj();
    const int dot = argument.lastIndexOf(QLatin1Char('.'));
    const QString prefix = dot < 0 ? QString() : argument.left(dot + 1);
    const QString last = argument.mid(dot + 1);
    const doral::ModuleObject *node = dot < 0 ? base : base->rmobj(argument.left(dot));
    if (m_tabPending) {
        // The second Tab lists the node's children and clears the flag, so the next Tab starts a
        // new pair; completion is still tried below.
        listChildren(node);
        m_tabPending = false;
    }
    // An empty last piece has nothing to extend.
    if (last.isEmpty())
        return QString();
    const QStringList names = node->cmobjNames(false);
    for (const QString &name : names) {
        if (name.startsWith(last) && name.size() > last.size())
            return prefix + name;
    }
    return QString();
}

void Terminal::listChildren(const doral::ModuleObject *node)
{
    const QStringList names = node->cmobjNames(false);
    if (names.isEmpty())
        out(tr("no cmobj"));
    else
        out(QStringLiteral("%1\n").arg(names.join(QLatin1String("\t "))));
}

void Terminal::logMessageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // A message that handing over a message causes would come straight back here.
    thread_local bool handling = false;
    // The flag is per thread, so messages from other threads are still handled while one thread is
    // in here.
    if (handling)
        return;
    handling = true;
    const QString text = hasColourFraming(message) ? message.mid(5, message.size() - 9)
                                                   : message;
    {
        QMutexLocker lock(&s_instanceMutex);
        // Messages come from any thread and while batches run; they always belong to this
        // window, so they are appended on the GUI thread once the running work is done.
        if (Terminal *terminal = s_instance) {
            // Queued to the terminal's thread with the terminal as context object, so Qt drops the
            // call if the terminal is deleted before it runs.
            QMetaObject::invokeMethod(
                terminal, [terminal, text] { terminal->appendOutput(text); },
                Qt::QueuedConnection);
        }
    }
    handling = false;
}
