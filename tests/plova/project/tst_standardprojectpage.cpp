// The predefined parameters page as the project module makes it: the predefined speed and
// zone variables split into their fields with units, read once at the idle stage.

#include "controllerfixture.h"
#include "forgetproject.h"
#include "../reviewlook.h"

#include "project/guideproject.h"
#include "project/standardprojectpage.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>

#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using plova::StandardProjectPage;

namespace {

const QString DegreesPerSecond = QString(QChar(0x00B0)) + QStringLiteral("/s");

// Looks the list up by its path on every call, so appendVariable reaches it twice and both calls
// find the same object.
doral::ModuleObject *systemList()
{
    return doral::m(QStringLiteral("plova.project.var.system_list"));
}

void appendVariable(const QString &name, const QString &type, const QString &value)
{
    // The new element takes an id generated against the list, and the JSON then fills its name,
    // type and value text, so the page reads it like a predefined entry once it is inserted before
    // the idle stage.
    auto *element = new doral::ModuleObject(doral::ModuleObject::generateId(systemList()));
    element->importFromJson(nullptr, QJsonObject{{"id", 99},
                                                 {"name", name},
                                                 {"type", type},
                                                 {"value", QJsonObject{{"[0][0][0]", value}}}});
    systemList()->insert(nullptr, element, -1);
}

// Returns the cells of the first row whose first column equals name, or an empty list when no row
// matches. Every cell up to the column count must hold an item, because item() is dereferenced
// directly.
QStringList rowOf(const QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() != name)
            continue;
        QStringList texts;
        for (int column = 0; column < table->columnCount(); ++column)
            texts.append(table->item(row, column)->text());
        return texts;
    }
    return QStringList();
}

} // namespace

class TestStandardProjectPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void predefinedVariablesFillTheirTables();
    void rowsShowFieldsWithUnits_data();
    void rowsShowFieldsWithUnits();
    void nothingOnThePageCanBeEdited();
    void grabsForReview_data();
    void grabsForReview();

private:
    // The project module to its init stage, then the changes to the predefined list, then
    // its idle stage, where the page reads the list.
    StandardProjectPage *start(const std::function<void()> &beforeIdle = {});

    std::unique_ptr<plova::GuideProject> m_project;
};

void TestStandardProjectPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestStandardProjectPage::cleanup()
{
    // The module is run down to Detached before it is destroyed, so teardown passes through its
    // stages rather than deleting a running module.
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    forgetProject(this);
}

StandardProjectPage *TestStandardProjectPage::start(const std::function<void()> &beforeIdle)
{
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Init);
    if (beforeIdle)
        beforeIdle();
    m_project->runToState(senk::BModule::Idle);
    // The page is the first submodule that casts to StandardProjectPage; a null result makes each
    // test fail at its QVERIFY.
    for (senk::BModule *module : m_project->submodules()) {
        if (auto *page = qobject_cast<StandardProjectPage *>(module))
            return page;
    }
    return nullptr;
}

void TestStandardProjectPage::predefinedVariablesFillTheirTables()
{
    StandardProjectPage *page = start();
    QVERIFY(page);
    QCOMPARE(page->name(), QStringLiteral("system_var"));
    // These built-in row counts are the baseline that rowsShowFieldsWithUnits adds its one extra
    // row to.
    QCOMPARE(page->speedTable()->rowCount(), 21);
    QCOMPARE(page->zoneTable()->rowCount(), 14);
    // Read once: a later stage adds no rows.
    page->runToState(senk::BModule::Render);
    page->idle();
    QCOMPARE(page->speedTable()->rowCount(), 21);
}

void TestStandardProjectPage::rowsShowFieldsWithUnits_data()
{
    QTest::addColumn<QString>("addedName");
    QTest::addColumn<QString>("addedType");
    QTest::addColumn<QString>("addedValue");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("cells");
    // d is only a short alias, so the angular fields read as a number plus d, for example "200" +
    // d.
    const QString d = DegreesPerSecond;
    // Empty added fields mean no variable is added, so this row and the next two check built-in
    // entries; v5 splits into six cells, z10 and fine into three.
    QTest::newRow("v5") << "" << "" << "" << true << "v5"
                        << QStringList{"v5", "1%", "5mm/s", "200" + d, "0" + d, "0mm/s"};
    QTest::newRow("z10") << "" << "" << "" << false << "z10"
                         << QStringList{"z10", "10mm", "5%"};
    QTest::newRow("fine") << "" << "" << "" << false << "fine"
                          << QStringList{"fine", "0mm", "0%"};
    // When a value cannot be parsed, every field is left empty and only its unit remains, so the
    // speed row reads "%", "mm/s", d, d, "mm/s".
    QTest::newRow("unparsable speed")
        << "vbad" << "speed" << "not a speed" << true << "vbad"
        << QStringList{"vbad", "%", "mm/s", d, d, "mm/s"};
    QTest::newRow("unparsable zone")
        << "zbad" << "zone" << "z:{" << false << "zbad" << QStringList{"zbad", "mm", "%"};
}

void TestStandardProjectPage::rowsShowFieldsWithUnits()
{
    QFETCH(QString, addedName);
    QFETCH(QString, addedType);
    QFETCH(QString, addedValue);
    QFETCH(bool, speed);
    QFETCH(QString, name);
    QFETCH(QStringList, cells);
    StandardProjectPage *page = start([&] {
        if (!addedName.isEmpty())
            appendVariable(addedName, addedType, addedValue);
        // Other types have no table.
        appendVariable(QStringLiteral("n1"), QStringLiteral("num"), QStringLiteral("1"));
    });
    QVERIFY(page);
    QTableWidget *table = speed ? page->speedTable() : page->zoneTable();
    QCOMPARE(rowOf(table, name), cells);
    // The second column of the last row must be centred, which covers the most recently added row
    // as well.
    QCOMPARE(table->item(table->rowCount() - 1, 1)->textAlignment(), int(Qt::AlignCenter));
    // For example, "unparsable speed" adds one row, so the speed table expects 22 rows and the
    // zone table stays at 14; the built-in rows expect 21 and 14.
    const int added = addedName.isEmpty() ? 0 : 1;
    QCOMPARE(page->speedTable()->rowCount(), 21 + (speed ? added : 0));
    QCOMPARE(page->zoneTable()->rowCount(), 14 + (speed ? 0 : added));
    // The "num" variable n1 that every case appends must land in neither table.
    QVERIFY(rowOf(page->speedTable(), QStringLiteral("n1")).isEmpty());
    QVERIFY(rowOf(page->zoneTable(), QStringLiteral("n1")).isEmpty());
}

void TestStandardProjectPage::nothingOnThePageCanBeEdited()
{
    StandardProjectPage *page = start();
    QVERIFY(page);
    // Both tables must refuse editing and selection, and the page widget must contain no line
    // edit, so nothing on it takes input.
    for (QTableWidget *table : {page->speedTable(), page->zoneTable()}) {
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    }
    QVERIFY(page->wgt()->findChildren<QLineEdit *>().isEmpty());
}

void TestStandardProjectPage::grabsForReview_data()
{
    // The data rows, one per theme, come from ReviewLook.
    ReviewLook::addRows();
}

// Leaves "system_var-<theme>.png" in the working folder for a person to look at.
void TestStandardProjectPage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    StandardProjectPage *page = start();
    QVERIFY(page);
    // Renders before grabbing so the widget holds the filled tables.
    page->runToState(senk::BModule::Render);
    // look returns a list of problems; joining it gives an empty string only when the 1100 by 900
    // grab found none.
    QCOMPARE(look.look(page->wgt(), QSize(1100, 900),
                       QStringLiteral("system_var-%1.png").arg(theme), "system variables").join('\n'), QString());
}

QTEST_MAIN(TestStandardProjectPage)
#include "tst_standardprojectpage.moc"
