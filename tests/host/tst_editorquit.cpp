// The station with the main module, its program editor holding an edit not written yet (the
// save button orange, the write still seconds away): the window's close, which asked the
// person to save first, leaves the module as it was written; a quit by signal, which asks
// nobody, writes the edit before the modules detach, as a save would, without starting an
// analysis.

#include "doral.h"
#include "quitsignals.h"
#include "runfolder.h"
#include "stationhost.h"

#include "editor/knscintilla.h"
#include "editor/scintilla.h"
#include "frame/plova.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>

#include <QMainWindow>
#include <QSignalSpy>

#include <csignal>
#include <memory>

namespace {

const QByteArray Module = "GLOBAL PROC main()\r\n"
                          "ENDPROC\r\n";
const QString Edit = QStringLiteral("    Print(\"edit two\")\n");
const QByteArray Edited = "GLOBAL PROC main()\r\n"
                          "    Print(\"edit two\")\r\n"
                          "ENDPROC\r\n";
const QString ModuleFile = QStringLiteral("workspace/LOCALHOST/cell1/task0/main.mod");

} // namespace

class TestEditorQuit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowCloseKeepsTheModuleAsWritten();
    // Last: the signal's quit stays asked for the rest of the process.
    void quitSignalWritesTheEditFirst();

private:
    // The station's editor with the module loaded and the edit typed, not written yet.
    KNScintilla *editModule();

    std::unique_ptr<RunFolder> m_run;
    std::unique_ptr<Host> m_host;
};

void TestEditorQuit::initTestCase()
{
    // The question of the window's close is answered Ok.
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
}

void TestEditorQuit::init()
{
    m_run.reset(new RunFolder);
    QVERIFY(m_run->writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"));
    QVERIFY(m_run->writeFile(ModuleFile, Module));
    m_run->setProduct(stationProduct(QSize(1280, 800)));
    // The library the host loads is the one linked here: its resources before the host.
    QVERIFY(!plova::Plova::exitQuestion().isEmpty());
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    m_host.reset(new Host);
    m_host->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window));
}

void TestEditorQuit::cleanup()
{
    m_host.reset();
    m_run.reset();
}

void TestEditorQuit::cleanupTestCase()
{
    mestra::ManagerHelper::setAutoAnswer(nullptr);
}

KNScintilla *TestEditorQuit::editModule()
{
    auto *editor = m_host->window->findChild<KNScintilla *>();
    if (!editor || !editor->loadFile(m_run->path(ModuleFile), KN::Saved))
        return nullptr;
    editor->textControl()->insertAt(Edit, 1, 0);
    return editor->editStatus() == KN::NotSaved ? editor : nullptr;
}

// The window's close: the exit question asked the person to save, and programs are not
// saved on the way out.
void TestEditorQuit::windowCloseKeepsTheModuleAsWritten()
{
    KNScintilla *editor = editModule();
    QVERIFY(editor);

    QVERIFY(m_host->window->close());
    m_host.reset();

    QCOMPARE(m_run->readFile(ModuleFile), Module);
}

void TestEditorQuit::quitSignalWritesTheEditFirst()
{
    host::QuitSignals::install();
    KNScintilla *editor = editModule();
    QVERIFY(editor);
    QVERIFY(KNHelper::instance());
    QSignalSpy analysis(KNHelper::instance(), &KNHelper::startToAnalyseKNFile);
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project.task.built"),
                                          true);

    raise(SIGTERM);

    // Written on the quit, before the detach (the host still stands).
    QTRY_COMPARE(m_run->readFile(ModuleFile), Edited);
    QVERIFY(m_run->readFile(QStringLiteral("log/global.log")).contains(": the station quits\n"));
    QCOMPARE(editor->editStatus(), KN::Saved);
    QCOMPARE(analysis.count(), 0);
    // As after any write of a module: the build is stale.
    QCOMPARE(doral::m(QStringLiteral("plova.project.task.built"))->getBool(true), false);
    m_host.reset();
    QCOMPARE(m_run->readFile(ModuleFile), Edited);
}

QTEST_MAIN(TestEditorQuit)
#include "tst_editorquit.moc"
