// The three exchange steps as a person sees them, in each theme and in Chinese: records read
// from a file, the projects of the workspace, and task folders to import. Leaves
// "exchange-<theme>-<language>-<step>.png" in the working folder for a person to look at.

#include "wizardstation.h"

#include "checktable.h"
#include "wizards/imexportwizard.h"
#include "wizards/projectimexportwizard.h"
#include "wizards/taskimexportdecisionwizard.h"

#include <core/modulemanager.h>
#include <mestra/thememanager.h>

#include <QTranslator>
#include <QtTest>

using wizardstation::Station;

class TestExchangeLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grabsForReview_data();
    void grabsForReview();
};

// Runs once, before any row: the settings are prepared and the "plova" alias is registered before
// any theme is chosen or any station is built.
void TestExchangeLook::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

// Only three rows are listed, so "win7" is grabbed in Chinese only; theme and language both go
// into each file name, so every row writes its own three pictures.
void TestExchangeLook::grabsForReview_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("default en") << "default" << false;
    QTest::newRow("default cn") << "default" << true;
    QTest::newRow("win7 cn") << "win7" << true;
}

void TestExchangeLook::grabsForReview()
{
    QFETCH(QString, theme);
    QFETCH(bool, chinese);
    // The translator lives in the outer scope so that it stays installed while every widget of the
    // inner block is built and grabbed; it is removed only after the station is gone.
    QTranslator translator;
    if (chinese) {
        QVERIFY(translator.load(QStringLiteral(":/plova/language/plova_cn.qm")));
        qApp->installTranslator(&translator);
    }
    // The theme is set before the station and its widgets exist, and it is put back to "default"
    // at the end so the next row starts from the same place.
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    {
        Station station;
        QTemporaryDir outside;
        // The project and the "mestra.r.id" value name "RC1", and the two files written below give
        // RC1 its cell and demo folders for the projects step.
        Station::setCurrentProject(QStringLiteral("RC1/cell"));
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"),
                                              QStringLiteral("RC1"));
        for (const char *file : {"RC1/cell/weld/main.mod", "RC1/demo/var.xml"})
            QVERIFY(station.writeFile(QLatin1String(file), "x"));
        // Two points in a file to import.
        doral::ModuleObject *points = Station::node(QStringLiteral("point._list"));
        const QJsonObject point =
            Station::node(QStringLiteral("point.default"))->exportToJson().toObject();
        // Each record is a copy of the default point, so it carries every template field; only the
        // name and the description differ.
        QJsonArray records;
        for (const char *name : {"home", "approach"}) {
            QJsonObject record = point;
            record[QStringLiteral("name")] = QLatin1String(name);
            record[QStringLiteral("description")] = QStringLiteral("above the tray");
            records.append(record);
        }
        doral::ModuleObject file(QStringLiteral("temp_list"));
        file.importFromJson(nullptr, records);
        const QString xml = outside.filePath(QStringLiteral("points.xml"));
        QVERIFY(doral::ModuleManager::writeToXmlFile(xml, &file, true));
        // QFile does not make folders, so each folder is made first; opening for writing leaves an
        // empty main.mod that closes when the loop turns.
        for (const char *folder : {"glue/main.mod", "spot/main.mod"}) {
            QDir().mkpath(QFileInfo(outside.filePath(QLatin1String(folder))).path());
            QFile out(outside.filePath(QLatin1String(folder)));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }

        wizardstation::OwnerPage *page = station.page;
        // Styled as the station styles its pages.
        page->runToState(senk::BModule::Idle);
        // The window is shown and exposed before any grab, so the grabs render real geometry.
        station.window->resize(1000, 620);
        station.window->show();
        page->wgt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(station.window.get()));
        const QString language = chinese ? QStringLiteral("cn") : QStringLiteral("en");
        // Shows the step, renders the page, sizes it and lets pending events run before grabbing;
        // it returns the result of save for QVERIFY. For example, theme "win7" in Chinese at the
        // "tasks" step gives "exchange-win7-cn-tasks.png".
        const auto grab = [&](plova::BaseWizard *wizard, const char *step) {
            page->showWizard(wizard);
            page->render();
            QWidget *w = page->wgt();
            w->resize(1000, 620);
            QCoreApplication::processEvents();
            return w->grab().save(
                QStringLiteral("exchange-%1-%2-%3.png").arg(theme, language, QLatin1String(step)));
        };

        // Each step enters its state before its wizard is built and goes back to idle afterwards,
        // so the next step starts from idle.
        page->changeState(QStringLiteral("import"));
        // The point file lists two rows, and only the first is ticked, so the grab shows a partly
        // ticked list.
        auto *recordStep = new plova::ImExportWizard(true, points, page, page->stepArea());
        recordStep->choosePath(xml);
        recordStep->items()->setChecked(0, true);
        QVERIFY(grab(recordStep, "records"));
        page->changeState(QStringLiteral("idle"));

        page->changeState(QStringLiteral("export"));
        auto *projects = new plova::ProjectImexportWizard(false, page, page->stepArea());
        QVERIFY(grab(projects, "projects"));
        page->changeState(QStringLiteral("idle"));

        page->changeState(QStringLiteral("import"));
        auto *tasks = new plova::TaskImexportDecisionWizard(true, page, page->stepArea());
        // The temporary folder holds the glue and spot task folders made above.
        tasks->choosePath(outside.path());
        QVERIFY(grab(tasks, "tasks"));
        page->changeState(QStringLiteral("idle"));
    }
    qApp->removeTranslator(&translator);
    mestra::ThemeManager::setCurrentTheme(QStringLiteral("default"));
}

QTEST_MAIN(TestExchangeLook)
#include "tst_exchangelook.moc"
