// What a person sees of the program editor page in each theme of the station's list and in
// both languages: the bar's texts are whole, the styles are applied, and each run leaves
// grabs of the page, its output panel and its task menu in the test's working folder
// ("look-<language>-<theme>-<part>.png") for a person to look at.

#include "editor/coderprojectpage.h"
#include "editor/knscintilla.h"
#include "editor/outputwidget.h"
#include "editor/programmenu.h"
#include "frame/showmenubelow.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using mestra::ThemeManager;

// One data row per pair of language and theme; initTestCase prepares a single workspace and
// project for all rows, and each row then builds its own helper, window and page from the current
// settings.
class TestCoderLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageShowsWholeTextsInBothLanguages_data();
    void pageShowsWholeTextsInBothLanguages();

private:
    // Temporary folder set as the "workspace" setting; the module file is written under
    // RC1/demo/task0 in it, the same path as the current project name plus the task name.
    QTemporaryDir m_workspace;
};

void TestCoderLook::initTestCase()
{
    mestra::SettingManager::setFile(QDir::current().absoluteFilePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(mestra::ControllerManager::instance()->loadSchema());
    QVERIFY(ThemeManager::hasThemes());
    QVERIFY(m_workspace.isValid());
    // The workspace setting is changed before cur_project is set below, so the page looks for
    // RC1/demo inside the temporary folder.
    mestra::SettingManager::set(QStringLiteral("workspace"), m_workspace.path());
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    root->set(this, QStringLiteral("plova.project.cur_project"), QStringLiteral("RC1/demo"));
    root->set(this, QStringLiteral("plova.project.loop"), true);
    const QString folder = m_workspace.filePath(QStringLiteral("RC1/demo/task0"));
    QVERIFY(QDir().mkpath(folder));
    QFile module(folder + QStringLiteral("/main.mod"));
    QVERIFY(module.open(QIODevice::WriteOnly));
    // CRLF line endings and Chinese text in the Print line put non-Latin characters into the
    // editor of every grab.
    module.write("VAR int n = 0\r\nGLOBAL PROC main()\r\n    MoveJ p1,v1000,z50,tool0\r\n"
                 "    Print(\"机器人 ready\")\r\nENDPROC\r\n");
    module.close();
    // Two tasks are listed: task0 with the modules main and motion, task1 with no files, so the
    // task menu grab holds two entries.
    root->importFromJson(this, QJsonObject{{"plova", QJsonObject{{"project", QJsonObject{{"task", QJsonObject{{"_list", QJsonArray{
        QJsonObject{{"name", "task0"}, {"files", QJsonArray{QJsonObject{{"name", "main"}}, QJsonObject{{"name", "motion"}}}}},
        QJsonObject{{"name", "task1"}, {"files", QJsonArray()}}}}}}}}}}});
}

void TestCoderLook::pageShowsWholeTextsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    // Rows are named "<language> <theme>": with three themes this gives six rows, three for "en"
    // and three for "cn".
    for (const QString &language : QStringList{"en", "cn"}) {
        for (const QString &theme : ThemeManager::getThemeNames())
            QTest::newRow(qPrintable(language + " " + theme)) << language << theme;
    }
}

void TestCoderLook::pageShowsWholeTextsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    mestra::SettingManager::set(QStringLiteral("language"), language);
    // The alias is cancelled and registered again after the language setting changes, so the page
    // built below is set up with the row's language.
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    // The helper lives only for this row and is detached at its end, after the page.
    KNHelper helper;
    helper.setup();

    QWidget window;
    window.resize(1024, 720);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    plova::CoderProjectPage page(&window);
    layout->addWidget(page.wgt());
    page.init();
    page.render();
    // In the "cn" rows at least one character of the page's label must fall in U+4E00 to U+9FFF,
    // so a label left in English fails the row.
    if (language == "cn")
        QVERIFY2(page.label().contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")),
                 qPrintable(page.label()));
    page.reloadProgram(QStringLiteral("task0"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QVERIFY(!page.wgt()->styleSheet().isEmpty());
    QCOMPARE(page.editor()->editStatus(), KN::Saved);
    // Each top-bar button shown on the page must be at least as wide as its minimum size hint,
    // otherwise its text is cut; hidden buttons are skipped.
    for (QAbstractButton *button : page.wgt()->findChild<QWidget *>("wgtTop")
                                        ->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(page.wgt()))
            continue;
        QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                 qPrintable(button->objectName()));
    }
    // For language "en" the grabs are named "look-en-<theme>-page.png", "-output.png" and
    // "-tasks.png".
    const QString prefix = QStringLiteral("look-%1-%2-").arg(language, theme);
    QVERIFY(window.grab().save(prefix + "page.png"));

    page.outputWidget()->appendItem(QStringLiteral("task0: 机器人 ready"));
    page.outputWidget()->printCache();
    // The first print line opened the panel (its button would close it again).
    QVERIFY(QTest::qWaitForWindowExposed(page.outputWidget()));
    QVERIFY(page.outputWidget()->grab().save(prefix + "output.png"));
    // The panel is closed before the task menu is opened, so the menu grab shows no panel.
    page.outputWidget()->close();

    QTest::mouseClick(page.wgt()->findChild<QAbstractButton *>("btnProgram"), Qt::LeftButton);
    auto *menu = page.wgt()->findChild<ProgramMenu *>();
    QVERIFY(menu->isVisible());
    QVERIFY(menu->grab().save(prefix + "tasks.png"));
    menu->close();
    // The page is detached before the helper it uses, and both before the window is destroyed at
    // the end of the scope.
    page.detach();
    helper.detach();
}

QTEST_MAIN(TestCoderLook)
#include "tst_coderlook.moc"
