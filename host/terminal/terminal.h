#ifndef DORAL_TERMINAL_TERMINAL_H
#define DORAL_TERMINAL_TERMINAL_H

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QWidget>

#include <functional>

class Highlighter;
class QFile;
class QLabel;
class QTextBrowser;
class QTextEdit;
class QTimer;

namespace doral {
class ModuleObject;
}

// The engineering console: a small dark window in which one-line commands browse and edit
// the module-object tree, run command files, follow the process's log messages and run
// the commands that libraries register with the command manager. The console server
// feeds remote lines through execute() and receives their output while its client is
// current.
//
// There is one terminal per process (instance()); it lives until the application's event
// loop has ended. Everything runs on the GUI thread except logMessageHandler().
class Terminal : public QWidget
{
    Q_OBJECT

public:
    // Asks for root credentials; false when the user cancels. The default shows the modal
    // login dialog; tests put an answer in its place.
    using LoginPrompt = std::function<bool(QString *user, QString *password)>;

    // Deepest nesting of sh files running each other.
    static constexpr int MaxShDepth = 16;
    static constexpr int MaxHistory = 128;
    static constexpr int FirstLoginDelayMs = 1000;
    static constexpr int MaxLoginDelayMs = 30000;
    // Longest line of an sh file; a longer one stops the file.
    static constexpr int MaxShLineBytes = 1024 * 1024;

    static Terminal *instance();

    // Runs one line, or holds it back while a wait runs: false only when the line was
    // queued. Neither echoes nor records history.
    bool execute(const QString &line);
    // The console client that receives output; empty means this window.
    void setCurrentClient(const QString &name);
    QString currentClient() const { return m_currentClient; }

    doral::ModuleObject *currentMobj() const;
    QString currentPath() const { return m_currentPath; }
    bool isRootMode() const { return m_rootMode; }
    QStringList history() const { return m_history; }
    QStringList outsideCommandNames() const { return m_outsideCommandNames; }
    bool isWaiting() const;
    bool isLogTracking() const { return m_handlerInstalled; }

    // Clears the input field and shows the line after the current path; a su line is
    // shown as "su" alone so that no password is shown.
    void echo(const QString &line);
    void addHistory(const QString &line);

    void setLoginPrompt(const LoginPrompt &prompt) { m_loginPrompt = prompt; }
    // After a failed su from a console client, that client's next login is refused for
    // loginDelayMs(failures in a row): 1 s, doubling up to 30 s, until a login succeeds.
    // The remaining time for a client, 0 when it may try.
    int loginWaitMs(const QString &client) const;
    static int loginDelayMs(int failures);
    // The digest that the product description's "root" list holds for a user and password.
    static QString rootDigest(const QString &user, const QString &password);

    // Installed by the log command; strips the colour framing of the core loggers' console
    // lines and hands the text to the GUI thread.
    static void logMessageHandler(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message);

public slots:
    void out(const QString &msg);
    void error(const QString &msg);
    void appendInput(const QString &text);
    void unknownOption(const QString &option);
    void execUnknown(const QString &param);

    void execHello(const QString &args);
    void execHelp(const QString &args);
    void execM(const QString &args);
    void execC(const QString &args);
    void execR(const QString &args);
    void execP(const QString &args);
    void execNames(const QString &args);
    void execGet(const QString &args);
    void execSet(const QString &args);
    void execCp(const QString &args);
    void execClear(const QString &args);
    void execInsert(const QString &args);
    void execRemove(const QString &args);
    void execImport(const QString &args);
    void execExport(const QString &args);
    void execWait(const QString &args);
    void execSh(const QString &args);
    void execLog(const QString &args);
    void execSu(const QString &args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (Terminal::*)(const QString &);

    Terminal();
    ~Terminal() override;

    void buildForm();
    void fillCommandTable();
    void onCommandAdded(const QString &name);
    void onCommandRemoved(const QString &name);
    void runOutsideCommand(const QString &name, const QString &args);
    void drainWaitQueue();

    // Output area, always this window; an empty text gives an empty line.
    void appendOutput(const QString &text);
    void scrollOutputToEnd();
    void showInput(const QString &text);
    void moveInputCursorToEnd();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void browseHistory(int step);

    void complete();
    QString completeArgument(const QString &command, const QString &argument);
    QString completePath(const QString &command, const QString &argument);
    void listChildren(const doral::ModuleObject *node);
    void startTabWindow();

    void printPrompt();
    void enterNode(const doral::ModuleObject *node);
    bool askLogin(QString *user, QString *password);

    enum class ShFile { Opened, NotRegular, CannotOpen };
    static ShFile openShFile(const QString &path, QFile *file);

    QTextBrowser *m_output = nullptr;
    QTextEdit *m_input = nullptr;
    QLabel *m_prompt = nullptr;
    Highlighter *m_inputHighlighter = nullptr;
    Highlighter *m_outputHighlighter = nullptr;

    QString m_currentPath;
    bool m_rootMode = false;
    bool m_tabPending = false;
    QTimer *m_tabTimer = nullptr;
    QStringList m_history;
    int m_historyIndex = -1;
    QStringList m_commandOrder;
    QHash<QString, Handler> m_commandTable;
    QStringList m_outsideCommandNames;
    QStringList m_waitQueue;
    QTimer *m_waitTimer = nullptr;
    bool m_handlerInstalled = false;
    QString m_currentClient;
    QMutex m_mutex;
    int m_shDepth = 0;
    // Set when the depth bound is hit: every running sh level stops.
    bool m_shAborted = false;
    // A modal login runs its own event loop: the wait queue must not run lines inside it.
    bool m_loginOpen = false;
    LoginPrompt m_loginPrompt;
    struct LoginFailures
    {
        int count = 0;
        QDeadlineTimer retry;
    };
    QHash<QString, LoginFailures> m_loginFailures;
};

#endif
