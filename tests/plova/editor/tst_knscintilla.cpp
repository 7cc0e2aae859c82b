// The text editor page: loading and writing program modules (line ends, encodings, unreadable
// files), text that could not be written is kept and written later, the save countdown, the
// edit status on the save button, line commands, pointer markers, search and replace, the
// builder panel and the look in both themes.

#include "editorfixture.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/knsearchwidget.h"
#include "editor/scintilla.h"
#include "language/knanalyser.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/thememanager.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

using mestra::ThemeManager;

namespace {

// Lists every entry in the folder, hidden and system ones too, so a save that leaves any other
// file beside the module shows up.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// The themeIcon property holds a group and an icon name. The second is returned, and it is empty
// when the property is missing.
QString iconOf(QAbstractButton *button)
{
    return button->property("themeIcon").toStringList().value(1);
}

// A fields left at -1 mark "not given". Selection{1, 1} sets only lineFrom and indexFrom, which
// tests read as a cursor position.
struct Selection {
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
};

} // namespace

// Lets Selection be a QTest data column; initTestCase registers it.
Q_DECLARE_METATYPE(Selection)

class TestKNScintilla : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadReadsAndSaveWritesCrLfUtf8_data();
    void loadReadsAndSaveWritesCrLfUtf8();
    void unreadableFileClearsAndWritesNothing_data();
    void unreadableFileClearsAndWritesNothing();
    void undoStopsAtTheLoadedText();
    void everyWriteAsksForAnalysisThenSignalsSaved();
    void failedSaveKeepsTheTextAndRetries();
    void saveReplacesALinkAtTheModule_data();
    void saveReplacesALinkAtTheModule();
    void saveKeepsTheModulesMode();
    void quitBySignalWritesWhatASaveWrites_data();
    void quitBySignalWritesWhatASaveWrites();
    void unsavedMarkSurvivesLockedStatuses();
    void loadAfterFailedSaveAsks_data();
    void loadAfterFailedSaveAsks();
    void loadWithPendingTextSavesTheOldModule();
    void loadDoesNotWriteAnEmptiedEditor();
    void changeWritesAfterTheCountdown();
    void typingPostponesTheWrite();
    void realCountdownIsFiveSeconds();
    void statusDecidesIconsAndEditing_data();
    void statusDecidesIconsAndEditing();
    void runningStatusTurnsItsIcon();
    void jsonModeKeepsTheBuilderClosed();
    void builderOpensOnTheLineUnderTheCursor();
    void lineCommands_data();
    void lineCommands();
    void commentKeepsTheSelectedLines();
    void pointerMarkers();
    void search_data();
    void search();
    void replaceUsesThePatternAndReplaceAllThePlainText_data();
    void replaceUsesThePatternAndReplaceAllThePlainText();
    void searchBarSitsInTheTopRightCorner();
    void builderPanelFollowsModuleAndLine();
    void builderGetsItsLookWhenFirstOpened_data();
    void builderGetsItsLookWhenFirstOpened();
    void rendersInBothThemes_data();
    void rendersInBothThemes();

private:
    // A shown editor in program mode with the module text loaded and editable.
    void open(const QByteArray &bytes, KN::EditStatus status = KN::Saved);
    // Focuses the text control first so the keys land there and count as a person's edit.
    void type(const QString &text);
    QPushButton *button(const QString &name) const;
    // The info label's text, or an empty string while the label is hidden within the editor.
    QString info() const;

    // Made once for the run. The folder and editor below are remade for every test.
    std::unique_ptr<EditorFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<KNScintilla> m_editor;
    // Points to task/main.mod, so a test can remove the whole task folder to make writes fail.
    QString m_path;
};

void TestKNScintilla::initTestCase()
{
    qRegisterMetaType<Selection>();
    m_fixture.reset(new EditorFixture);
}

void TestKNScintilla::init()
{
    // A fresh temporary folder for each test, removed with everything in it in cleanup.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("task"));
    m_path = m_dir->filePath("task/main.mod");
    m_editor.reset(new KNScintilla);
    // Mode 0 is program mode; setting 1 closes the builder and disables its button.
    m_editor->setFileMode(0);
    m_editor->resize(900, 600);
    m_editor->show();
    m_editor->activateWindow();
    // Keys, focus and visibility checks need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_fixture->takeMessages(QString());
    // Messages and questions left from construction or an earlier test are dropped.
    m_fixture->questions.clear();
}

void TestKNScintilla::cleanup()
{
    m_editor.reset();
    m_dir.reset();
}

void TestKNScintilla::open(const QByteArray &bytes, KN::EditStatus status)
{
    QVERIFY(EditorFixture::writeFile(m_path, bytes));
    QVERIFY(m_editor->loadFile(m_path, status));
}

void TestKNScintilla::type(const QString &text)
{
    m_editor->textControl()->setFocus();
    QTest::keyClicks(m_editor->textControl(), text);
}

QPushButton *TestKNScintilla::button(const QString &name) const
{
    return m_editor->findChild<QPushButton *>(name);
}

QString TestKNScintilla::info() const
{
    auto *label = m_editor->findChild<QLabel *>("lblInfo");
    return label->isVisibleTo(m_editor.get()) ? label->text() : QString();
}

void TestKNScintilla::loadReadsAndSaveWritesCrLfUtf8_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // Columns: bytes on disk, the text shown with LF line ends, and the bytes written after typing
    // X at the start. Every line end is written as CR LF; a last line without one stays without.
    QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n" << QByteArray("Xa\r\nb\r\n");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n" << QByteArray("Xa\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << "a\nb\nc" << QByteArray("Xa\r\nb\r\nc");
    // The byte order mark does not reach the text and is not written back.
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF// \xE4\xB8\xAD\r\n") << QString::fromUtf8("// \xE4\xB8\xAD\n")
        << QByteArray("X// \xE4\xB8\xAD\r\n");
    // "中文" in GB18030 comes back in UTF-8.
    QTest::newRow("GB18030") << QByteArray("// \xD6\xD0\xCE\xC4\r\n")
                             << QString::fromUtf8("// \xE4\xB8\xAD\xE6\x96\x87\n")
                             << QByteArray("X// \xE4\xB8\xAD\xE6\x96\x87\r\n");
}

void TestKNScintilla::loadReadsAndSaveWritesCrLfUtf8()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    open(file);
    QCOMPARE(m_editor->textControl()->text(), text);
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    QCOMPARE(m_editor->baseName(), QStringLiteral("main"));
    QCOMPARE(info(), QStringLiteral("Loaded from main"));
    // Loading alone leaves the file's bytes untouched.
    QCOMPARE(EditorFixture::readFile(m_path), file); // loading writes nothing

    // The cursor sits at the start after a load, so X comes before the first character.
    type("X");
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    // saveNow writes at once, without the countdown.
    m_editor->saveNow();
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    QCOMPARE(EditorFixture::readFile(m_path), written);
    QCOMPARE(info(), QStringLiteral("Saved to main"));
}

void TestKNScintilla::unreadableFileClearsAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "gone.mod";
    QTest::newRow("a folder") << "task";
    // An empty path is given as a null QString by the test.
    QTest::newRow("empty path") << "";
}

void TestKNScintilla::unreadableFileClearsAndWritesNothing()
{
    QFETCH(QString, name);
    // A readable module is loaded first, so the test shows the failed load clearing it.
    open("GLOBAL PROC main()\nENDPROC\n");
    const QString path = name.isEmpty() ? QString() : m_dir->filePath(name);

    // loadFile reports success even for an unreadable path; the editor becomes Uneditable with
    // empty text.
    QVERIFY(m_editor->loadFile(path, KN::Saved));
    QCOMPARE(m_editor->editStatus(), KN::Uneditable);
    QCOMPARE(m_editor->textControl()->text(), QString());
    QVERIFY(m_editor->textControl()->isReadOnly());
    QCOMPARE(info(), QStringLiteral("Cleared"));
    QCOMPARE(iconOf(button("btnSave")), QStringLiteral("uneditable"));
    QVERIFY(!button("btnSave")->isEnabled());
    QVERIFY(!button("btnEmpression")->isEnabled());

    // Nothing can be typed, nothing is written, and a status change keeps it so.
    type("X");
    m_editor->saveNow();
    // A status change afterwards neither restores editing nor writes.
    m_editor->changeEditStatus(KN::System);
    // No file is created at the missing path, the folder stays a folder, and the old module keeps
    // its bytes.
    QVERIFY(!QFileInfo(m_dir->filePath("gone.mod")).exists());
    QVERIFY(QFileInfo(m_dir->filePath("task")).isDir());
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("GLOBAL PROC main()\nENDPROC\n"));
}

void TestKNScintilla::undoStopsAtTheLoadedText()
{
    open("first\n");
    const QString other = m_dir->filePath("task/other.mod");
    QVERIFY(EditorFixture::writeFile(other, "second\n"));
    // Loading another module starts a fresh undo history, so undo cannot bring back the first
    // module's text.
    QVERIFY(m_editor->loadFile(other, KN::Saved));
    m_editor->textControl()->undo();
    QCOMPARE(m_editor->textControl()->text(), QStringLiteral("second\n"));
    QCOMPARE(m_editor->editStatus(), KN::Saved);
}

void TestKNScintilla::everyWriteAsksForAnalysisThenSignalsSaved()
{
    open("GLOBAL PROC main()\nENDPROC\n");
    QSignalSpy analysed(m_fixture->helper->analyser(), &KNAnalyser::fileAnalysed);
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    // What the program editor page does with each write.
    doral::ModuleManager::rootMobj()->set(nullptr, "plova.project.task.built", true);
    connect(m_editor.get(), &KNScintilla::saved, this, [] {
        doral::ModuleManager::rootMobj()->set(nullptr, "plova.project.task.built", false);
    });
    doral::ModuleObject *built = doral::m("plova.project.task.built");

    // With nothing changed, saveNow writes nothing and emits nothing, so the mark stays.
    m_editor->saveNow(); // nothing changed: nothing written
    QCOMPARE(saved.count(), 0);
    QVERIFY(built->getBool());

    m_editor->textControl()->insertAt("\tVAR int n1 = 0\n", 1, 0);
    m_editor->saveNow();
    QCOMPARE(saved.count(), 1);
    QVERIFY(!built->getBool());
    // Analysis runs asynchronously, so the test waits. It arrives with the editor as sender and
    // the module's base name.
    QTRY_COMPARE(analysed.count(), 1);
    QCOMPARE(analysed.first().at(0).value<QObject *>(), m_editor.get());
    QCOMPARE(analysed.first().at(1).toString(), QStringLiteral("main"));
    // The analysis read back reflects the written text: the inserted line makes this value 2.
    QCOMPARE(m_fixture->helper->analyser()->value("main.func.all.main.e").toInt(), 2);

    doral::ModuleManager::rootMobj()->set(nullptr, "plova.project.task.built", true);
    type("x");
    // The save button writes just as saveNow does, and starts another analysis.
    button("btnSave")->click();
    QCOMPARE(saved.count(), 2);
    QVERIFY(!built->getBool());
    QTRY_COMPARE(analysed.count(), 2);
}

void TestKNScintilla::failedSaveKeepsTheTextAndRetries()
{
    open("a\n");
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    // Removing the module's folder makes the next write fail.
    QVERIFY(QDir(m_dir->filePath("task")).removeRecursively());
    type("b");
    m_editor->saveNow();

    QCOMPARE(saved.count(), 0);
    const QStringList errors = m_fixture->takeMessages("error");
    QCOMPARE(errors.size(), 1);
    // The single error message names the module's full path.
    QVERIFY2(errors.first().contains(m_path), qPrintable(errors.first()));
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    QVERIFY(m_editor->isModifiedSinceSave());
    QCOMPARE(iconOf(button("btnSave")), QStringLiteral("not_saved"));
    QVERIFY(button("btnSave")->isEnabled());
    QVERIFY(!m_editor->textControl()->isReadOnly());
    // The typed b stays in front of the loaded a.
    QCOMPARE(m_editor->textControl()->text(), QStringLiteral("ba\n"));

    // A change retries after the countdown; it fails again and keeps the text.
    m_editor->setSaveDelay(10);
    type("c");
    // The retry fails again, with exactly one new error.
    QTRY_COMPARE(m_fixture->count("error"), 1);
    m_fixture->takeMessages(QString());
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);

    // Ctrl+S once the folder is back writes it.
    QVERIFY(QDir(m_dir->path()).mkpath("task"));
    m_editor->textControl()->setFocus();
    // Ctrl+S on the text control writes at once. c, typed after b, is in the bytes.
    QTest::keyClick(m_editor->textControl(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("bca\r\n"));
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    QCOMPARE(iconOf(button("btnSave")), QStringLiteral("saved"));
    QVERIFY(!m_editor->isModifiedSinceSave());
}

void TestKNScintilla::saveReplacesALinkAtTheModule_data()
{
    // The second row's link points to a file that does not exist.
    QTest::addColumn<bool>("dangling");
    QTest::newRow("a link to an outside file") << false;
    QTest::newRow("a dangling link") << true;
}

// The module swapped for a link after the load: the save puts the module itself back, a
// regular file with the edit, and never writes where the link points.
void TestKNScintilla::saveReplacesALinkAtTheModule()
{
    QFETCH(bool, dangling);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString target = outside.filePath("target.mod");
    if (!dangling)
        QVERIFY(EditorFixture::writeFile(target, "outside\n"));
    open("a\n");
    // After the load, the module is swapped for a symbolic link, while the editor still holds
    // "a\n".
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QFile::link(target, m_path));

    type("b");
    m_editor->saveNow();

    QCOMPARE(m_editor->editStatus(), KN::Saved);
    const QFileInfo module(m_path);
    // The save replaced the link itself with a regular file.
    QVERIFY(!module.isSymLink());
    QVERIFY(module.isFile());
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("ba\r\n"));
    // Nothing else is left in the task folder, so no temporary file survives the save.
    QCOMPARE(entries(m_dir->filePath("task")), QStringList{"main.mod"});
    // For a dangling link the target is never created; an existing target keeps its bytes.
    QCOMPARE(entries(outside.path()), dangling ? QStringList() : QStringList{"target.mod"});
    if (!dangling)
        QCOMPARE(EditorFixture::readFile(target), QByteArray("outside\n"));
}

void TestKNScintilla::saveKeepsTheModulesMode()
{
    open("a\n");
    // Read and write for the owner and read for the group, so any change to the mode after the
    // save shows.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_path, mode));
    type("b");
    m_editor->saveNow();
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("ba\r\n"));
    // Owner, group and others (the "user" flags repeat the owner's for its owner).
    const QFile::Permissions classes(0x7077);
    QCOMPARE(QFileInfo(m_path).permissions() & classes, mode);
}

void TestKNScintilla::quitBySignalWritesWhatASaveWrites_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("an edit not written yet") << true << false;
    // With no edit, the quit must write nothing.
    QTest::newRow("nothing to write") << false << false;
    // The folder is removed before the quit, so the write fails.
    QTest::newRow("a write that fails") << true << true;
}

// The host says a quit by signal on the resource "doral": an edit not written yet is written
// as saveNow writes it, at once, with no analysis started; a failed write is logged, with no
// message for the person, and the text stays.
void TestKNScintilla::quitBySignalWritesWhatASaveWrites()
{
    QFETCH(bool, edited);
    QFETCH(bool, folderGone);
    open("a\n");
    if (edited)
        type("b");
    if (folderGone)
        QVERIFY(QDir(m_dir->filePath("task")).removeRecursively());
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    QSignalSpy analysis(m_fixture->helper.get(), &KNHelper::startToAnalyseKNFile);
    // The log is read relative to the working folder. Its size before the quit is kept so only
    // lines appended during this test are read.
    QFile log(QStringLiteral("log/plova.log"));
    const qint64 logged = log.exists() ? log.size() : 0;
    m_fixture->takeMessages(QString());

    // Setting the quit signal on the "doral" resource starts the quit. Every check after it runs
    // without waiting, so the write must already be done.
    doral::resource()->set(nullptr, QStringLiteral("doral"), QStringLiteral("quit_signal"),
                           SIGTERM);

    // No analysis is requested, and the fixture records nothing for the person.
    QCOMPARE(analysis.count(), 0);
    QCOMPARE(m_fixture->records.size(), 0);
    QString logLines;
    if (log.open(QIODevice::ReadOnly) && log.seek(logged))
        logLines = QString::fromUtf8(log.readAll());
    if (folderGone) {
        // The failed write is logged with the module's path. The file is not recreated, and the
        // text stays modified.
        QVERIFY2(logLines.contains(QStringLiteral("Cannot write to file: %1").arg(m_path)),
                 qPrintable(logLines));
        QCOMPARE(saved.count(), 0);
        QVERIFY(m_editor->isModifiedSinceSave());
        QCOMPARE(m_editor->textControl()->text(), QStringLiteral("ba\n"));
        QVERIFY(!QFileInfo::exists(m_path));
        return;
    }
    // No line carrying the error marker is logged on a quit that writes or has nothing to write.
    QVERIFY2(!logLines.contains(QLatin1String("[E|")), qPrintable(logLines));
    QCOMPARE(saved.count(), edited ? 1 : 0);
    // Without an edit, the original LF bytes stay on disk.
    QCOMPARE(EditorFixture::readFile(m_path), edited ? QByteArray("ba\r\n") : QByteArray("a\n"));
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    QVERIFY(!m_editor->isModifiedSinceSave());
}

void TestKNScintilla::unsavedMarkSurvivesLockedStatuses()
{
    open("a\n");
    QVERIFY(QDir(m_dir->filePath("task")).removeRecursively());
    type("b");
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);

    // The robot locks the editor: the save is tried, fails, and the text stays marked.
    m_editor->changeEditStatus(KN::System);
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    QCOMPARE(m_editor->editStatus(), KN::System);
    QVERIFY(m_editor->textControl()->isReadOnly());
    QVERIFY(m_editor->isModifiedSinceSave());
    m_editor->changeEditStatus(KN::Running);
    // Each further status change tries again, with one error each time.
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);

    // Unlocked again: NotSaved, editable, still the typed text.
    m_editor->changeEditStatus(KN::Saved);
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    // Asked for Saved while the text is still unwritten, the editor reports NotSaved instead.
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    QCOMPARE(iconOf(button("btnSave")), QStringLiteral("not_saved"));
    QVERIFY(button("btnSave")->isEnabled());
    QVERIFY(!m_editor->textControl()->isReadOnly());
    QCOMPARE(m_editor->textControl()->text(), QStringLiteral("ba\n"));

    // A status change with the folder back writes it.
    QVERIFY(QDir(m_dir->path()).mkpath("task"));
    // With the folder back, the change to System writes the text and keeps System.
    m_editor->changeEditStatus(KN::System);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("ba\r\n"));
    QCOMPARE(m_editor->editStatus(), KN::System);
    m_editor->changeEditStatus(KN::Saved);
    QCOMPARE(m_editor->editStatus(), KN::Saved);
}

void TestKNScintilla::loadAfterFailedSaveAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    // The answer given to the discard question. NoButton stands for the dialog being closed, which
    // keeps the text like Cancel.
    QTest::newRow("Ok discards") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel keeps") << int(QMessageBox::Cancel) << false;
    QTest::newRow("closed keeps") << int(QMessageBox::NoButton) << false;
}

void TestKNScintilla::loadAfterFailedSaveAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    const QString other = m_dir->filePath("other.mod");
    QVERIFY(EditorFixture::writeFile(other, "other\n"));
    open("a\n");
    QVERIFY(QDir(m_dir->filePath("task")).removeRecursively());
    type("b");
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);

    // The answer is set only for this load and then put back to Cancel.
    m_fixture->answer = QMessageBox::StandardButton(answer);
    QCOMPARE(m_editor->loadFile(other, KN::Saved), loaded);
    m_fixture->answer = QMessageBox::Cancel;

    // The save before the load wrote, and named, the old module.
    const QStringList errors = m_fixture->takeMessages("error");
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(m_path));
    // Exactly one question is asked, naming the module's file.
    QCOMPARE(m_fixture->questions, QStringList("Cannot save main.mod. Discard the changes?"));
    QCOMPARE(saved.count(), 0);
    if (loaded) {
        QCOMPARE(m_editor->filePath(), other);
        QCOMPARE(m_editor->textControl()->text(), QStringLiteral("other\n"));
        QCOMPARE(m_editor->editStatus(), KN::Saved);
        QVERIFY(!m_editor->isModifiedSinceSave());
    } else {
        // A kept text stays with the old path and module name, still NotSaved.
        QCOMPARE(m_editor->filePath(), m_path);
        QCOMPARE(m_editor->baseName(), QStringLiteral("main"));
        QCOMPARE(m_editor->textControl()->text(), QStringLiteral("ba\n"));
        QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    }
}

void TestKNScintilla::loadWithPendingTextSavesTheOldModule()
{
    const QString other = m_dir->filePath("task/other.mod");
    QVERIFY(EditorFixture::writeFile(other, "other\n"));
    open("a\n");
    type("b");
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    // Loading writes the old module's pending text first. The write succeeds, so no question is
    // asked.
    QVERIFY(m_editor->loadFile(other, KN::Saved));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("ba\r\n"));
    QCOMPARE(m_editor->textControl()->text(), QStringLiteral("other\n"));
    QVERIFY(m_fixture->questions.isEmpty());
}

void TestKNScintilla::loadDoesNotWriteAnEmptiedEditor()
{
    const QString other = m_dir->filePath("task/other.mod");
    QVERIFY(EditorFixture::writeFile(other, "other\n"));
    open("a\n");
    // Emptying the text marks it NotSaved.
    m_editor->textControl()->selectAll();
    m_editor->textControl()->removeSelectedText();
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    QVERIFY(m_editor->loadFile(other, KN::Saved));
    // The load does not write the emptied text: the old module keeps "a\n".
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("a\n"));
    QCOMPARE(m_editor->textControl()->text(), QStringLiteral("other\n"));
}

void TestKNScintilla::changeWritesAfterTheCountdown()
{
    open("a\n");
    // A 50 ms countdown, so the write comes within the QTRY wait.
    m_editor->setSaveDelay(50);
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    type("b");
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    // QTRY waits for the countdown to fire the write.
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("ba\r\n"));
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    // The next change counts down afresh.
    type("c");
    QCOMPARE(m_editor->editStatus(), KN::NotSaved);
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("bca\r\n"));
}

// Typing every 500 ms against a 2000 ms countdown: one write, after the last key.
void TestKNScintilla::typingPostponesTheWrite()
{
    open("a\n");
    m_editor->setSaveDelay(2000);
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    // Five more keys come 500 ms apart after the first, six in all. Each key restarts the 2000 ms
    // countdown, so a write can only follow the last one.
    int typed = 0;
    QElapsedTimer clock;
    qint64 lastKey = 0;
    QTimer typist;
    typist.setInterval(500);
    connect(&typist, &QTimer::timeout, this, [&] {
        type("x");
        lastKey = clock.elapsed();
        if (++typed == 5)
            typist.stop();
    });
    clock.start();
    type("x");
    typist.start();
    // The last key comes about 2500 ms after the start and the write about 2000 ms later, well
    // inside the 10 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(saved.count() == 1, 10000);
    QCOMPARE(typed, 5);
    QVERIFY(clock.elapsed() >= lastKey);
    // All six x's are in the single write.
    QCOMPARE(EditorFixture::readFile(m_path), QByteArray("xxxxxxa\r\n"));
}

void TestKNScintilla::realCountdownIsFiveSeconds()
{
    open("a\n");
    // The default countdown is 5000 ms.
    QCOMPARE(m_editor->saveDelay(), 5000);
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    QElapsedTimer clock;
    clock.start();
    type("b");
    QTRY_VERIFY_WITH_TIMEOUT(saved.count() == 1, 15000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 4750, qPrintable(QString::number(clock.elapsed())));
}

void TestKNScintilla::statusDecidesIconsAndEditing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("editable");

    // Only Saved both enables the save button and allows typing. NotSaved enables saving but keeps
    // the text read-only; Saving shows the not_saved icon with saving blocked.
    QTest::newRow("uneditable") << int(KN::Uneditable) << "uneditable" << false << false;
    QTest::newRow("running") << int(KN::Running) << "running_0" << false << false;
    QTest::newRow("system") << int(KN::System) << "system" << false << false;
    QTest::newRow("not saved") << int(KN::NotSaved) << "not_saved" << true << false;
    QTest::newRow("saving") << int(KN::Saving) << "not_saved" << false << false;
    QTest::newRow("saved") << int(KN::Saved) << "saved" << true << true;
}

void TestKNScintilla::statusDecidesIconsAndEditing()
{
    QFETCH(int, status);
    QFETCH(QString, icon);
    QFETCH(bool, saveEnabled);
    QFETCH(bool, editable);

    // Opened locked with System, so each row's status is reached from a locked start.
    open("a\n", KN::System);
    QCOMPARE(iconOf(button("btnSave")), QStringLiteral("system"));
    // The builder button is forced on and clicked so the panel is open when the status changes. A
    // non-editable status must close it and disable the button.
    button("btnEmpression")->setEnabled(true);
    button("btnEmpression")->click();
    m_editor->changeEditStatus(KN::EditStatus(status));
    QCOMPARE(int(m_editor->editStatus()), status);
    QCOMPARE(iconOf(button("btnSave")), icon);
    QCOMPARE(button("btnSave")->isEnabled(), saveEnabled);
    QCOMPARE(!m_editor->textControl()->isReadOnly(), editable);
    QCOMPARE(button("btnEmpression")->isEnabled(), editable);
    if (!editable)
        QVERIFY(m_editor->empression()->isHidden());
    // z, typed at the start, shows whether the control takes keys.
    type("z");
    QCOMPARE(m_editor->textControl()->text().startsWith('z'), editable);
}

void TestKNScintilla::runningStatusTurnsItsIcon()
{
    open("a\n");
    QStringList seen;
    QPushButton *save = button("btnSave");
    QTimer watch;
    // Every 10 ms, records each icon not yet seen while the status is Running.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!seen.contains(iconOf(save)))
            seen.append(iconOf(save));
    });
    watch.start(10);
    m_editor->changeEditStatus(KN::Running);
    // The running icon animates through numbered frames; seeing two of them shows it turning.
    QTRY_VERIFY_WITH_TIMEOUT(seen.contains("running_7") && seen.contains("running_3"), 5000);
    QVERIFY(!save->isEnabled());
    m_editor->changeEditStatus(KN::Saved);
    QCOMPARE(iconOf(save), QStringLiteral("saved"));
    seen.clear();
    // After Saved, only "saved" is seen, so the animation has stopped.
    QTRY_VERIFY(seen == QStringList("saved"));
}

// The cursor moves while the builder is closed; opened, it shows the line under the cursor,
// not the instruction it showed before nor its first entry.
void TestKNScintilla::builderOpensOnTheLineUnderTheCursor()
{
    open("GLOBAL PROC main()\n"
         "\tSetDO do1,true\n"
         "\tMoveL p10,v100,fine,tool0,wobj0\n"
         "ENDPROC\n");
    auto *types = m_editor->empression()->findChild<QComboBox *>(QStringLiteral("cmbInsType"));
    QVERIFY(types);
    m_editor->textControl()->setCursorPosition(1, 2);
    button("btnEmpression")->click();
    QVERIFY(m_editor->empression()->isVisible());
    QCOMPARE(types->currentText(), QStringLiteral("SetDO"));
    button("btnEmpression")->click();
    QVERIFY(m_editor->empression()->isHidden());
    // Moved while the builder is closed; reopening shows MoveL, not the SetDO shown before.
    m_editor->textControl()->setCursorPosition(2, 2);
    button("btnEmpression")->click();
    QCOMPARE(types->currentText(), QStringLiteral("MoveL"));
}

void TestKNScintilla::jsonModeKeepsTheBuilderClosed()
{
    // JSON text loaded in program mode still lets the builder open.
    open("{\"a\": 1}\n");
    button("btnEmpression")->click();
    QVERIFY(!m_editor->empression()->isHidden());
    // JSON mode closes the builder and disables its button. A status change to Saved does not
    // enable it again; only program mode does.
    m_editor->setFileMode(1);
    QVERIFY(m_editor->empression()->isHidden());
    QVERIFY(!button("btnEmpression")->isEnabled());
    m_editor->changeEditStatus(KN::Saved);
    QVERIFY(!button("btnEmpression")->isEnabled());
    m_editor->setFileMode(0);
    QVERIFY(button("btnEmpression")->isEnabled());
}

void TestKNScintilla::lineCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Selection>("selection"); // lineTo -1: the cursor at (lineFrom, indexFrom)
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");

    const QString zh = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"); // 中文
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");      // 😀

    QTest::newRow("comment the cursor's line") << "a\nb\n" << Selection{1, 1} << "comment"
                                               << "a\n//b\n";
    // In a mixed selection every line gets "//", so lines already commented double up.
    QTest::newRow("comment mixed lines doubles")
        << "//a\nb\n//c\n" << Selection{0, 1, 2, 1} << "comment" << "////a\n//b\n////c\n";
    // When every selected line is commented, the prefix is removed from each.
    QTest::newRow("uncomment commented lines")
        << "//a\n//b\nc" << Selection{0, 0, 1, 2} << "comment" << "a\nb\nc";
    QTest::newRow("comment a last line without line end")
        << "a\nbc" << Selection{1, 0} << "comment" << "a\n//bc";
    QTest::newRow("uncomment a last line without line end")
        << "a\n//bc" << Selection{1, 3} << "comment" << "a\nbc";
    // Multi-byte lines are commented whole, without splitting a character.
    QTest::newRow("comment Chinese lines")
        << zh + "\n" + zh + "x\ny" << Selection{0, 1, 1, 1} << "comment"
        << "//" + zh + "\n//" + zh + "x\ny";
    QTest::newRow("comment an emoji line") << "a\n" + emoji + "b" << Selection{1, 0} << "comment"
                                           << "a\n//" + emoji + "b";
    QTest::newRow("Ctrl+Shift+/ comments") << "a\nb" << Selection{0, 0} << "Ctrl+Shift+/"
                                           << "//a\nb";
    QTest::newRow("delete the cursor's line") << "a\nb\nc\n" << Selection{1, 0} << "delLine"
                                              << "a\nc\n";
    QTest::newRow("delete selected lines") << "a\nb\nc\n" << Selection{0, 0, 1, 1} << "delLine"
                                           << "c\n";
    // Deleting the last line removes the line end before it.
    QTest::newRow("delete the last line") << "a\nb" << Selection{1, 1} << "delLine" << "a";
    QTest::newRow("delete the only line") << "abc" << Selection{0, 1} << "delLine" << "";
    QTest::newRow("delete a Chinese line") << zh + "\n" + emoji + "\n" << Selection{0, 1}
                                           << "delLine" << emoji + "\n";
    // removeLine takes a 0-based line number, whatever the cursor's line.
    QTest::newRow("removeLine") << "a\nb\nc" << Selection{0, 0} << "removeLine 1" << "a\nc";
    QTest::newRow("removeLine on the last line") << "a\nb" << Selection{0, 0} << "removeLine 1"
                                                 << "a";
    // A line number past the end leaves the text unchanged.
    QTest::newRow("removeLine past the end") << "a\nb" << Selection{0, 0} << "removeLine 5"
                                             << "a\nb";
    // As the row names say, Ctrl+Shift+Down moves the cursor's line up and Ctrl+Shift+Up moves it
    // down.
    QTest::newRow("Ctrl+Shift+Down moves up") << "a\nb\nc" << Selection{1, 0}
                                              << "Ctrl+Shift+Down" << "b\na\nc";
    QTest::newRow("Ctrl+Shift+Up moves down") << "a\nb\nc\n" << Selection{1, 0}
                                              << "Ctrl+Shift+Up" << "a\nc\nb\n";
    // The up and down buttons move the cursor's line as their names say.
    QTest::newRow("up button") << "a\nb\nc" << Selection{2, 0} << "btnUp" << "a\nc\nb";
    QTest::newRow("down button") << "a\nb\nc" << Selection{0, 0} << "btnDown" << "b\na\nc";
}

void TestKNScintilla::lineCommands()
{
    QFETCH(QString, text);
    QFETCH(Selection, selection);
    QFETCH(QString, command);
    QFETCH(QString, result);

    open(text.toUtf8());
    Scintilla *sci = m_editor->textControl();
    sci->setFocus();
    if (selection.lineTo < 0)
        sci->setCursorPosition(selection.lineFrom, selection.indexFrom);
    else
        sci->setSelection(selection.lineFrom, selection.indexFrom, selection.lineTo,
                          selection.indexTo);

    if (command == "comment") {
        m_editor->comment();
    } else if (command == "delLine") {
        m_editor->delLine();
    } else if (command.startsWith("removeLine")) {
        // The number after the space in the command is the line to remove.
        m_editor->removeLine(command.section(' ', 1).toInt());
    } else if (command.startsWith("btn")) {
        // The line buttons are reached after btnFold is clicked.
        button("btnFold")->click();
        button(command)->click();
    } else {
        // The command text, such as "Ctrl+Shift+/", is parsed as a key sequence and typed into the
        // control.
        const QKeySequence keys(command);
        QTest::keySequence(sci, keys);
    }
    QCOMPARE(sci->text(), result);
}

void TestKNScintilla::commentKeepsTheSelectedLines()
{
    open("a\nb\nc\n");
    Scintilla *sci = m_editor->textControl();
    sci->setSelection(0, 0, 1, 1);
    m_editor->comment();
    QCOMPARE(sci->selectedText(), QStringLiteral("//a\n//b"));
    m_editor->comment();
    // Uncommenting restores both the selection and the text.
    QCOMPARE(sci->selectedText(), QStringLiteral("a\nb"));
    QCOMPARE(sci->text(), QStringLiteral("a\nb\nc\n"));
}

void TestKNScintilla::pointerMarkers()
{
    // 300 lines, so that scrolling to a far line shows.
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    open(text);
    Scintilla *sci = m_editor->textControl();
    // Walks the lines carrying the marker by its bit mask. Marker 0 is used for setPPLine and
    // marker 1 for setAPLine.
    const auto markedLines = [sci](int marker) {
        QList<int> lines;
        for (int line = sci->markerFindNext(0, 1 << marker); line >= 0;
             line = sci->markerFindNext(line + 1, 1 << marker)) {
            lines.append(line);
        }
        return lines;
    };
    // The robot's state decides whether a pointer move also scrolls.
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.state", "idle");

    m_editor->setPPLine(1);
    QCOMPARE(markedLines(0), QList<int>());
    m_editor->setPPLine(2);
    QCOMPARE(markedLines(0), QList<int>({0}));
    m_editor->setPPLine(250); // not running: marked, not scrolled to
    QCOMPARE(markedLines(0), QList<int>({248}));
    QCOMPARE(sci->firstVisibleLine(), 0);

    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.state", "program_running");
    // While a program runs, the view scrolls to the marked line, 198.
    m_editor->setPPLine(200);
    QCOMPARE(markedLines(0), QList<int>({198}));
    QVERIFY(sci->firstVisibleLine() > 0);
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.state", "idle");

    m_editor->setAPLine(12);
    QCOMPARE(markedLines(1), QList<int>({10}));
    QCOMPARE(m_editor->cursorLine(), 10);
    QVERIFY(sci->firstVisibleLine() <= 10);
    m_editor->setAPLine(0);
    QCOMPARE(markedLines(1), QList<int>());
    m_editor->setAPLine(5);

    type("x"); // any change removes both
    QCOMPARE(markedLines(0), QList<int>());
    QCOMPARE(markedLines(1), QList<int>());
}

void TestKNScintilla::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Selection>("start"); // the cursor, or a selection when lineTo >= 0
    QTest::addColumn<QString>("expr");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<Selection>("found"); // lineFrom -1: nothing selected

    // From column 1, the first abc has already begun, so the next match is the second, at columns
    // 6 to 9.
    QTest::newRow("forward from the cursor") << "abc x abc" << Selection{0, 1} << "abc" << true
                                             << Selection{0, 6, 0, 9};
    // From column 8, inside the last match, the search wraps to the first abc.
    QTest::newRow("forward wraps") << "abc x abc" << Selection{0, 8} << "abc" << true
                                   << Selection{0, 0, 0, 3};
    // The pattern matches MoveJ regardless of letter case.
    QTest::newRow("forward, any letter case, pattern")
        << "x\nMoveJ p1" << Selection{0, 0} << "move[a-z]" << true << Selection{1, 0, 1, 5};
    // The cursor at 5 ends x2, so backward takes x2 itself, at 3 to 5.
    QTest::newRow("backward takes the match before the cursor")
        << "x1 x2 x3" << Selection{0, 5} << "x\\d" << false << Selection{0, 3, 0, 5};
    // With x2 already selected, backward skips it and takes x1.
    QTest::newRow("backward from a found match takes the one before")
        << "x1 x2 x3" << Selection{0, 3, 0, 5} << "x\\d" << false << Selection{0, 0, 0, 2};
    QTest::newRow("backward wraps to the last") << "ab\ncd ab" << Selection{0, 0} << "ab"
                                                << false << Selection{1, 3, 1, 5};
    // Columns count characters here, not UTF-8 bytes: the second ab runs from 7 to 9, and the
    // cursor at 9 ends it.
    QTest::newRow("backward after Chinese text")
        << QString::fromUtf8("\xE4\xB8\xAD ab \xE6\x96\x87 ab \xE4\xB8\xAD")
        << Selection{0, 9} << "ab" << false << Selection{0, 7, 0, 9};
    // With no match, nothing is selected.
    QTest::newRow("nothing found") << "abc" << Selection{0, 1} << "zz" << false
                                   << Selection{-1, -1, -1, -1};
}

void TestKNScintilla::search()
{
    QFETCH(QString, text);
    QFETCH(Selection, start);
    QFETCH(QString, expr);
    QFETCH(bool, forward);
    QFETCH(Selection, found);

    open(text.toUtf8());
    Scintilla *sci = m_editor->textControl();
    if (start.lineTo < 0)
        sci->setCursorPosition(start.lineFrom, start.indexFrom);
    else
        sci->setSelection(start.lineFrom, start.indexFrom, start.lineTo, start.indexTo);
    // The search button is reached after btnFold is clicked.
    button("btnFold")->click();
    button("btnSearch")->click();
    KNSearchWidget *bar = m_editor->searchBar();
    QVERIFY(bar->isVisible());
    bar->findChild<QLineEdit *>("edtSearch")->setText(expr);
    bar->findChild<QPushButton *>(forward ? "btnForward" : "btnBackward")->click();

    Selection selected;
    sci->getSelection(&selected.lineFrom, &selected.indexFrom, &selected.lineTo,
                      &selected.indexTo);
    QCOMPARE(QList<int>({selected.lineFrom, selected.indexFrom, selected.lineTo,
                         selected.indexTo}),
             QList<int>({found.lineFrom, found.indexFrom, found.lineTo, found.indexTo}));
    // Searching never changes the text.
    QCOMPARE(sci->text(), text);
}

void TestKNScintilla::replaceUsesThePatternAndReplaceAllThePlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oldExpr");
    QTest::addColumn<QString>("newExpr");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("result");

    // A single replace reads a.c as a pattern, so abc, the first match, is replaced.
    QTest::newRow("one: a.c is a pattern") << "abc a.c" << "a.c" << "X" << false << "X a.c";
    // Replace all takes a.c as plain text, matched regardless of letter case, so a.c and A.C
    // change and abc stays.
    QTest::newRow("all: a.c is plain text") << "abc a.c A.C" << "a.c" << "X" << true
                                            << "abc X X";
    // A case-insensitive match replaced by nothing leaves the two spaces around it.
    QTest::newRow("one with nothing") << "x MoveJ y" << "movej" << "" << false << "x  y";
    QTest::newRow("one, not found") << "abc" << "zz" << "X" << false << "abc";
    QTest::newRow("all, not found") << "abc" << "zz" << "X" << true << "abc";
}

void TestKNScintilla::replaceUsesThePatternAndReplaceAllThePlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, oldExpr);
    QFETCH(QString, newExpr);
    QFETCH(bool, all);
    QFETCH(QString, result);

    open(text.toUtf8());
    QSignalSpy saved(m_editor.get(), &KNScintilla::saved);
    button("btnFold")->click();
    button("btnSearch")->click();
    KNSearchWidget *bar = m_editor->searchBar();
    // The search bar's own fold button reveals the replace field.
    bar->findChild<QPushButton *>("btnFold")->click();
    bar->findChild<QLineEdit *>("edtSearch")->setText(oldExpr);
    bar->findChild<QLineEdit *>("edtReplace")->setText(newExpr);
    bar->findChild<QPushButton *>(all ? "btnReplaceAll" : "btnReplace")->click();
    QCOMPARE(m_editor->textControl()->text(), result);
    // A replace that changes nothing leaves the status Saved.
    QCOMPARE(m_editor->editStatus(), result == text ? KN::Saved : KN::NotSaved);
    m_editor->saveNow();
    // With no line ends in these texts, the written bytes equal the result in UTF-8.
    QCOMPARE(EditorFixture::readFile(m_path), result.toUtf8());
}

void TestKNScintilla::searchBarSitsInTheTopRightCorner()
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "line\n";
    open(text);
    // The page placed away from its parent's corner changes nothing.
    QWidget frame;
    frame.resize(1000, 700);
    // Placed 60 by 40 into a larger frame, so the bar's position must not depend on the editor's
    // offset in its parent.
    m_editor->setParent(&frame);
    m_editor->setGeometry(60, 40, 900, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    m_editor->setFocus();
    // Ctrl+F on the editor opens the search bar.
    QTest::keyClick(m_editor.get(), Qt::Key_F, Qt::ControlModifier);
    KNSearchWidget *bar = m_editor->searchBar();
    QVERIFY(bar->isVisible());
    Scintilla *sci = m_editor->textControl();
    const int scrollWidth = sci->verticalScrollBar()->isVisible()
                                ? sci->verticalScrollBar()->width() : 0;
    // With 200 lines the vertical scroll bar must show; the bar aligns to its left edge.
    QVERIFY(scrollWidth > 0);
    QCOMPARE(bar->geometry().top(), 0);
    // Top edge at 0, right edge just left of the scroll bar.
    QCOMPARE(bar->geometry().right() + 1, sci->width() - scrollWidth);

    m_editor->resize(800, 500); // room for the text beside the builder panel
    // QTRY, since the bar's new place is applied after the resize.
    QTRY_COMPARE(bar->geometry().right() + 1, sci->width() - scrollWidth);
    button("btnEmpression")->click(); // the text control narrows
    QTRY_COMPARE(bar->geometry().right() + 1, sci->width() - scrollWidth);
    // Taken out of the frame before the frame is destroyed, as the frame would otherwise delete
    // the editor that the unique_ptr still owns.
    m_editor->setParent(nullptr);
}

void TestKNScintilla::builderPanelFollowsModuleAndLine()
{
    open("GLOBAL PROC main()\n\tMoveJ p1\nENDPROC\n");
    KNEmpression *builder = m_editor->empression();
    // The builder's module is the loaded file's base name.
    QCOMPARE(builder->module(), QStringLiteral("main"));
    QVERIFY(builder->isHidden());
    m_editor->setFocus();
    // Alt+E on the editor opens the builder.
    QTest::keyClick(m_editor.get(), Qt::Key_E, Qt::AltModifier);
    QVERIFY(builder->isVisible());
    m_editor->textControl()->setCursorPosition(1, 2);
    // While open, the builder follows cursor moves to the MoveJ line.
    QTRY_COMPARE(builder->findChild<QComboBox *>("cmbInsType")->currentText(),
                 QStringLiteral("MoveJ"));
    button("btnEmpression")->click();
    QVERIFY(builder->isHidden());
}

void TestKNScintilla::builderGetsItsLookWhenFirstOpened_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("then");
    // Each row sets one theme, then switches to the other.
    QTest::newRow("default") << "default" << "win7";
    QTest::newRow("win7") << "win7" << "default";
}

// The builder panel stays closed at start; its look waits for its first opening and is then
// the one it would have had from the start, its pickers' pop-ups (windows of their own) too.
// Leaves "builder-<theme>.png" in the test's working folder for a person to look at.
void TestKNScintilla::builderGetsItsLookWhenFirstOpened()
{
    QFETCH(QString, theme);
    QFETCH(QString, then);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    open("GLOBAL PROC main()\n\tSetDO do1,true\nENDPROC\n");
    // The first editor's builder is never opened before the check.
    KNEmpression *late = m_editor->empression();
    m_editor->render();
    QVERIFY(late->isHidden());

    // A second editor whose builder is shown at once gives the reference look.
    KNScintilla other;
    other.setFileMode(0);
    other.resize(900, 600);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.empression()->show();
    QVERIFY(other.empression()->isVisible());
    other.render();
    const QString sheet = other.empression()->styleSheet();
    QVERIFY(!sheet.isEmpty());

    // Every child of the panel that is a window of its own, such as a chooser's pop-up, must carry
    // the expected sheet, and at least one must exist.
    const auto popupsCarry = [](QWidget *panel, const QString &expected) {
        int popups = 0;
        for (QWidget *w : panel->findChildren<QWidget *>()) {
            if (!w->isWindow())
                continue;
            ++popups;
            if (w->styleSheet() != expected)
                return false;
        }
        return popups > 0;
    };
    button("btnEmpression")->click();
    QVERIFY(late->isVisible());
    // Opened late, the panel gets exactly the reference sheet.
    QCOMPARE(late->styleSheet(), sheet);
    QVERIFY(popupsCarry(late, sheet));
    QVERIFY(m_editor->grab().save(QStringLiteral("builder-%1.png").arg(theme)));

    // Once opened, a new look reaches it at once, shown or closed again.
    button("btnEmpression")->click();
    QVERIFY(late->isHidden());
    QVERIFY(ThemeManager::setCurrentTheme(then));
    m_editor->render();
    other.render();
    QVERIFY(other.empression()->styleSheet() != sheet);
    QCOMPARE(late->styleSheet(), other.empression()->styleSheet());
    QVERIFY(popupsCarry(late, late->styleSheet()));
}

void TestKNScintilla::rendersInBothThemes_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("win7") << "win7";
}

// Leaves "editor-<theme>.png" in the test's working folder for a person to look at.
void TestKNScintilla::rendersInBothThemes()
{
    QFETCH(QString, theme);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    // A sample with a Chinese comment, a declaration, a move, a condition and a print to look at
    // in the saved image.
    open("// \xE4\xB8\xAD\xE6\x96\x87 comment\nGLOBAL PROC main()\n\tVAR int n1 = 0\n"
         "\tMoveJ p1, v1000, z50, tool0\n\tIF (n1 > 1)\n\t\tPrint(\"done\")\n\tENDIF\n"
         "ENDPROC\n");
    m_editor->render();
    m_editor->setPPLine(5);
    m_editor->setAPLine(6);
    button("btnFold")->click();
    button("btnSearch")->click();
    m_editor->searchBar()->findChild<QPushButton *>("btnFold")->click();

    Scintilla *sci = m_editor->textControl();
    // The line-number margin's background is read straight from Scintilla and compared with the
    // theme colour.
    QCOMPARE(QColor(int(sci->SendScintilla(QsciScintilla::SCI_STYLEGETBACK,
                                           QsciScintilla::STYLE_LINENUMBER))),
             [] {
                 const QColor c = ThemeManager::getColor("center_bkg");
                 return QColor(c.blue(), c.green(), c.red()); // Scintilla keeps BGR
             }());
    char family[128] = {};
    // The font family read back from this style must be the theme's code font.
    sci->SendScintilla(QsciScintilla::SCI_STYLEGETFONT, 5UL, family);
    QCOMPARE(QString::fromLatin1(family), ThemeManager::getFont("code").family());
    QVERIFY(sci->SendScintilla(QsciScintilla::SCI_STYLEGETBOLD, 16UL));
    // The width of margin 1 follows the theme's size for 48.
    QCOMPARE(sci->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, 1UL),
             long(ThemeManager::getSize(48)));
    QVERIFY(!m_editor->styleSheet().isEmpty());
    // The editor's style sheet carries the theme's background colour.
    QVERIFY(m_editor->styleSheet().contains(ThemeManager::getColor("center_bkg").name(),
                                            Qt::CaseInsensitive));
    // Every button with a theme icon must find that icon's file in the current theme.
    for (QPushButton *b : m_editor->findChildren<QPushButton *>()) {
        const QString icon = iconOf(b);
        if (!icon.isEmpty())
            QVERIFY2(!ThemeManager::iconPath(b->property("themeIcon").toStringList().value(0),
                                             icon).isEmpty(),
                     qPrintable(icon));
    }
    QVERIFY(m_editor->grab().save(QStringLiteral("editor-%1.png").arg(theme)));
    // Puts the default theme back so later tests start from it.
    QVERIFY(ThemeManager::setCurrentTheme("default"));
}

QTEST_MAIN(TestKNScintilla)
#include "tst_knscintilla.moc"
