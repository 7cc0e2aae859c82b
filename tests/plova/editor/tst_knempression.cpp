// The statement builder: routine headers and instructions loaded from program lines, routines
// and instructions built back, the name rules of a routine, the group choosers, and the name
// lists the parameter editors take from the analysed program and the project.

#include "builderfixture.h"

#include "editor/knempression.h"
#include "editor/widgets/basecontentwidget.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

// Lets QVariant::value read the third argument of empressionBuilded back as a KN::EmpressionType.
// Together with the qRegisterMetaType call in initTestCase, it lets QSignalSpy record that
// argument.
Q_DECLARE_METATYPE(KN::EmpressionType)

namespace {

// A program with routines and sockets in two modules; "main" is the builder's module.
const QByteArray MainModule = "GLOBAL VAR robtarget pmain = p:{{1,2,3},{1,0,0,0},0}"
                              "{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}\n"
                              "VAR speed vlocal = v:{1,5,200,0,0}\n"
                              "GLOBAL PROC main()\n"
                              "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                              "ENDPROC\n"
                              "LOCAL PROC helper1()\n"
                              "ENDPROC\n"
                              "TRAP trap1\n"
                              "ENDTRAP\n";
// This module holds a local variable, a local PROC and a LOCAL TRAP next to global ones. The list
// tests can then tell which names of a module other than the builder's own stay out of its lists
// and which appear.
const QByteArray OtherModule = "LOCAL VAR speed vhidden = v:{1,5,200,0,0}\n"
                               "GLOBAL VAR speed vother = v:{1,5,200,0,0}\n"
                               "GLOBAL PROC r1()\n"
                               "\tSocketCreate(\"127.0.0.1\",1011,\"sock2\")\n"
                               "ENDPROC\n"
                               "LOCAL PROC hidden1()\n"
                               "ENDPROC\n"
                               "LOCAL TRAP trap2\n"
                               "ENDTRAP\n";

} // namespace

// The fixture and its analysed two-module program are made once for the whole run. Each test slot
// gets a fresh, shown builder from init, and cleanup destroys that builder again.
class TestKNEmpression : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionFillsTheChoosers();
    void instructionChoosersWaitForTheFirstUse_data();
    void instructionChoosersWaitForTheFirstUse();
    void routineHeadersLoadAndBuildBack_data();
    void routineHeadersLoadAndBuildBack();
    void routineNameRules_data();
    void routineNameRules();
    void linesThatLoadNothing_data();
    void linesThatLoadNothing();
    void hiddenBuilderIgnoresLines();
    void instructionChoosersFollowTheGroup();
    void groupsWithoutInstructionsHideTheChooser_data();
    void groupsWithoutInstructionsHideTheChooser();
    void infoButtonTogglesTheHint();

    void routineLists();
    void variableLists_data();
    void variableLists();
    void newVarName_data();
    void newVarName();
    void editorLookupIsNullOutsideAnEditor();
    void nameListsWhileReanalysing();

private:
    // Looks children up by object name, searching the whole child tree. findChild returns null
    // when no child has that name.
    QComboBox *combo(const char *name) const { return m_builder->findChild<QComboBox *>(name); }
    QPushButton *button(const char *name) const
    {
        return m_builder->findChild<QPushButton *>(name);
    }
    QWidget *page(const char *name) const { return m_builder->findChild<QWidget *>(name); }
    // Tests compare this with page() to tell which page of the main stack is on screen.
    QWidget *mainPage() const
    {
        return m_builder->findChild<QStackedWidget *>("stkWgtMain")->currentWidget();
    }
    // The texts the builder emits for one click.
    QStringList click(const char *name)
    {
        // The spy is made before the click, so emissions during the click are recorded. Only the
        // first argument of each emission, the statement text, is kept. An empty list means the
        // builder refused to build.
        QSignalSpy built(m_builder.get(), &KNEmpression::empressionBuilded);
        button(name)->click();
        QStringList texts;
        for (const QList<QVariant> &args : qAsConst(built))
            texts.append(args.at(0).toString());
        return texts;
    }

    // Outlives every test. m_builder, by contrast, is replaced in init and released in cleanup.
    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
};

void TestKNEmpression::initTestCase()
{
    // Registered before any spy records an empressionBuilded carrying this type.
    qRegisterMetaType<KN::EmpressionType>();
    m_fixture.reset(new BuilderFixture);
    // Both modules are analysed once. Every test reads this same analysis unless it adds project
    // records itself.
    QVERIFY(m_fixture->analyse({{"main", MainModule}, {"other", OtherModule}}));
}

void TestKNEmpression::init()
{
    // A new builder per test, so choices made by one test never carry into the next.
    m_builder.reset(new KNEmpression);
    // "main" is the builder's own module: its local routines and variables appear in the name
    // lists, and other modules' locals do not.
    m_builder->setModule(QStringLiteral("main"));
    // Shown because a hidden builder ignores analyseStatement, and because the instruction
    // choosers fill on first showing.
    m_builder->show();
    // Takes the messages gathered so far, so each test counts only the messages its own steps
    // produce.
    m_fixture->takeMessages(QString());
}

void TestKNEmpression::cleanup()
{
    // The builder goes first, then resetProject drops project records a test added, such as those
    // in variableLists.
    m_builder.reset();
    BuilderFixture::resetProject();
}

void TestKNEmpression::constructionFillsTheChoosers()
{
    // A new builder opens on the instruction page.
    QCOMPARE(mainPage(), page("pgIns"));
    QComboBox *scopes = combo("cmbFuncScope");
    QCOMPARE(scopes->count(), 2);
    QCOMPARE(scopes->itemText(0), QStringLiteral("GLOBAL"));
    QCOMPARE(scopes->itemText(1), QStringLiteral("LOCAL"));
    QComboBox *kinds = combo("cmbFuncType");
    QCOMPARE(kinds->itemText(0), QStringLiteral("PROC"));
    QCOMPARE(kinds->itemText(1), QStringLiteral("TRAP"));

    // Groups 0 to 14 and 18, each with its number as data; the first one chosen.
    QComboBox *groups = combo("cmbInsGroup");
    QList<int> offered;
    for (int i = 0; i < groups->count(); ++i)
        offered.append(groups->itemData(i).toInt());
    QCOMPARE(offered, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18}));
    QCOMPARE(groups->itemText(0), KNHelper::grammar()->groupNames.at(0));
    // The first group is chosen, and with it that group's first instruction.
    QCOMPARE(combo("cmbInsType")->currentText(), QStringLiteral("MoveAbsj"));
    QVERIFY(page("pgInsValue")->isVisible());

    // The page buttons read as tabs: only the shown page's button is checked, also after
    // a second click on it.
    QVERIFY(button("btnIns")->isChecked() && !button("btnFunc")->isChecked());
    // A click on the routine button shows the routine page. A second click on the button already
    // checked must not uncheck it.
    button("btnFunc")->click();
    QCOMPARE(mainPage(), page("pgFunc"));
    QVERIFY(button("btnFunc")->isChecked() && !button("btnIns")->isChecked());
    button("btnFunc")->click();
    QVERIFY(button("btnFunc")->isChecked() && !button("btnIns")->isChecked());
    button("btnIns")->click();
    QCOMPARE(mainPage(), page("pgIns"));
    QVERIFY(button("btnIns")->isChecked() && !button("btnFunc")->isChecked());
}

void TestKNEmpression::instructionChoosersWaitForTheFirstUse_data()
{
    QTest::addColumn<bool>("build");
    QTest::newRow("first opening") << false;
    QTest::newRow("statement built unopened") << true;
}

// The groups and the parameter editor of the chosen instruction are built when the panel
// first opens or first builds a statement; from then on it is the panel that was built at
// once: the same choices, the same editor, the same statement.
void TestKNEmpression::instructionChoosersWaitForTheFirstUse()
{
    QFETCH(bool, build);
    // Made and never shown. Its group chooser stays empty and its value editor has no content
    // until first use.
    KNEmpression late;
    late.setModule(QStringLiteral("main"));
    auto *groups = late.findChild<QComboBox *>("cmbInsGroup");
    auto *types = late.findChild<QComboBox *>("cmbInsType");
    auto *editor = late.findChild<ValueWidget *>("wgtInsValue");
    QVERIFY(groups && types && editor);
    QCOMPARE(groups->count(), 0);
    QVERIFY(!editor->content());

    if (build) {
        QSignalSpy built(&late, &KNEmpression::empressionBuilded);
        // Building on the unopened panel must first fill it. The texts are then compared with what
        // the shown fixture builder emits for an insert in the same default state.
        late.buildEmpression(false);
        const QStringList expected = click("btnInsert");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(built.count(), expected.size());
        QCOMPARE(built.first().at(0).toString(), expected.first());
    } else {
        late.show();
        QVERIFY(QTest::qWaitForWindowExposed(&late));
    }
    // The late panel's group choices must match the shown builder's item by item.
    QComboBox *shownGroups = combo("cmbInsGroup");
    QCOMPARE(groups->count(), shownGroups->count());
    for (int i = 0; i < groups->count(); ++i)
        QCOMPARE(groups->itemData(i), shownGroups->itemData(i));
    QCOMPARE(types->currentText(), QStringLiteral("MoveAbsj"));
    QVERIFY(editor->content());
    // The editor class made for the default instruction matches the one in the builder that was
    // shown from the start.
    QCOMPARE(editor->content()->metaObject()->className(),
             m_builder->findChild<ValueWidget *>("wgtInsValue")->content()->metaObject()
                 ->className());
    // Building does not show the panel; only the branch that showed it leaves it visible.
    QCOMPARE(late.isVisible(), !build);
}

void TestKNEmpression::routineHeadersLoadAndBuildBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("built");

    // Scope index 0 is GLOBAL and 1 is LOCAL; kind 0 is PROC and 1 is TRAP. A leading tab is
    // trimmed, and the text built back is the header, one tab-indented empty line, and the
    // matching end word.
    QTest::newRow("local PROC") << "\tLOCAL PROC helper1()" << 1 << 0 << "helper1"
                                << "LOCAL PROC helper1()\n\t\nENDPROC";
    // A PROC header with no scope word loads with LOCAL chosen, and is written back with LOCAL
    // stated.
    QTest::newRow("PROC without scope is local") << "PROC r1()" << 1 << 0 << "r1"
                                                  << "LOCAL PROC r1()\n\t\nENDPROC";
    QTest::newRow("global PROC") << "GLOBAL PROC main()" << 0 << 0 << "main"
                                 << "GLOBAL PROC main()\n\t\nENDPROC";
    // Loaded with GLOBAL (index 0) chosen, and written back with no scope word at all.
    QTest::newRow("TRAP is global whatever it states") << "LOCAL TRAP trap2" << 0 << 1
                                                       << "trap2" << "TRAP trap2\n\t\nENDTRAP";
}

// Replace with the name as analysed skips the name check, although the routine exists.
void TestKNEmpression::routineHeadersLoadAndBuildBack()
{
    QFETCH(QString, line);
    QFETCH(int, scope);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, built);

    // Loading a routine header switches the builder to the routine page.
    m_builder->analyseStatement(line);
    QCOMPARE(mainPage(), page("pgFunc"));
    QCOMPARE(combo("cmbFuncScope")->currentIndex(), scope);
    QCOMPARE(combo("cmbFuncType")->currentIndex(), kind);
    QCOMPARE(m_builder->findChild<QLineEdit *>("edtFuncName")->text(), name);

    QSignalSpy built_(m_builder.get(), &KNEmpression::empressionBuilded);
    button("btnReplace")->click();
    QCOMPARE(built_.count(), 1);
    QCOMPARE(built_.first().at(0).toString(), built);
    // The second argument is true for a replace, and the third marks a routine statement.
    QCOMPARE(built_.first().at(1).toBool(), true);
    QCOMPARE(built_.first().at(2).value<KN::EmpressionType>(), KN::Func);
    // No error for a name that exists in the program, because a replace keeping the analysed name
    // skips the check.
    QCOMPARE(m_fixture->count("error"), 0);
}

void TestKNEmpression::routineNameRules_data()
{
    QTest::addColumn<QString>("analysed"); // the header loaded first, if any
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("emitted");

    // "main" exists in the program: the name check applies and refuses it.
    QTest::newRow("main when the program has one") << "" << "main" << false << false;
    QTest::newRow("a new routine") << "" << "r9" << false << true;
    QTest::newRow("an analysed routine's name") << "" << "helper1" << false << false;
    QTest::newRow("another module's local routine") << "" << "hidden1" << false << false;
    // These two rows fix the length limit: 20 characters pass and 21 are refused.
    QTest::newRow("20 characters") << "" << QString(20, 'a') << false << true;
    QTest::newRow("21 characters") << "" << QString(21, 'a') << false << false;
    QTest::newRow("not a name") << "" << "1abc" << false << false;
    // Keeping the analysed name on a replace passes, although helper1 exists.
    QTest::newRow("replace, name unchanged") << "LOCAL PROC helper1()" << "helper1" << true
                                             << true;
    // Renaming on a replace is checked: r1 belongs to another routine.
    QTest::newRow("replace, renamed to a taken name") << "LOCAL PROC helper1()" << "r1" << true
                                                      << false;
    QTest::newRow("replace, renamed to a free name") << "LOCAL PROC helper1()" << "helper2"
                                                     << true << true;
    // The name check applies to an insert even when the name was just loaded from a header.
    QTest::newRow("insert with the analysed name") << "LOCAL PROC helper1()" << "helper1"
                                                   << false << false;
}

void TestKNEmpression::routineNameRules()
{
    QFETCH(QString, analysed);
    QFETCH(QString, name);
    QFETCH(bool, replace);
    QFETCH(bool, emitted);

    // Without a header, the routine page is opened by its button with an empty name field. With
    // one, the header fills the field and sets the loaded name.
    if (analysed.isEmpty())
        button("btnFunc")->click();
    else
        m_builder->analyseStatement(analysed);
    m_builder->findChild<QLineEdit *>("edtFuncName")->setText(name);
    const QStringList texts = click(replace ? "btnReplace" : "btnInsert");
    QCOMPARE(texts.size(), emitted ? 1 : 0);
    // A refusal is told once, by the name check; an accepted name tells nothing.
    QCOMPARE(m_fixture->takeMessages("error").size(), emitted ? 0 : 1);
    // A refused name stays in the field, and so does an accepted one.
    QCOMPARE(m_builder->findChild<QLineEdit *>("edtFuncName")->text(), name);
}

void TestKNEmpression::linesThatLoadNothing_data()
{
    QTest::addColumn<QString>("line");
    // An instruction word inside a string literal of a declaration does not make the line an
    // instruction line.
    QTest::newRow("declaration holding an instruction word")
        << "VAR string s1 = \"MoveJ p1\"";
    QTest::newRow("unknown line") << "n1 := n1 + 1";
    QTest::newRow("blank line") << " \t ";
}

// Neither page nor chooser moves.
void TestKNEmpression::linesThatLoadNothing()
{
    QFETCH(QString, line);
    // Checked on both pages. On the routine page, the line must not change the page.
    button("btnFunc")->click();
    m_builder->analyseStatement(line);
    QCOMPARE(mainPage(), page("pgFunc"));
    button("btnIns")->click();
    // Group 2 and its current instruction are noted, so any move of either chooser caused by the
    // line shows.
    combo("cmbInsGroup")->setCurrentIndex(2);
    const QString type = combo("cmbInsType")->currentText();
    m_builder->analyseStatement(line);
    QCOMPARE(mainPage(), page("pgIns"));
    QCOMPARE(combo("cmbInsGroup")->currentIndex(), 2);
    QCOMPARE(combo("cmbInsType")->currentText(), type);
}

void TestKNEmpression::hiddenBuilderIgnoresLines()
{
    // Hidden, the builder ignores a routine header and an instruction line alike. The page, the
    // group and the empty name field stay as built.
    m_builder->hide();
    m_builder->analyseStatement(QStringLiteral("LOCAL PROC helper1()"));
    m_builder->analyseStatement(QStringLiteral("SetDO do1,true"));
    QCOMPARE(mainPage(), page("pgIns"));
    QCOMPARE(combo("cmbInsGroup")->currentIndex(), 0);
    QCOMPARE(m_builder->findChild<QLineEdit *>("edtFuncName")->text(), QString());
}

void TestKNEmpression::instructionChoosersFollowTheGroup()
{
    const KNGrammar *grammar = KNHelper::grammar();
    QComboBox *groups = combo("cmbInsGroup");
    QComboBox *types = combo("cmbInsType");
    // Groups carry their number as item data, so findData picks the IO group whatever its
    // position.
    groups->setCurrentIndex(groups->findData(int(KNDefines::INS_GROUP_IO)));
    QStringList listed;
    for (int i = 0; i < types->count(); ++i) {
        listed.append(types->itemText(i));
        // Each entry's data is the instruction type number that the grammar gives for that entry's
        // name.
        QCOMPARE(KNGrammar::instructionTypeFromName(types->itemText(i)),
                 types->itemData(i).toInt());
    }
    QStringList expected;
    // The expected list follows the grammar's order for the group.
    for (int type : grammar->groupInstructions.value(KNDefines::INS_GROUP_IO))
        expected.append(KNGrammar::instructionTypeName(type));
    QCOMPARE(listed, expected);
    // Choosing the group selects its first instruction.
    QCOMPARE(types->currentText(), QStringLiteral("SetDO"));
    // The editor made while the builder is on screen is on screen at once.
    auto *container = m_builder->findChild<ValueWidget *>("wgtInsValue");
    QVERIFY(container->content());
    QVERIFY(container->content()->isVisible());
    QCOMPARE(m_builder->findChild<QLabel *>("lblInsInfo")->text(),
             grammar->instructionHints.value(KNDefines::SetDO));

    // An instruction of a group the builder does not offer leaves the group chooser empty.
    m_builder->analyseStatement(QStringLiteral("FCAct tool1,wobj1,FCFRAME_TOOL"));
    QCOMPARE(mainPage(), page("pgIns"));
    // An index of -1 means no group is chosen; the page stays on instructions.
    QCOMPARE(groups->currentIndex(), -1);

    // An instruction line chooses its group and instruction.
    m_builder->analyseStatement(QStringLiteral("  MemOut 127,255  "));
    QCOMPARE(groups->currentData().toInt(), int(KNDefines::INS_GROUP_MEMIO));
    QCOMPARE(types->currentText(), QStringLiteral("MemOut"));
}

void TestKNEmpression::groupsWithoutInstructionsHideTheChooser_data()
{
    QTest::addColumn<int>("group");
    // These rows name groups that the test expects to have no instructions of their own.
    QTest::newRow("math") << int(KNDefines::INS_GROUP_MATH);
    QTest::newRow("logic") << int(KNDefines::INS_GROUP_LOGIC);
    QTest::newRow("element") << int(KNDefines::INS_GROUP_ELEMENT);
}

void TestKNEmpression::groupsWithoutInstructionsHideTheChooser()
{
    QFETCH(int, group);
    QComboBox *groups = combo("cmbInsGroup");
    button("btnInsInfo")->click(); // the hint page: a group page shows the editor again
    groups->setCurrentIndex(groups->findData(group));
    QVERIFY(!combo("cmbInsType")->isVisible());
    QVERIFY(!m_builder->findChild<QLabel *>("lblInsType")->isVisible());
    // The type chooser, its label and the hint button are all hidden for such a group.
    QVERIFY(!button("btnInsInfo")->isVisible());
    QVERIFY(page("pgInsValue")->isVisible());
    QCOMPARE(combo("cmbInsType")->count(), 0);
    auto *container = m_builder->findChild<ValueWidget *>("wgtInsValue");
    // The value container reports -1 from currentId here.
    QCOMPARE(container->currentId(), -1);
    // For math and logic, an insert emits nothing. The element group is not checked this way.
    if (group != KNDefines::INS_GROUP_ELEMENT)
        QCOMPARE(click("btnInsert"), QStringList());

    // Back to a group with instructions: the chooser returns.
    groups->setCurrentIndex(0);
    QVERIFY(combo("cmbInsType")->isVisible());
    QVERIFY(button("btnInsInfo")->isVisible());
}

void TestKNEmpression::infoButtonTogglesTheHint()
{
    QVERIFY(page("pgInsValue")->isVisible());
    // The hint shown is the grammar's hint for MoveAbsj, the instruction chosen by default.
    button("btnInsInfo")->click();
    QVERIFY(page("pgInsInfo")->isVisible());
    QCOMPARE(m_builder->findChild<QLabel *>("lblInsInfo")->text(),
             KNHelper::grammar()->instructionHints.value(KNDefines::MoveAbsj));
    // A second click returns to the value editor.
    button("btnInsInfo")->click();
    QVERIFY(page("pgInsValue")->isVisible());
}

void TestKNEmpression::routineLists()
{
    // Module by module in the analysis tree's order: the global routines, and the local ones
    // of the builder's module; by kind.
    const QStringList modules = m_fixture->helper->analyser()->names(QString());
    QCOMPARE(modules.size(), 2);
    // Joins each module's expected names in module order. A module missing from the map adds
    // nothing, since QMap::value returns an empty list for it.
    const auto inOrder = [&modules](const QMap<QString, QStringList> &byModule) {
        QStringList names;
        for (const QString &module : modules)
            names += byModule.value(module);
        return names;
    };
    // From "main": main's global and local PROCs, then only the global r1 of "other"; hidden1
    // stays out.
    QCOMPARE(m_builder->funcNames("PROC"), inOrder({{"main", {"main", "helper1"}},
                                                    {"other", {"r1"}}}));
    QCOMPARE(m_builder->funcNames("TRAP"), inOrder({{"main", {"trap1"}}}));
    // With an empty kind, every routine of every module is listed, other modules' local ones
    // included.
    QCOMPARE(m_builder->funcNames(QString()),
             inOrder({{"main", {"main", "helper1", "trap1"}},
                      {"other", {"r1", "hidden1", "trap2"}}}));
    // Seen from "other": hidden1 and the LOCAL TRAP trap2 appear, and main's local helper1 drops
    // out.
    m_builder->setModule(QStringLiteral("other"));
    QCOMPARE(m_builder->funcNames("PROC"), inOrder({{"main", {"main"}},
                                                    {"other", {"r1", "hidden1"}}}));
    QCOMPARE(m_builder->funcNames("TRAP"), inOrder({{"main", {"trap1"}}, {"other", {"trap2"}}}));
    // Sockets are listed by the name given in each SocketCreate call, module by module. An empty
    // instruction name lists the same sockets, and SetDO has no named objects here.
    QCOMPARE(m_builder->insNames("SocketCreate"), inOrder({{"main", {"sock1"}},
                                                           {"other", {"sock2"}}}));
    QCOMPARE(m_builder->insNames(QString()), inOrder({{"main", {"sock1"}},
                                                      {"other", {"sock2"}}}));
    QCOMPARE(m_builder->insNames("SetDO"), QStringList());
}

void TestKNEmpression::variableLists_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("fromMain");  // the builder's module: global and local
    QTest::addColumn<QStringList>("fromOther"); // another module: global only
    QTest::addColumn<QStringList>("names");     // after the program's

    // Predefined speeds come first, then the project's vmine and varr's elements. A record index
    // such as "[1][0][0]" is listed as varr[1], with the trailing zero dimensions dropped.
    QStringList speeds;
    for (const char *name : {"v5", "v10", "v25", "v30", "v40", "v50", "v60", "v80", "v100",
                             "v150", "v200", "v300", "v400", "v500", "v600", "v800", "v1000",
                             "v1500", "v2000", "v3000", "v4000"})
        speeds.append(QLatin1String(name));
    // vcase is absent: its record's type "Speed" differs in letter case from "speed", and the test
    // expects it left out.
    speeds += QStringList{"vmine", "varr[1]", "varr[2]"};
    const QStringList none;
    QTest::newRow("speeds: program, predefined, project, array elements")
        << "speed" << QStringList{"vlocal"} << QStringList{"vother"} << speeds;
    // Point records made with true count as jointtargets. p3, whose record has only a name, is
    // listed as a robtarget.
    QTest::newRow("robtargets: program, cartesian points")
        << "robtarget" << QStringList{"pmain"} << none << QStringList{"p1", "p3"};
    QTest::newRow("jointtargets: joint points") << "jointtarget" << none << none
                                                << QStringList{"j1"};
    QTest::newRow("tools: predefined then project") << "tool" << none << none
                                                    << QStringList{"tool0", "tool1"};
    QTest::newRow("work objects") << "wobj" << none << none << QStringList{"wobj0"};
    // The record "[1][2][0]" becomes m[1][2]: only the trailing zero is dropped.
    QTest::newRow("two dimensions") << "num" << none << none
                                    << QStringList{"m[1][2]", "m[2][1]"};
    // A type with no program or project names gives an empty list.
    QTest::newRow("no such type") << "bool" << none << none << none;
}

void TestKNEmpression::variableLists()
{
    QFETCH(QString, type);
    QFETCH(QStringList, fromMain);
    QFETCH(QStringList, fromOther);
    QFETCH(QStringList, names);

    // Added per row. cleanup resets the project, so rows never see each other's records.
    BuilderFixture::addRecords("var", {BuilderFixture::variable("vmine", "speed"),
                                       BuilderFixture::variable("varr", "speed",
                                                                {"[1][0][0]", "[2][0][0]"}),
                                       BuilderFixture::variable("m", "num",
                                                                {"[1][2][0]", "[2][1][0]"}),
                                       BuilderFixture::variable("vcase", "Speed")});
    BuilderFixture::addRecords("point", {BuilderFixture::point("p1", false),
                                         BuilderFixture::point("j1", true),
                                         QJsonObject{{"name", "p3"}}});
    BuilderFixture::addRecords("tool", {QJsonObject{{"name", "tool1"}}});
    QStringList program;
    // vhidden never appears, as it is local to "other"; "other" contributes only its global names.
    for (const QString &module : m_fixture->helper->analyser()->names(QString()))
        program += module == QLatin1String("main") ? fromMain : fromOther;
    QCOMPARE(m_builder->varNames(type), program + names);
}

void TestKNEmpression::newVarName_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");

    // p10 is free, yet the result is p11: the number is always raised at least once.
    QTest::newRow("the number is raised even when free") << "robtarget" << "p10"
                                                         << QStringList() << "p11";
    // p9 raises to p10, which is taken, so it raises again to p11.
    QTest::newRow("taken names are skipped") << "robtarget" << "p9" << QStringList{"p10"}
                                             << "p11";
    // Every number in the start text is raised together: a1b1 gives a2b2, not a1b2.
    QTest::newRow("every occurrence counts up") << "robtarget" << "a1b1" << QStringList()
                                                << "a2b2";
    // An empty start falls back to the type name with 0 appended.
    QTest::newRow("empty start: the type name and 0") << "robtarget" << "" << QStringList()
                                                     << "robtarget0";
    QTest::newRow("no number: 0 appended") << "robtarget" << "pmain" << QStringList()
                                           << "pmain0";
    // pmain0 is taken, so the appended number is raised to pmain1.
    QTest::newRow("no number, 0 taken") << "robtarget" << "pmain" << QStringList{"pmain0"}
                                        << "pmain1";
    // v999 raises to v1000, a predefined speed name, so v1001 is given.
    QTest::newRow("program and project names are skipped") << "speed" << "v999"
                                                            << QStringList() << "v1001";
    // p1 does not block P1, since names are compared with letter case kept.
    QTest::newRow("names compare exactly") << "robtarget" << "P0" << QStringList{"p1"}
                                           << "P1";
}

void TestKNEmpression::newVarName()
{
    QFETCH(QString, type);
    QFETCH(QString, start);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(m_builder->newVarName(type, start, taken), name);
}

void TestKNEmpression::editorLookupIsNullOutsideAnEditor()
{
    // A builder made on its own has no editor page around it, so the lookup gives null.
    QCOMPARE(m_builder->editor(), nullptr);
}

// The lists are read on this thread while the analyser rewrites the tree on its own: each
// read sees one whole analysis, never half a module.
void TestKNEmpression::nameListsWhileReanalysing()
{
    // The analyser's value under an empty key is read as the program folder, so the same program
    // can be analysed again.
    const QString folder = m_fixture->helper->analyser()->value(QString()).toString();
    QObject receiver;
    int runs = 0;
    // The receiver scopes the connection to this test. runs counts finished analyses.
    QObject::connect(m_fixture->helper->analyser(), &KNAnalyser::programAnalysed, &receiver,
                     [&runs](QObject *) { ++runs; });
    // The first list, taken before any reanalysis, is the reference for every later read.
    const QStringList procs = m_builder->funcNames("PROC");
    // Twenty analyses are requested at once by emitting the helper's request signal directly.
    for (int i = 0; i < 20; ++i)
        emit m_fixture->helper->startToAnalyseKNProgram(nullptr, folder);
    // Reads all three kinds of list between event rounds until all twenty analyses have been
    // signalled. processEvents lets programAnalysed reach the receiver on this thread.
    while (runs < 20) {
        const QStringList now = m_builder->funcNames("PROC");
        // An empty list is accepted mid-run; any other list must equal the reference.
        QVERIFY2(now.isEmpty() || now == procs, qPrintable(now.join(',')));
        m_builder->varNames("speed");
        m_builder->insNames("SocketCreate");
        QCoreApplication::processEvents();
    }
    // Once all runs are done, the list is whole again.
    QCOMPARE(m_builder->funcNames("PROC"), procs);
}

QTEST_MAIN(TestKNEmpression)
#include "tst_knempression.moc"
