// The project, task, module-list and exchange steps as a person sees them inside a guide page,
// in each theme and in English and Chinese: every button and label shows its whole text.
// Grabs are left in the working folder ("wizard_<step>_<theme>_<language>.png").

#include "exchangefile.h"
#include "wizardstation.h"
#include "../wholetexts.h"

#include "checktable.h"
#include "imexportwizard.h"
#include "projecteditwizard.h"
#include "projectimexportwizard.h"
#include "taskeditwizard.h"
#include "taskfileeditwizard.h"
#include "taskimexportdecisionwizard.h"

#include <mestra/thememanager.h>

#include <QtTest>

#include <functional>

using wizardstation::OwnerPage;
using wizardstation::Station;

// Each test row sets one theme and one language, then shows every step in a fresh station, so no
// page or record outlives its row.
class TestWizardLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fixture::prepareSettings(); }
    void stepsShowTheirWholeTexts_data();
    void stepsShowTheirWholeTexts();
};

// Two themes by two languages give four rows. Each row's name joins the theme and the language,
// for example "win7 cn".
void TestWizardLook::stepsShowTheirWholeTexts_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    for (const QString theme : {"default", "win7"}) {
        for (const QString language : {"en", "cn"})
            QTest::newRow(qPrintable(theme + " " + language)) << theme << language;
    }
}

// The language must be set before the theme and before the station is built, so that every step's
// widgets are made with the row's language and theme in place.
void TestWizardLook::stepsShowTheirWholeTexts()
{
    QFETCH(QString, theme);
    QFETCH(QString, language);
    // The alias is dropped before the language setting changes and registered again after it, so
    // it is registered with the new language already set.
    mestra::ManagerHelper::cancelQrcAlias("plova");
    mestra::SettingManager::set("language", language);
    mestra::ManagerHelper::registQrcAlias("plova");
    // A theme that cannot be switched to fails the row before any picture is taken.
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));

    Station station;
    // The project steps read the current project from this node, here "RC1/cell".
    Station::setCurrentProject(QStringLiteral("RC1/cell"));
    const QJsonObject task{{"id", 0}, {"name", "task0"},
                           {"files", QJsonArray{QJsonObject{{"name", "main"}}}}};
    // The same task, with its one file "main", goes into the list and into "_edit". The "files"
    // step is built on the "files" member of "_edit", so that record must be filled before the
    // steps run.
    Station::node(QStringLiteral("task._list"))->importFromJson(nullptr, QJsonArray{task});
    doral::ModuleObject *edit = Station::node(QStringLiteral("task._edit"));
    edit->clear(nullptr, true, true);
    edit->importFromJson(nullptr, task);

    OwnerPage *page = station.page;
    // The page is sized to fill the 1024 by 620 window and is brought to Idle before it is shown.
    // Text is then measured at a fixed size in every row.
    station.window->resize(1024, 620);
    page->wgt()->setGeometry(station.window->rect());
    page->runToState(senk::BModule::Idle);
    station.window->show();
    page->wgt()->show();

    // The temporary folder lives until the function ends, which keeps largeFile and the task
    // folder readable while the steps run.
    QTemporaryDir files;
    const QString largeFile = files.filePath(QStringLiteral("io.xml"));
    QVERIFY(exchangefile::writeIoFile(largeFile, 6000));
    // A task of many modules, whose import takes a while.
    const QString tasks = files.filePath(QStringLiteral("tasks"));
    QVERIFY(QDir().mkpath(tasks + "/big"));
    // 400 modules of 8192 spaces each come to 3 276 800 bytes, which makes the import of "big"
    // long enough to be caught while it is running.
    for (int i = 0; i < 400; ++i) {
        QFile module(QString("%1/big/m%2.mod").arg(tasks).arg(i));
        QVERIFY(module.open(QIODevice::WriteOnly) && module.write(QByteArray(8192, ' ')) == 8192);
    }
    using Open = std::function<plova::BaseWizard *()>;
    // Each factory builds its step inside the page's step area. The step's name is used in the
    // picture names and is also passed to cutTexts.
    const QList<QPair<QString, Open>> steps{
        {"project", [page] {
             return new plova::ProjectEditWizard("RC1", QString(), page, page->stepArea());
         }},
        {"task", [page] { return new plova::TaskEditWizard(page, page->stepArea()); }},
        {"files", [page, edit] {
             return new plova::TaskFileEditWizard(edit->cmobj("files"), page, page->stepArea());
         }},
        {"records", [page] {
             return new plova::ImExportWizard(true, Station::node("var._list"), page,
                                              page->stepArea());
         }},
        // A large file being read: the step bar says so.
        {"records_reading", [page, &largeFile] {
             auto *wizard = new plova::ImExportWizard(true, Station::node("io._list"), page,
                                                      page->stepArea());
             wizard->choosePath(largeFile);
             return wizard;
         }},
        {"project_archive", [page] {
             return new plova::ProjectImexportWizard(false, page, page->stepArea());
         }},
        {"task_exchange", [page] {
             return new plova::TaskImexportDecisionWizard(true, page, page->stepArea());
         }},
        // A task being imported: the step bar says so.
        {"task_importing", [page, tasks] {
             auto *wizard = new plova::TaskImexportDecisionWizard(true, page, page->stepArea());
             wizard->choosePath(tasks);
             // Reading the folder may take up to 120 s. A timeout only prints a warning and the
             // step is still shown.
             if (!QTest::qWaitFor([wizard] { return !wizard->isWorking(); }, 120000))
                 qWarning("the chosen folder's tasks were still being read");
             // Checking the first task and pressing next starts the import, so the picture shows
             // the importing state.
             wizard->items()->setChecked(0, true);
             wizard->next();
             return wizard;
         }},
    };
    for (const auto &step : steps) {
        // Every step starts from the "edit" state, so no step sees the state the one before it
        // left behind.
        page->changeState(QStringLiteral("edit"));
        // A step whose job ends may go on to the next state, and go.
        const QPointer<plova::BaseWizard> wizard = step.second();
        page->showWizard(wizard);
        QCoreApplication::processEvents();
        // An empty list is expected, so QCOMPARE prints any entries that cutTexts reports and
        // fails the row.
        QCOMPARE(cutTexts(page->wgt(), step.first), QStringList());
        const QString file = QString("wizard_%1_%2_%3.png").arg(step.first, theme, language);
        QVERIFY(station.window->grab().save(file));
        // A step that is gone or idle needs no second picture. A working step is waited for and
        // grabbed again under a "_done" name.
        if (!wizard || !wizard->isWorking())
            continue;
        QTRY_VERIFY_WITH_TIMEOUT(!wizard || !wizard->isWorking(), 120000);
        // Pending events are handled first, so the second picture shows the step after it has
        // finished.
        QCoreApplication::processEvents();
        QVERIFY(station.window->grab().save(
            QString("wizard_%1_done_%2_%3.png").arg(step.first, theme, language)));
    }
}

QTEST_MAIN(TestWizardLook)
#include "tst_wizardlook.moc"
