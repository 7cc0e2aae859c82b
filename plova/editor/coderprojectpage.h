#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>

class KNScintilla;
class ModMenu;
class OutputWidget;
class PPMenu;
class ProgramMenu;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace doral {
class ModuleObject;
}

namespace plova {

// The program editor page of the project module. A task is a program here and a module of
// the task a file. The page opens one task and one of its modules in its text editor, lets
// the operator pick another task or module, moves the controller's program pointer (to
// "main", to the cursor line or to a routine), asks the controller to check the program,
// switches the run between cycle and once, follows the execution and advance pointers, and
// shows the program's print lines and alarms in the output panel. The robot's mode, power,
// state and the user level decide whether the editor may be edited.
//
// Before a pointer move or a check the module is saved and the project rebuilt and pushed,
// so the controller runs what the screen shows; while the text could not be saved nothing is
// sent. Controller lines count from 1 in the build copy, which has a header line in front:
// editor line n is controller line n + 2.
class PLOVA_EXPORT CoderProjectPage : public mestra::BasePage
{
    Q_OBJECT
public:
    CoderProjectPage(QWidget *parentWidget, QObject *parent = nullptr);
    ~CoderProjectPage() override;

    QWidget *wgt() override { return m_wgt; }

    QString currentProgram() const { return m_program; }
    QString currentFile() const { return m_file; }
    KNScintilla *editor() const { return m_editor; }
    OutputWidget *outputWidget() const { return m_output; }
    // The builder's name lists wait for the record lists to be quiet before they are read.
    bool isEmpressionReloadQueued() const { return m_empressionQueued; }

public slots:
    void reloadProgram(QString name);
    void reloadFile(QString name);
    void refreshPP();
    void updatePP(doral::ModuleObject *pointer_mobj);
    void addProgram(QString program_name);
    void removeProgram(QString program_name);
    void handleAnalysedFile(QObject *context, QString file_name);
    void handleAnalysedProgram(QObject *context);
    void reloadEmpression(doral::ModuleObject *changed_mobj);
    void updateAvailability() override;

    void init() override;
    void render() override;
    void detach() override;

private:
    void setupUi(QWidget *parentWidget);
    QStringList programNames() const;
    QStringList fileNames() const;
    QStringList routineNames() const;
    void onTaskActivated(doral::ModuleObject *item, int kind);
    void reloadEmpressionWhenQuiet();
    void showProgramMenu();
    void showFileMenu();
    void showPPMenu();
    void movePP();
    void check();
    void toggleLoop();
    void setLoopIcon(bool loop);
    void showOutput();
    void onSaved();
    // Saves the module, rebuilds and pushes the project; false (reported) when the
    // controller must not be asked now.
    bool prepareRun();
    // Sends a filled request; false (reported) when it could not go out.
    bool send(const QString &request);
    void error(const QString &text);

    QPointer<QWidget> m_wgt;
    bool m_empressionQueued = false;
    QElapsedTimer m_listsChanged;      // since the last change of a record list
    QElapsedTimer m_empressionWaiting; // since the first change the builder has not read
    QString m_program;
    QString m_file;
    ProgramMenu *m_programMenu = nullptr;
    ModMenu *m_fileMenu = nullptr;
    PPMenu *m_ppMenu = nullptr;
    OutputWidget *m_output = nullptr;

    QWidget *m_wgtTop = nullptr;
    QPushButton *m_btnProgram = nullptr;
    QLabel *m_lblSplitter = nullptr;
    QPushButton *m_btnFile = nullptr;
    QPushButton *m_btnPPMain = nullptr;
    QPushButton *m_btnPPCursor = nullptr;
    QPushButton *m_btnFunc = nullptr;
    QPushButton *m_btnCheck = nullptr;
    QPushButton *m_btnLoop = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QStackedWidget *m_stkWgt = nullptr;
    KNScintilla *m_editor = nullptr;
};

} // namespace plova
