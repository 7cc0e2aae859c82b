// The built-in commands of the terminal, one slot each; each receives the trimmed text
// after the command name.

#include "terminal/terminal.h"

#include "terminal/logindialog.h"

#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>
#include <core/finitenumber.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Printed by hello after the window title.
const char *const TerminalVersion = "4.7.20.37";
// Usages shorter than this are padded to it and then followed by a tab, so the descriptions line
// up.
constexpr int UsageWidth = 56;

struct UsageRow
{
    const char *usage;
    const char *description;
};

// The rows of help, in the order shown.
const UsageRow UsageTable[] = {
    {QT_TRANSLATE_NOOP("Terminal", "hello"), ""},
    {QT_TRANSLATE_NOOP("Terminal", "m [<full_name>]"),
     QT_TRANSLATE_NOOP("Terminal", "Enter module manager")},
    {QT_TRANSLATE_NOOP("Terminal", "c <name> | -i=<index>"),
     QT_TRANSLATE_NOOP("Terminal", "Visit cmobj of current mobj with given name or index")},
    {QT_TRANSLATE_NOOP("Terminal", "r | cd <relative_name>"),
     QT_TRANSLATE_NOOP("Terminal", "Visit rmobj of current mobj with relativ path")},
    {QT_TRANSLATE_NOOP("Terminal", "p [<level>]"),
     QT_TRANSLATE_NOOP("Terminal", "Visit pmobj of current mobj with level")},
    {QT_TRANSLATE_NOOP("Terminal", "names | ls"),
     QT_TRANSLATE_NOOP("Terminal", "Display cmobj names of current mobj")},
    {QT_TRANSLATE_NOOP("Terminal", "g | get"),
     QT_TRANSLATE_NOOP("Terminal", "Get value of current mobj")},
    {QT_TRANSLATE_NOOP("Terminal", "s | set [-null | -bool= | -int= | -double=]<value>"),
     QT_TRANSLATE_NOOP("Terminal", "Set value of current mobj or its rmobj")},
    {QT_TRANSLATE_NOOP("Terminal", "cp <full_name> [-nai] [-ar]"),
     QT_TRANSLATE_NOOP("Terminal", "Copy from given full name")},
    {QT_TRANSLATE_NOOP("Terminal", "clear [-nad] [-ov]"),
     QT_TRANSLATE_NOOP("Terminal", "Clear current item")},
    {QT_TRANSLATE_NOOP("Terminal", "insert <name>"),
     QT_TRANSLATE_NOOP("Terminal", "Insert a mobj with given name")},
    {QT_TRANSLATE_NOOP("Terminal", "remove <name>"),
     QT_TRANSLATE_NOOP("Terminal", "Remove the mobj with given name")},
    {QT_TRANSLATE_NOOP("Terminal", "import <JSON | XML> -data=<JSON_text | XML_text>"),
     QT_TRANSLATE_NOOP("Terminal", "Import data string with specific type")},
    {QT_TRANSLATE_NOOP("Terminal", "export <JSON | XML> [-c]"),
     QT_TRANSLATE_NOOP("Terminal",
                       "Export current mobj with specific type, option -c is compact")},
    {QT_TRANSLATE_NOOP("Terminal", "wait <msec>"),
     QT_TRANSLATE_NOOP("Terminal", "Wait for a period and cache future commands")},
    {QT_TRANSLATE_NOOP("Terminal", "sh [-v] <path>"),
     QT_TRANSLATE_NOOP("Terminal", "Run shell file with given path")},
    {QT_TRANSLATE_NOOP("Terminal", "log [-d | --disable]"),
     QT_TRANSLATE_NOOP("Terminal", "Install LOG message handler")},
    {QT_TRANSLATE_NOOP("Terminal", "su [-user=<user_name> -passwd=<password>]"),
     QT_TRANSLATE_NOOP("Terminal", "Enter root mode with given login info, you can also use "
                                   "dialog to input by input no parameters")},
};

QString usageRow(const QString &usage, const QString &description)
{
    // For example, "hello" (5 characters) gives two spaces, "hello", 51 spaces, a tab, a space and
    // the description; a usage of 56 characters or more gets only the single space.
    QString row = QStringLiteral("  ") + usage;
    if (usage.size() < UsageWidth)
        row += QString(UsageWidth - usage.size(), QLatin1Char(' ')) + QLatin1Char('\t');
    return row + QLatin1Char(' ') + description;
}

QString typeName(const QVariant &value)
{
    return QString::fromLatin1(value.typeName());
}

// What export shows for a JSON value that is neither an object nor an array.
QString jsonTypeWord(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("double");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Null: return QStringLiteral("null");
    default: return QStringLiteral("undefined");
    }
}

QString jsonValueText(const QJsonValue &value)
{
    // Null and undefined values give an empty text.
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(value.toDouble());
    case QJsonValue::String: return value.toString();
    default: return QString();
    }
}

// The text after the first occurrence of key up to the next space.
QString optionValue(const QString &args, const QString &key)
{
    // For example, "-user=root -passwd=x" with key "-passwd=" gives "x". The key is found anywhere
    // in the text, and the value stops at the first space after it.
    const int at = args.indexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int end = args.indexOf(QLatin1Char(' '), start);
    return args.mid(start, end < 0 ? -1 : end - start);
}

// "JSON" or "XML" at the start of the argument, in any case; empty otherwise.
QString dataKind(const QString &args)
{
    // Matched as a case-insensitive prefix and returned in upper case, so callers compare against
    // "JSON" and "XML" only.
    if (args.startsWith(QLatin1String("JSON"), Qt::CaseInsensitive))
        return QStringLiteral("JSON");
    if (args.startsWith(QLatin1String("XML"), Qt::CaseInsensitive))
        return QStringLiteral("XML");
    return QString();
}

QByteArray rootSalt()
{
    // Any fixed 54 bytes do, as long as the digests of the product description are made
    // with the same ones. Built here rather than stored as one literal.
    QByteArray salt;
    // Every byte falls in 33..126.
    for (int i = 0; i < 54; ++i)
        salt.append(char(33 + (i * 29 + 7) % 94));
    return salt;
}

} // namespace

QString Terminal::rootDigest(const QString &user, const QString &password)
{
    // The UTF-8 bytes of "user~password" are hashed together with the salt; execSu compares the
    // result with the strings in the "root" list.
    return doral::md5(QStringLiteral("%1~%2").arg(user, password).toUtf8(), rootSalt());
}

void Terminal::printPrompt()
{
    // The leading newline puts a blank line before "path>".
    out(tr("\n%1>").arg(m_currentPath));
}

void Terminal::enterNode(const doral::ModuleObject *node)
{
    // The root is stored as an empty path and any other node by its full name, so each later
    // command finds the current node again through currentMobj().
    if (node == doral::ModuleManager::rootMobj())
        m_currentPath.clear();
    else
        m_currentPath = node->fullName();
}

void Terminal::execHello(const QString &args)
{
    if (!args.isEmpty()) {
        unknownOption(args);
        return;
    }
    {
        // The output is cleared under the same mutex that appendOutput() takes; the constructor
        // runs this greeting first.
        QMutexLocker lock(&m_mutex);
        m_output->clear();
    }
    out(tr("Doral Terminal") + QLatin1Char(' ')
        + tr("[Version %1]").arg(QLatin1String(TerminalVersion)));
}

void Terminal::execHelp(const QString &args)
{
    // Only "-d" is accepted; it adds descriptions. Built-in rows come first, then registered
    // commands in the order they were added.
    const bool descriptions = args == QLatin1String("-d");
    if (!args.isEmpty() && !descriptions) {
        unknownOption(args);
        return;
    }
    out(tr("usage of termial:\n"));
    for (const UsageRow &row : UsageTable) {
        const QString description = descriptions && *row.description ? tr(row.description)
                                                                     : QString();
        out(usageRow(tr(row.usage), description));
    }
    for (const QString &name : qAsConst(m_outsideCommandNames)) {
        const doral::BaseCommand *command = doral::command()->get(name);
        // A name that the manager no longer returns is skipped.
        if (command)
            out(usageRow(command->usage(), descriptions ? command->description() : QString()));
    }
}

void Terminal::execM(const QString &args)
{
    if (args.isEmpty()) {
        m_currentPath.clear();
        printPrompt();
        return;
    }
    // The argument is a full name resolved from the root; an empty object means it does not exist,
    // and the current path stays unchanged.
    const doral::ModuleObject *node = doral::m(args);
    if (node->isEmptyMobj()) {
        out(tr("module not exists"));
        return;
    }
    enterNode(node);
    printPrompt();
}

void Terminal::execC(const QString &args)
{
    const doral::ModuleObject *current = currentMobj();
    const QString indexOption = QStringLiteral("-i=");
    const int at = args.indexOf(indexOption);
    // With "-i=2" the child at index 2 is chosen, and text that is not a number gives index 0.
    // Without the option, index is not used and the whole argument is the child's name.
    const int index = args.mid(at + indexOption.size()).toInt();
    const doral::ModuleObject *node = at >= 0 ? current->cmobj(index)
                                              : current->cmobj(args, false);
    if (node->isEmptyMobj())
        out(tr("cmobj not exists"));
    else
        enterNode(node);
    // The prompt is printed whether or not the move succeeded.
    printPrompt();
}

void Terminal::execR(const QString &args)
{
    // ".." moves up like p with no level.
    if (args == QLatin1String("..")) {
        execP(QString());
        return;
    }
    const doral::ModuleObject *current = currentMobj();
    if (current->hasRmobj(args))
        enterNode(current->rmobj(args));
    else
        out(tr("rmobj not exists"));
    printPrompt();
}

void Terminal::execP(const QString &args)
{
    int level = 0;
    // With no argument, level 0 goes to pmobj(); an argument must be a positive integer.
    if (!args.isEmpty()) {
        bool ok = false;
        level = args.toInt(&ok);
        if (!ok || level <= 0) {
            unknownOption(args);
            return;
        }
    }
    const doral::ModuleObject *node = currentMobj()->pmobj(level);
    if (node->isEmptyMobj())
        out(tr("pmobj not exists"));
    else
        enterNode(node);
    printPrompt();
}

void Terminal::execNames(const QString &args)
{
    if (!args.isEmpty()) {
        unknownOption(args);
        return;
    }
    // Unlike the Tab listing, a node without children prints nothing.
    const QStringList names = currentMobj()->cmobjNames(false);
    if (!names.isEmpty())
        out(names.join(QLatin1String("\t ")));
}

void Terminal::execGet(const QString &args)
{
    if (!args.isEmpty()) {
        unknownOption(args);
        return;
    }
    const QVariant value = currentMobj()->get(QVariant());
    out(tr("type: [%1], value: [%2]").arg(typeName(value), value.toString()));
}

void Terminal::execSet(const QString &args)
{
    QVariant value = args;
    const int equals = args.indexOf(QLatin1Char('='));
    // "-int=12" gives int 12 and "-int=x" gives 0; "-bool=TRUE" gives true and "-bool=yes" false.
    // An unknown option such as "-foo=1", or text without "=", is set as the whole string.
    if (args == QLatin1String("-null")) {
        value = QVariant();
    } else if (equals >= 0) {
        const QString option = args.left(equals);
        const QString text = args.mid(equals + 1);
        if (option == QLatin1String("-int"))
            value = text.toInt();
        else if (option == QLatin1String("-double"))
            value = doral::finiteNumber(text);
        else if (option == QLatin1String("-bool"))
            value = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    doral::ModuleObject *node = currentMobj();
    const QVariant old = node->get(QVariant());
    // Both the old and the new value are printed before set() runs, whatever set() then does.
    out(tr("ori\ttype: [%1], value: [%2]").arg(typeName(old), old.toString()));
    out(tr("new\ttype: [%1], value: [%2]").arg(typeName(value), value.toString()));
    node->set(this, value);
}

void Terminal::execCp(const QString &args)
{
    // Only the first word is the source. The flags are matched with a leading space, so they count
    // only after that word; " -nai" turns the third argument false.
    const QString name = args.trimmed().section(QLatin1Char(' '), 0, 0);
    // An empty name would give the root, and copy the whole tree into the current node.
    const doral::ModuleObject *source = name.isEmpty() ? doral::ModuleManager::emptyMobj()
                                                       : doral::m(name);
    currentMobj()->copyFrom(this, source, !args.contains(QLatin1String(" -nai")),
                            args.contains(QLatin1String(" -ar")));
}

void Terminal::execClear(const QString &args)
{
    // The flags are matched anywhere in the argument text.
    currentMobj()->clear(this, !args.contains(QLatin1String("-nad")),
                         args.contains(QLatin1String("-ov")));
}

void Terminal::execInsert(const QString &args)
{
    // The whole argument text is the name.
    if (currentMobj()->insert(this, args, false))
        out(tr("%1 inserted").arg(args));
    else
        out(tr("insert falied"));
}

void Terminal::execRemove(const QString &args)
{
    if (currentMobj()->remove(this, args, true))
        out(tr("%1 removed").arg(args));
    else
        out(tr("remove falied"));
}

void Terminal::execImport(const QString &args)
{
    const QString kind = dataKind(args);
    if (kind.isEmpty()) {
        unknownOption(args);
        return;
    }
    const QString marker = QStringLiteral("-data=");
    const int at = args.lastIndexOf(marker);
    // The data is everything after the last "-data=", or the whole argument when the marker is
    // missing: "JSON -data={"a":1}" gives {"a":1}.
    const QString data = at < 0 ? args : args.mid(at + marker.size());
    doral::ModuleObject *node = currentMobj();
    if (kind == QLatin1String("XML")) {
        if (!node->importFromXmlStr(this, data, true, true, false))
            out(tr("import failed: %1").arg(tr("not an XML text")));
        return;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &parse);
    // Importing the empty array of a failed parse would wipe the node over a typing slip.
    if (parse.error != QJsonParseError::NoError) {
        out(tr("import failed: %1").arg(parse.errorString()));
        return;
    }
    const QJsonObject object = document.object();
    // An array document, or an empty object, is passed as an array.
    const QJsonValue value = object.isEmpty() ? QJsonValue(document.array())
                                              : QJsonValue(object);
    node->importFromJson(this, value, true, true, false);
}

void Terminal::execExport(const QString &args)
{
    const QString kind = dataKind(args);
    if (kind.isEmpty()) {
        unknownOption(args);
        return;
    }
    // "-c" is matched anywhere in the arguments. For XML it selects indent -1 instead of 4.
    const bool compact = args.contains(QLatin1String("-c"));
    const doral::ModuleObject *node = currentMobj();
    if (kind == QLatin1String("XML")) {
        out(node->exportToXmlStr(compact ? -1 : 4, false));
        return;
    }
    const QJsonValue value = node->exportToJson(false);
    const QJsonDocument::JsonFormat format = compact ? QJsonDocument::Compact
                                                     : QJsonDocument::Indented;
    // A value that is neither an array nor an object is shown as its type and value.
    if (value.isArray())
        out(QString::fromUtf8(QJsonDocument(value.toArray()).toJson(format)));
    else if (value.isObject())
        out(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(format)));
    else
        out(tr("type: [%1], value: [%2]").arg(jsonTypeWord(value), jsonValueText(value)));
}

void Terminal::execWait(const QString &args)
{
    bool ok = false;
    const int msec = args.toInt(&ok);
    if (!ok || msec <= 0) {
        unknownOption(args);
        return;
    }
    // From now on, execute() queues lines until the timeout, and a later wait restarts the timer
    // with its own length. Lines after a wait in an sh file are queued, not run.
    m_waitTimer->start(msec);
}

void Terminal::execSh(const QString &args)
{
    const bool verbose = args.startsWith(QLatin1String("-v"));
    // "-v" and the one character after it are skipped.
    const QString path = verbose ? args.mid(3) : args;
    if (m_shDepth >= MaxShDepth) {
        // Every running level stops, so a file that runs itself twice per level does not
        // print this once per branch.
        m_shAborted = true;
        out(tr("sh nested deeper than %1 levels: %2").arg(QString::number(MaxShDepth), path));
        return;
    }
    QFile file;
    switch (openShFile(path, &file)) {
    case ShFile::Opened:
        break;
    case ShFile::NotRegular:
        out(tr("sh runs regular files only: %1").arg(path));
        return;
    case ShFile::CannotOpen:
        out(tr("cannot open sh file: %1").arg(args));
        return;
    }
    // The depth counts the sh levels now running; the abort flag is reset only when the outermost
    // level returns.
    ++m_shDepth;
    int number = 0;
    while (!m_shAborted && !file.atEnd()) {
        // One byte more than a line may hold tells a line that is too long.
        QByteArray bytes = file.readLine(MaxShLineBytes + 2);
        // The count includes blank lines, so messages give file line numbers.
        ++number;
        if (bytes.size() > MaxShLineBytes && !bytes.endsWith('\n')) {
            out(tr("sh line %1 longer than %2 bytes, file stopped: %3")
                    .arg(number).arg(MaxShLineBytes).arg(path));
            break;
        }
        QString line = QString::fromUtf8(bytes);
        // Removes both LF and CRLF endings.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (verbose)
            echo(line);
        const bool ran = execute(line);
        // Verbose mode records history only for lines that ran, not for lines queued by a wait.
        if (verbose && ran)
            addHistory(line);
    }
    if (--m_shDepth == 0)
        m_shAborted = false;
}

Terminal::ShFile Terminal::openShFile(const QString &path, QFile *file)
{
    // Opened without waiting and looked at before anything is read: a FIFO or a device
    // would hold the GUI thread (screen and controller link) until someone writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ShFile::CannotOpen;
    struct stat info;
    // A failed fstat is also reported as NotRegular.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ShFile::NotRegular;
    }
    // With AutoCloseHandle the QFile owns the descriptor once opened; on failure it is closed
    // here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ShFile::CannotOpen;
    }
    return ShFile::Opened;
}

void Terminal::execLog(const QString &args)
{
    if (args.isEmpty()) {
        // Repeating the command changes nothing and prints nothing, and the same holds for
        // disabling twice.
        if (!m_handlerInstalled) {
            qInstallMessageHandler(&Terminal::logMessageHandler);
            m_handlerInstalled = true;
            out(tr("log tracking is %1").arg(QStringLiteral("on")));
        }
        return;
    }
    if (args == QLatin1String("-d") || args == QLatin1String("--disable")) {
        if (m_handlerInstalled) {
            qInstallMessageHandler(nullptr);
            m_handlerInstalled = false;
            out(tr("log tracking is %1").arg(QStringLiteral("off")));
        }
        return;
    }
    unknownOption(args);
}

void Terminal::execSu(const QString &args)
{
    // su with no arguments in root mode logs out.
    if (m_rootMode && args.isEmpty()) {
        m_rootMode = false;
        m_prompt->setText(tr(">"));
        out(tr("root user logout"));
        return;
    }
    QString user;
    QString password;
    // The dialog is used only when the window is visible; otherwise the options are parsed, and
    // empty arguments end in the empty-credentials message.
    if (args.isEmpty() && isVisible()) {
        if (!askLogin(&user, &password))
            return;
    } else {
        user = optionValue(args, QStringLiteral("-user="));
        password = optionValue(args, QStringLiteral("-passwd="));
    }
    if (user.isEmpty() || password.isEmpty()) {
        out(tr("empty user or password"));
        return;
    }
    // A console client guessing passwords gets one try per delay (also from sh files).
    if (const int wait = loginWaitMs(m_currentClient)) {
        // Seconds are rounded up: 1500 ms shows "2 s".
        out(tr("su refused: next try in %1 s").arg((wait + 999) / 1000));
        return;
    }
    const QString digest = rootDigest(user, password);
    const QJsonArray digests = doral::productValue(QStringLiteral("root")).toArray();
    // Each string in the product description's "root" array is compared with the digest. A match
    // clears this client's failures.
    for (const QJsonValue &allowed : digests) {
        if (allowed.toString() == digest) {
            m_loginFailures.remove(m_currentClient);
            m_rootMode = true;
            m_prompt->setText(QStringLiteral("#"));
            out(tr("login to root user"));
            return;
        }
    }
    // Failures are counted only for console clients, so the window itself is never delayed.
    if (!m_currentClient.isEmpty()) {
        LoginFailures &failures = m_loginFailures[m_currentClient];
        failures.retry.setRemainingTime(loginDelayMs(++failures.count));
    }
    out(tr("incorrect password attempts"));
}

int Terminal::loginWaitMs(const QString &client) const
{
    const auto it = m_loginFailures.constFind(client);
    // Gives 0 for a client with no failures or an expired deadline; negative remaining times are
    // clamped to 0.
    return it == m_loginFailures.constEnd() ? 0 : int(qMax<qint64>(0, it->retry.remainingTime()));
}

int Terminal::loginDelayMs(int failures)
{
    // 1 failure gives 1000 ms, 2 give 2000, 5 give 16000, and 6 would give 32000, capped to 30000.
    if (failures <= 0)
        return 0;
    // 1 s, 2 s, 4 s, ... capped; the shift stays small whatever the count.
    return int(qMin<qint64>(MaxLoginDelayMs,
                            qint64(FirstLoginDelayMs) << qMin(failures - 1, 16)));
}

bool Terminal::askLogin(QString *user, QString *password)
{
    // While the prompt runs, the flag keeps drainWaitQueue() idle, whether the prompt is the
    // dialog or the test replacement.
    m_loginOpen = true;
    const bool accepted = m_loginPrompt ? m_loginPrompt(user, password)
                                        : LoginDialog::ask(this, user, password);
    m_loginOpen = false;
    // Lines held back while the dialog was open go on where they stopped.
    if (!m_waitQueue.isEmpty() && !m_waitTimer->isActive())
        m_waitTimer->start(2);
    return accepted;
}
