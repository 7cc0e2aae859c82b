// The logic, math and element pages of the statement builder: each button inserts its exact
// text straight into the program, relayed by the builder; the element page lists the names of
// the chosen kind and inserts one (a routine as a call).

#include "builderfixture.h"

#include "editor/knempression.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/logicgroupwidget.h"
#include "editor/widgets/mathgroupwidget.h"
#include "editor/widgets/vargroupwidget.h"
#include "editor/widgets/valuewidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// initTestCase analyses one program once for all tests and adds variable, signal, task and tool
// records. Each test gets a new KNEmpression builder set to module main. Pages are looked up again
// on every access because changing the group replaces the content widget.
class TestGroupWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsInsertTheirText_data();
    void buttonsInsertTheirText();
    void buttonLayout();
    void elementSources_data();
    void elementSources();
    void elementInsertsTheName_data();
    void elementInsertsTheName();
    void groupPagesAreBuiltAnew();

private:
    ValueWidget *container() const { return m_builder->findChild<ValueWidget *>("wgtInsValue"); }
    // Selects the group by item data rather than by position, so the order of the combo entries
    // does not matter; an absent group makes findData return -1.
    void showGroup(int group)
    {
        auto *groups = m_builder->findChild<QComboBox *>("cmbInsGroup");
        groups->setCurrentIndex(groups->findData(group));
    }
    // Looked up inside the current page each time, since a pointer kept across a group change
    // would refer to a replaced page.
    CmbItem *chooser(const char *name) const
    {
        return container()->content()->findChild<CmbItem *>(name);
    }
    static QStringList entries(CmbItem *item)
    {
        QStringList texts;
        for (int i = 0; i < item->comboBox()->count(); ++i)
            texts.append(item->comboBox()->itemText(i));
        return texts;
    }

    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
};

// The analysed program supplies routine main and socket sock1, which the element page lists.
// Marking dobound as bound by function is what keeps it out of the DO signal list.
void TestGroupWidgets::initTestCase()
{
    m_fixture.reset(new BuilderFixture);
    QVERIFY(m_fixture->analyse({{"main", "GLOBAL PROC main()\n"
                                         "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                         "ENDPROC\n"}}));
    BuilderFixture::addRecords("var", {BuilderFixture::variable("vfast", "speed")});
    BuilderFixture::addRecords("io", {BuilderFixture::signal("do1", 2),
                                      BuilderFixture::signal("dobound", 2),
                                      BuilderFixture::signal("di1", 1)});
    BuilderFixture::addRecords("task", {QJsonObject{{"name", "T_ROB1"}}});
    BuilderFixture::addRecords("tool", {QJsonObject{{"name", "tool1"}}});
    doral::ModuleManager::rootMobj()->set(
        nullptr, "plova.robot.io.signal_detail.dobound.bind_by_function", true);
}

void TestGroupWidgets::init()
{
    m_builder.reset(new KNEmpression);
    m_builder->setModule("main");
    m_builder->show();
    m_fixture->takeMessages(QString());
}

void TestGroupWidgets::cleanup()
{
    m_builder.reset();
}

// The expected texts show that the logic statements end with a line break and that their blocks
// open with a tab-indented empty line. The math functions are inserted with no line break. The
// Wait button's label and its text both keep a trailing blank.
void TestGroupWidgets::buttonsInsertTheirText_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    const int logic = KNDefines::INS_GROUP_LOGIC;
    const int math = KNDefines::INS_GROUP_MATH;
    QTest::newRow("IF") << logic << "IF" << "IF()\n\t\nENDIF\n";
    QTest::newRow("IF/ELSE") << logic << "IF/ELSE" << "IF()\n\t\nELSE\n\t\nENDIF\n";
    QTest::newRow("ELSE") << logic << "ELSE" << "ELSE\n";
    QTest::newRow("WHILE") << logic << "WHILE" << "WHILE()\n\t\nENDWHILE\n";
    QTest::newRow("Wait with its blank") << logic << "Wait " << "Wait \n";
    QTest::newRow("WaitUntil") << logic << "WaitUntil" << "WaitUntil()\n";
    QTest::newRow("RETURN") << logic << "RETURN" << "RETURN\n";
    QTest::newRow("EXIT") << logic << "EXIT" << "EXIT\n";
    QTest::newRow("log10 without a line break") << math << "log10()" << "log10()";
    QTest::newRow("rand") << math << "rand()" << "rand()";
    QTest::newRow("abs") << math << "abs()" << "abs()";
}

void TestGroupWidgets::buttonsInsertTheirText()
{
    QFETCH(int, group);
    QFETCH(QString, button);
    QFETCH(QString, text);
    showGroup(group);
    QPushButton *pressed = nullptr;
    // If several buttons share the text, the last one found is pressed.
    for (QPushButton *candidate : container()->content()->findChildren<QPushButton *>()) {
        if (candidate->text() == button)
            pressed = candidate;
    }
    QVERIFY(pressed);
    QSignalSpy added(m_builder.get(), &KNEmpression::statementAdded);
    QSignalSpy built(m_builder.get(), &KNEmpression::empressionBuilded);
    pressed->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().at(0).toString(), text);
    // The second argument of statementAdded is expected to be -1 for every button on these pages.
    QCOMPARE(added.first().at(1).toInt(), -1);
    // Insert builds nothing on these pages.
    m_builder->findChild<QPushButton *>("btnInsert")->click();
    QCOMPARE(built.count(), 0);
}

// Fixes the page sizes at 11 logic and 19 math buttons. Both pages report an empty value, and the
// logic page passes its check.
void TestGroupWidgets::buttonLayout()
{
    LogicGroupWidget logic;
    QCOMPARE(logic.findChildren<QPushButton *>().size(), 11);
    MathGroupWidget math;
    QCOMPARE(math.findChildren<QPushButton *>().size(), 19);
    QCOMPARE(logic.value(), QString());
    QCOMPARE(math.value(), QString());
    QVERIFY(logic.check());
}

// The group column is a cmbGroup index, and the type chooser shows only for groups 0 and 1. The
// speed list holds 21 names that are not among the records added here, followed by vfast from the
// records. tool0 and wobj0 likewise come without records from this test.
void TestGroupWidgets::elementSources_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("type"); // empty: the type chooser is hidden
    QTest::addColumn<QStringList>("names");
    QTest::newRow("speed variables") << 0 << "speed"
                                     << (QStringList{"v5", "v10", "v25", "v30", "v40", "v50",
                                                     "v60", "v80", "v100", "v150", "v200",
                                                     "v300", "v400", "v500", "v600", "v800",
                                                     "v1000", "v1500", "v2000", "v3000",
                                                     "v4000", "vfast"});
    // dobound is left out because initTestCase marks it bound by function.
    QTest::newRow("DO signals not bound") << 1 << "DO" << QStringList{"do1"};
    QTest::newRow("DI signals") << 1 << "DI" << QStringList{"di1"};
    QTest::newRow("sockets") << 2 << "" << QStringList{"sock1"};
    QTest::newRow("tasks") << 3 << "" << QStringList{"T_ROB1"};
    QTest::newRow("tools") << 4 << "" << QStringList{"tool0", "tool1"};
    QTest::newRow("work objects") << 5 << "" << QStringList{"wobj0"};
    QTest::newRow("routines") << 6 << "" << QStringList{"main"};
}

void TestGroupWidgets::elementSources()
{
    QFETCH(int, group);
    QFETCH(QString, type);
    QFETCH(QStringList, names);
    showGroup(KNDefines::INS_GROUP_ELEMENT);
    QVERIFY(qobject_cast<VarGroupWidget *>(container()->content()));
    chooser("cmbGroup")->comboBox()->setCurrentIndex(group);
    QCOMPARE(chooser("cmbType")->isHidden(), type.isEmpty());
    if (!type.isEmpty())
        chooser("cmbType")->comboBox()->setCurrentText(type);
    QCOMPARE(entries(chooser("cmbName")), names);
}

void TestGroupWidgets::elementInsertsTheName_data()
{
    QTest::addColumn<bool>("analysed"); // false: a program without routines
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    QTest::newRow("a variable") << true << 4 << "tool0";
    QTest::newRow("a routine as a call") << true << 6 << "main()";
    QTest::newRow("no routine: nothing") << false << 6 << "";
    QTest::newRow("no socket: nothing") << false << 2 << "";
}

// The button and the builder's Insert give the same text; an empty choice inserts nothing.
void TestGroupWidgets::elementInsertsTheName()
{
    QFETCH(bool, analysed);
    QFETCH(int, group);
    QFETCH(QString, text);
    // The empty module declares only a variable, so it has no routine or socket to offer and the
    // insert emits nothing.
    if (!analysed)
        QVERIFY(m_fixture->analyse({{"empty", "VAR num n1 = 0\n"}}));
    m_builder->setModule(analysed ? "main" : "empty");
    showGroup(KNDefines::INS_GROUP_ELEMENT);
    chooser("cmbGroup")->comboBox()->setCurrentIndex(group);
    QSignalSpy added(m_builder.get(), &KNEmpression::statementAdded);
    QSignalSpy built(m_builder.get(), &KNEmpression::empressionBuilded);
    // Both the page's own button and the builder's Insert are pressed, and each is expected to
    // emit once, with the same text.
    container()->content()->findChild<QPushButton *>("btnInsertVar")->click();
    m_builder->findChild<QPushButton *>("btnInsert")->click();
    QCOMPARE(added.count(), text.isEmpty() ? 0 : 1);
    QCOMPARE(built.count(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(added.first().at(0).toString(), text);
        QCOMPARE(built.first().at(0).toString(), text);
    }
    // Analysis runs once in initTestCase, so main is analysed again here so that later rows and
    // tests see the original program.
    if (!analysed)
        QVERIFY(m_fixture->analyse({{"main", "GLOBAL PROC main()\n"
                                             "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                             "ENDPROC\n"}}));
}

// A ValueWidget on its own: setting the same group twice still builds a new page, group pages
// report id -1, and setInstruction replaces a group page with the instruction's editor.
void TestGroupWidgets::groupPagesAreBuiltAnew()
{
    ValueWidget box;
    box.setGroup(KNDefines::INS_GROUP_MATH);
    QPointer<BaseContentWidget> first = box.content();
    QVERIFY(qobject_cast<MathGroupWidget *>(first));
    box.setGroup(KNDefines::INS_GROUP_MATH);
    // The QPointer being null right away proves the old page is destroyed during setGroup. A
    // delete deferred to the event loop would leave it set at this point.
    QVERIFY(!first);
    QVERIFY(qobject_cast<MathGroupWidget *>(box.content()));
    QCOMPARE(box.currentId(), -1);
    box.setGroup(KNDefines::INS_GROUP_LOGIC);
    QVERIFY(qobject_cast<LogicGroupWidget *>(box.content()));
    // After a group, any instruction builds its editor.
    box.setInstruction(KNDefines::MemOut);
    QVERIFY(box.content());
    QCOMPARE(box.currentId(), int(KNDefines::MemOut));
}

QTEST_MAIN(TestGroupWidgets)
#include "tst_groupwidgets.moc"
