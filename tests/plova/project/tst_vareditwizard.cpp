// The variable step as the variable page shows it: the type list and the name proposed by
// type, dimensions and their sizes, the element chosen with the index buttons and stored under
// its key, the information text, and what Next writes into "_edit" and the list.

#include "controllerfixture.h"
#include "varstation.h"

#include "editor/dmenu.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"
#include "project/vareditwizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using plova::VarEditWizard;
using varstation::list;
using varstation::node;
using varstation::single;
using varstation::var;

namespace {

doral::ModuleObject *edit(const QString &path = QString())
{
    const QString base = QStringLiteral("plova.project.var._edit");
    return node(path.isEmpty() ? base : base + QLatin1Char('.') + path);
}

QJsonObject values()
{
    // Holds the wizard's stored element values as a JSON object keyed by full index, such as
    // "[1][0][0]". An empty object means nothing is stored, which is what the tests expect after a
    // type or dimension change.
    return edit(QStringLiteral("value"))->exportToJson().toObject();
}

} // namespace

// Each test works on a station built in init and dropped in cleanup, and reaches the wizard only
// through the page's buttons.
class TestVarEditWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offersTheTwentyVariableTypes();
    void newVariableStartsAsTheFirstFreeInt();
    void typeChangeProposesANameAndDropsTheValues();
    void typeChangeKeepsANameTheUserGaveOrHad_data();
    void typeChangeKeepsANameTheUserGaveOrHad();
    void plusAndMinusSetTheDimensions();
    void plusAndMinusDropTheEnteredValues();
    void indexChooserStoresTheShownElementAndShowsTheChosen();
    void nextStoresTheShownElementAndTheLastOne();
    void smallerSizeMovesTheShownElementAndDropsThoseOutside();
    void editOpensTheStoredVariable();
    void unchangedNamePassesAndRefusedNameStays_data();
    void unchangedNamePassesAndRefusedNameStays();
    void informationTextShowsADegreeSign();

private:
    VarEditWizard *openNew();
    VarEditWizard *openRow(int row);
    template <typename T>
    T *child(const QString &name) const
    {
        return m_wizard->findChild<T *>(name);
    }
    QPushButton *indexButton(int k) const { return child<QPushButton>(QStringLiteral("btnD%1").arg(k)); }
    QSpinBox *sizeBox(int k) const { return child<QSpinBox>(QStringLiteral("spnVarD%1").arg(k)); }
    // An empty name matches any object name, so this returns the first ValueWidget child found;
    // the tests rely on the step holding a single value editor.
    ValueWidget *valueEditor() const { return child<ValueWidget>(QString()); }
    QComboBox *typeBox() const { return child<QComboBox>(QStringLiteral("cmbVarType")); }
    QLineEdit *nameEdit() const { return child<QLineEdit>(QStringLiteral("edtName")); }
    // Opens the index chooser of button k and picks entry index (from 1).
    void choose(int k, int index);
    // Presses Next; true when the step committed and the page returned to its list.
    bool next()
    {
        // The click runs the real commit. A refused step leaves the page out of "idle" (in "edit"
        // for an existing variable), so the result tells committed from refused.
        m_station->button("btnNext")->click();
        return m_station->page()->currentState() == QLatin1String("idle");
    }

    std::unique_ptr<varstation::Station> m_station;
    // A QPointer, so the field reads null rather than dangling once the step is deleted after
    // Next.
    QPointer<VarEditWizard> m_wizard;
};

void TestVarEditWizard::initTestCase()
{
    fixture::prepareSettings();
    varstation::prepare();
}

void TestVarEditWizard::init()
{
    // A new station for every test, so each test opens its step on its own page; cleanup drops it
    // again.
    m_station.reset(new varstation::Station);
    QVERIFY(m_station->page());
}

void TestVarEditWizard::cleanup()
{
    m_station.reset();
}

VarEditWizard *TestVarEditWizard::openNew()
{
    m_station->button("btnAdd")->click();
    // Yields null when the page opened no step or a step of another class, and each test checks
    // that with QVERIFY.
    m_wizard = qobject_cast<VarEditWizard *>(m_station->page()->currentWizard());
    return m_wizard;
}

VarEditWizard *TestVarEditWizard::openRow(int row)
{
    // Edit works on the selected row, so the row is selected before the button is pressed.
    m_station->page()->table()->selectRow(row);
    m_station->button("btnEdit")->click();
    m_wizard = qobject_cast<VarEditWizard *>(m_station->page()->currentWizard());
    return m_wizard;
}

void TestVarEditWizard::choose(int k, int index)
{
    indexButton(k)->click();
    // The index button opens a DMenu inside the step; it has to be visible before an entry can be
    // picked.
    auto *menu = m_wizard->findChild<DMenu *>();
    QVERIFY(menu && menu->isVisible());
    // Entries count from 1 and rows from 0, so choose(1, 3) picks row 2, the entry shown as "[3]".
    // Picking alone must close the menu, which the next check requires. A failed QVERIFY here
    // leaves only this helper, but the test is already marked failed.
    menu->findChild<QListWidget *>()->setCurrentRow(index - 1);
    QVERIFY(!menu->isVisible());
}

void TestVarEditWizard::offersTheTwentyVariableTypes()
{
    QVERIFY(openNew());
    QStringList types;
    for (int i = 0; i < typeBox()->count(); ++i)
        types.append(typeBox()->itemText(i));
    // The comparison is of the whole list, so it fixes both the twenty entries and their order,
    // with "int" first as the default type.
    QCOMPARE(types, QStringList({"int", "byte", "double", "bool", "string", "robtarget",
                                 "jointtarget", "pose", "speed", "zone", "fcboxvol",
                                 "fcspherevol", "fccylindervol", "fcxyznum", "fccartnum",
                                 "triggdata", "clock", "intnum", "syncident", "tasks"}));
}

void TestVarEditWizard::newVariableStartsAsTheFirstFreeInt()
{
    // "int0" is taken, so the name proposed for a new int is "int1", the first type name plus
    // number that is still free.
    list()->importFromJson(this, QJsonArray{single("int0", "int", "1")});
    QVERIFY(openNew());
    QCOMPARE(typeBox()->currentText(), QStringLiteral("int"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("int1"));
    QCOMPARE(child<QLabel>(QStringLiteral("lblItem"))->text(), QStringLiteral("int1"));
    // With no dimension the "no dimension" label shows, and all three index buttons read "[0]" and
    // stay hidden together with their size boxes.
    QVERIFY(child<QLabel>(QStringLiteral("lblVarNoDim"))->isVisibleTo(m_wizard));
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(indexButton(k)->text(), QStringLiteral("[0]"));
        QVERIFY(!indexButton(k)->isVisibleTo(m_wizard));
        QVERIFY(!sizeBox(k)->isVisibleTo(m_wizard));
    }
    QCOMPARE(valueEditor()->currentId(), int(KNDefines::INT));
    QCOMPARE(valueEditor()->value(), KNHelper::grammar()->defaultValue(KNDefines::INT));
}

// Sizes stay (a used dimension never drops to 0); values of the old type go.
void TestVarEditWizard::typeChangeProposesANameAndDropsTheValues()
{
    // "speed0" exists, so switching a new variable to speed must propose "speed1".
    list()->importFromJson(this, QJsonArray{single("speed0", "speed", "v:{1,5,200,0,0}")});
    QVERIFY(openNew());
    child<QPushButton>(QStringLiteral("btnPlusD"))->click();
    sizeBox(1)->setValue(4);
    // Moving from element [1] to [2] stores the value shown for [1] under "[1][0][0]"; the check
    // after it confirms there is a value for the type change to drop.
    choose(1, 2);
    QVERIFY(values().contains("[1][0][0]"));
    typeBox()->setCurrentText(QStringLiteral("speed"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("speed1"));
    QCOMPARE(valueEditor()->currentId(), int(KNDefines::SPEED));
    QCOMPARE(valueEditor()->value(), KNHelper::grammar()->defaultValue(KNDefines::SPEED));
    QVERIFY(child<QLabel>(QStringLiteral("lblInfo"))->text().contains(QStringLiteral("°/s")));
    // The size of 4 survives the type change, and the minimum of 1 keeps a used dimension from
    // dropping to 0.
    QCOMPARE(sizeBox(1)->value(), 4);
    QCOMPARE(sizeBox(1)->minimum(), 1);
    QCOMPARE(values(), QJsonObject());

    QVERIFY(next());
    // The stored record is "#1" because "speed0" holds "#0".
    QCOMPARE(list()->rmobj(QStringLiteral("#1.d"))->exportToJson(), QJsonValue(QJsonArray{4, 0, 0}));
    // The element shown ([2]) and the last one, both of the new type.
    QCOMPARE(list()->rmobj(QStringLiteral("#1.value"))->cmobjNames(),
             QStringList({"[2][0][0]", "[4][0][0]"}));
}

void TestVarEditWizard::typeChangeKeepsANameTheUserGaveOrHad_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typed into a new variable") << false << "counter";
    // An empty typed name leaves the name the step opened with, here the existing variable's
    // "mine".
    QTest::newRow("an existing variable") << true << "";
}

void TestVarEditWizard::typeChangeKeepsANameTheUserGaveOrHad()
{
    QFETCH(bool, existing);
    QFETCH(QString, typed);
    list()->importFromJson(this, QJsonArray{single("mine", "int", "5")});
    QVERIFY(existing ? openRow(0) : openNew());
    if (!typed.isEmpty())
        nameEdit()->setText(typed);
    const QString before = nameEdit()->text();
    typeBox()->setCurrentText(QStringLiteral("double"));
    QCOMPARE(nameEdit()->text(), before);
}

void TestVarEditWizard::plusAndMinusSetTheDimensions()
{
    QVERIFY(openNew());
    auto *plus = child<QPushButton>(QStringLiteral("btnPlusD"));
    // Three clicks use all three dimensions; each starts at size 1 with its index button on "[1]".
    for (int i = 0; i < 3; ++i)
        plus->click();
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(indexButton(k)->text(), QStringLiteral("[1]"));
        QCOMPARE(sizeBox(k)->value(), 1);
        QVERIFY(sizeBox(k)->isVisibleTo(m_wizard));
    }
    QVERIFY(!child<QLabel>(QStringLiteral("lblVarNoDim"))->isVisibleTo(m_wizard));
    // A fourth click finds no free dimension: the third size box stays shown and d stays [1, 1,
    // 1].
    plus->click();
    QVERIFY(sizeBox(3)->isVisibleTo(m_wizard));
    QCOMPARE(edit(QStringLiteral("d"))->exportToJson(), QJsonValue(QJsonArray{1, 1, 1}));

    // Minus drops the last used dimension, so its size returns to 0 and its button to "[0]".
    child<QPushButton>(QStringLiteral("btnMinusD"))->click();
    QVERIFY(!sizeBox(3)->isVisibleTo(m_wizard));
    QCOMPARE(indexButton(3)->text(), QStringLiteral("[0]"));
    QCOMPARE(edit(QStringLiteral("d"))->exportToJson(), QJsonValue(QJsonArray{1, 1, 0}));
}

void TestVarEditWizard::plusAndMinusDropTheEnteredValues()
{
    QVERIFY(openNew());
    child<QPushButton>(QStringLiteral("btnPlusD"))->click();
    sizeBox(1)->setValue(3);
    choose(1, 2);
    // Going from [2] to [3] stores [2], adding it to [1], which was stored by the pick before,
    // hence two values.
    choose(1, 3);
    QCOMPARE(values().size(), 2);
    // Adding a dimension drops every value and sets the first size back to 1; removing one drops
    // values as well, even when none are left.
    child<QPushButton>(QStringLiteral("btnPlusD"))->click();
    QCOMPARE(values(), QJsonObject());
    QCOMPARE(sizeBox(1)->value(), 1);
    child<QPushButton>(QStringLiteral("btnMinusD"))->click();
    QCOMPARE(values(), QJsonObject());
}

void TestVarEditWizard::indexChooserStoresTheShownElementAndShowsTheChosen()
{
    QVERIFY(openNew());
    child<QPushButton>(QStringLiteral("btnPlusD"))->click();
    sizeBox(1)->setValue(5);
    valueEditor()->setValue(QStringLiteral("11"));
    // "11" was typed on [1]. Moving to [3] stores it under "[1][0][0]" and shows the int default,
    // as [3] has no stored value yet.
    choose(1, 3);
    QCOMPARE(indexButton(1)->text(), QStringLiteral("[3]"));
    QCOMPARE(values(), QJsonObject({{"[1][0][0]", "11"}}));
    QCOMPARE(valueEditor()->value(), KNHelper::grammar()->defaultValue(KNDefines::INT));
    valueEditor()->setValue(QStringLiteral("33"));
    // Moving back stores "33" for [3] and shows the "11" stored for [1].
    choose(1, 1);
    QCOMPARE(valueEditor()->value(), QStringLiteral("11"));
    QCOMPARE(values(), QJsonObject({{"[1][0][0]", "11"}, {"[3][0][0]", "33"}}));
}

void TestVarEditWizard::nextStoresTheShownElementAndTheLastOne()
{
    QVERIFY(openNew());
    auto *plus = child<QPushButton>(QStringLiteral("btnPlusD"));
    plus->click();
    plus->click();
    // A 2 by 3 array. The value "7" is typed on the shown element [1][1], and Next stores it
    // together with the last element [2][3], which gets the int default.
    sizeBox(1)->setValue(2);
    sizeBox(2)->setValue(3);
    valueEditor()->setValue(QStringLiteral("7"));
    QVERIFY(next());
    const doral::ModuleObject *stored = list()->cmobj(0);
    QCOMPARE(stored->cmobj(QStringLiteral("d"))->exportToJson(), QJsonValue(QJsonArray{2, 3, 0}));
    QCOMPARE(stored->cmobj(QStringLiteral("value"))->exportToJson().toObject(),
             QJsonObject({{"[1][1][0]", "7"},
                          {"[2][3][0]", KNHelper::grammar()->defaultValue(KNDefines::INT)}}));
}

void TestVarEditWizard::smallerSizeMovesTheShownElementAndDropsThoseOutside()
{
    QVERIFY(openNew());
    child<QPushButton>(QStringLiteral("btnPlusD"))->click();
    sizeBox(1)->setValue(5);
    valueEditor()->setValue(QStringLiteral("1"));
    // Trace: "1" is stored for [1] when moving to [4], and "4" is stored for [4] when moving to
    // [5], where "5" is typed. Shrinking to 3 moves the shown element to [3] and drops [4] and
    // [5], "5" with them. Next then stores [1] as "1" and the shown [3] with the default.
    choose(1, 4);
    valueEditor()->setValue(QStringLiteral("4"));
    choose(1, 5);
    valueEditor()->setValue(QStringLiteral("5"));
    sizeBox(1)->setValue(3);
    QCOMPARE(indexButton(1)->text(), QStringLiteral("[3]"));
    QVERIFY(next());
    QCOMPARE(list()->rmobj(QStringLiteral("#0.value"))->exportToJson().toObject(),
             QJsonObject({{"[1][0][0]", "1"},
                          {"[3][0][0]", KNHelper::grammar()->defaultValue(KNDefines::INT)}}));
}

void TestVarEditWizard::editOpensTheStoredVariable()
{
    list()->importFromJson(
        this, QJsonArray{var("grid", "double", {2, 3, 0},
                             {{"[1][1][0]", "1.5"}, {"[2][3][0]", "2.5"}}, "a grid")});
    QVERIFY(openRow(0));
    QCOMPARE(typeBox()->currentText(), QStringLiteral("double"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("grid"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("edtDescription"))->text(), QStringLiteral("a grid"));
    QCOMPARE(sizeBox(1)->value(), 2);
    QCOMPARE(sizeBox(2)->value(), 3);
    QVERIFY(!sizeBox(3)->isVisibleTo(m_wizard));
    // The step opens on the first element, [1][1][0], and holds both stored values in "_edit".
    QCOMPARE(valueEditor()->value(), QStringLiteral("1.5"));
    QCOMPARE(values().size(), 2);
}

void TestVarEditWizard::unchangedNamePassesAndRefusedNameStays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error"); // empty: Next goes on
    QTest::newRow("unchanged") << "taken" << "";
    // A change of letter case counts as the variable's own name, and the new spelling is what gets
    // stored.
    QTest::newRow("letter case of its own name") << "TAKEN" << "";
    QTest::newRow("another variable's") << "other" << "already used by a variable";
    // The message names the type of the variable being edited, here double.
    QTest::newRow("empty") << "" << "The double name is empty!";
}

void TestVarEditWizard::unchangedNamePassesAndRefusedNameStays()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    list()->importFromJson(this, QJsonArray{single("taken", "double", "1"),
                                            single("other", "double", "2")});
    QVERIFY(openRow(0));
    nameEdit()->setText(name);
    // Made before Next so that it records the error log titles of the commit.
    fixture::LogCapture log;
    QCOMPARE(next(), error.isEmpty());
    const QStringList errors = log.titles(QStringLiteral("error"));
    if (error.isEmpty()) {
        QVERIFY(errors.isEmpty());
        QCOMPARE(list()->rmobj(QStringLiteral("#0.name"))->getString(), name);
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
        QCOMPARE(m_station->page()->currentState(), QStringLiteral("edit"));
    }
}

// A type text kept in GB2312 reads its degree sign (A1 E3) as two replacement characters.
void TestVarEditWizard::informationTextShowsADegreeSign()
{
    // The infos live in the shared grammar. The speed text is swapped for the broken one and put
    // back before any check, so a failing comparison cannot leave other tests reading the altered
    // text.
    QHash<int, QString> &infos = KNHelper::grammar()->dataTypeInfos;
    const QString kept = infos.value(KNDefines::SPEED);
    infos[KNDefines::SPEED] = QStringLiteral("ori range:0.001~500\uFFFD\uFFFD/s");
    const QString info = VarEditWizard::typeInformation(QStringLiteral("speed"));
    infos[KNDefines::SPEED] = kept;
    QCOMPARE(info, QStringLiteral("ori range:0.001~500\u00B0/s"));
    QVERIFY(VarEditWizard::typeInformation(QStringLiteral("speed")).contains("°/s"));
    // A type the grammar has no info for gives this fixed text.
    QCOMPARE(VarEditWizard::typeInformation(QStringLiteral("nosuchtype")),
             QStringLiteral("No definition."));
}

QTEST_MAIN(TestVarEditWizard)
#include "tst_vareditwizard.moc"
