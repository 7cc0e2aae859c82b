// The fixed-form instruction editors: trigger output, socket creation, task synchronisation,
// bit set and clear, motion supervision and the safe area. Each reads and builds its
// statement through the grammar and refuses what cannot be written.

#include "builderfixture.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/scintilla.h"
#include "editor/widgets/bitwidget.h"
#include "editor/widgets/motionsupwidget.h"
#include "editor/widgets/safeareawidget.h"
#include "editor/widgets/socketcreatewidget.h"
#include "editor/widgets/triggio.h"
#include "editor/widgets/valuewidget.h"
#include "editor/widgets/waitsynctaskwidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class TestInstructionWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void triggerStatements_data();
    void triggerStatements();
    void groupOutputWidth_data();
    void groupOutputWidth();
    void triggerChecks();
    void triggerRefreshKeepsTheSignal();
    void socketChecks_data();
    void socketChecks();
    void socketReplaceInsideAnEditor();
    void waitSyncTask_data();
    void waitSyncTask();
    void bitStatements_data();
    void bitStatements();
    void bitRefreshKeepsTheVariable();
    void motionSupervision_data();
    void motionSupervision();
    void safeArea_data();
    void safeArea();
    void newVariableButtons();

private:
    // Looked up by object name under whichever builder m_builder holds at the moment, so a call
    // after init or after socketReplaceInsideAnEditor reaches the current builder and not a
    // deleted one.
    ValueWidget *container() const { return m_builder->findChild<ValueWidget *>("wgtInsValue"); }
    // Shows an editor of the given type in the container and returns it, or null when the
    // container's content is not an Editor; that is why each test verifies the pointer before
    // using it.
    template <typename Editor>
    Editor *show(KNDefines::InstructionType type)
    {
        container()->setInstruction(type);
        return qobject_cast<Editor *>(container()->content());
    }
    template <typename Child>
    Child *child(const char *name) const
    {
        // Searches all descendants of the current content by object name; it gives null for a
        // misspelt name, and the test then crashes instead of failing cleanly.
        return container()->content()->findChild<Child *>(name);
    }

    // Created once in initTestCase and kept for every test; the builder, by contrast, is made
    // again in each init.
    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
};

void TestInstructionWidgets::initTestCase()
{
    // Lets QSignalSpy store SwitchToVar's argument, so newVariableButtons can read it back with
    // value<KNDefines::DataType>().
    qRegisterMetaType<KNDefines::DataType>();
    m_fixture.reset(new BuilderFixture);
    // The analysed module declares the socket sock1; socketChecks and socketReplaceInsideAnEditor
    // depend on that name being taken.
    QVERIFY(m_fixture->analyse({{"main", "GLOBAL PROC main()\n"
                                         "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                         "ENDPROC\n"}}));
}

void TestInstructionWidgets::init()
{
    // Each test starts from the same records because bitRefreshKeepsTheVariable replaces the
    // variable list partway through.
    BuilderFixture::resetProject();
    BuilderFixture::addRecords(
        "var", {BuilderFixture::variable("trg1", "triggdata"),
                BuilderFixture::variable("trg2", "triggdata"),
                BuilderFixture::variable("b1", "byte"), BuilderFixture::variable("b2", "byte"),
                BuilderFixture::variable("i1", "int"),
                BuilderFixture::variable("sync1", "syncident"),
                BuilderFixture::variable("tasks1", "tasks")});
    // The group outputs (type 4) span the ports start..end. groupOutputWidth treats go1 (0..3) as
    // four ports, with a limit of 15, and go0 (4..3) as having no width, with a limit of 0.
    BuilderFixture::addRecords(
        "io", {BuilderFixture::signal("do1", 2), BuilderFixture::signal("do2", 2),
               QJsonObject{{"name", "go1"}, {"type", 4}, {"start", 0}, {"end", 3}},
               QJsonObject{{"name", "go16"}, {"type", 4}, {"start", 0}, {"end", 15}},
               QJsonObject{{"name", "go31"}, {"type", 4}, {"start", 1}, {"end", 31}},
               QJsonObject{{"name", "go32"}, {"type", 4}, {"start", 0}, {"end", 31}},
               QJsonObject{{"name", "go40"}, {"type", 4}, {"start", 0}, {"end", 39}},
               QJsonObject{{"name", "go0"}, {"type", 4}, {"start", 4}, {"end", 3}}});
    // The builder is made after the records are added, so its editors list these variables and
    // signals when they are first shown.
    m_builder.reset(new KNEmpression);
    m_builder->setModule("main");
    m_builder->show();
    m_fixture->takeMessages(QString());
}

void TestInstructionWidgets::cleanup()
{
    // Deleting the builder also deletes the editor it holds, so no widget is carried into the next
    // test.
    m_builder.reset();
}

void TestInstructionWidgets::triggerStatements_data()
{
    QTest::addColumn<QString>("statement"); // empty: a fresh editor
    QTest::addColumn<QString>("built");
    QTest::addColumn<bool>("digital");
    // A fresh editor picks the first trigger data, distance 0, the first digital signal and true.
    QTest::newRow("fresh") << "" << "TriggIO trg1,0,do1,true" << true;
    QTest::newRow("digital") << "TriggIO trg2,0.5,do2,false" << "TriggIO trg2,0.5,do2,false"
                             << true;
    QTest::newRow("start reference") << "TriggIO trg1,0.5 \\Start,do1,true"
                                     << "TriggIO trg1,0.5 \\Start,do1,true" << true;
    QTest::newRow("time reference") << "TriggIO trg1,2 \\Time,do1,true"
                                    << "TriggIO trg1,2 \\Time,do1,true" << true;
    // A group signal clears the digital mode, so the truth box is disabled and the number box is
    // enabled.
    QTest::newRow("group output") << "TriggIO trg1,10,go1,5" << "TriggIO trg1,10,go1,5"
                                  << false;
    // Beyond a double: not a number, as the grammar lets no other non-number through.
    for (const char *text : {"1e999", "-1e999"}) {
        // Each of the two texts gets a row of its own; both overflow a double, and the distance
        // falls back to the fresh 0.
        QTest::newRow(qPrintable(QStringLiteral("distance %1").arg(text)))
            << QStringLiteral("TriggIO trg1,%1,do1,true").arg(text) << "TriggIO trg1,0,do1,true"
            << true;
    }
}

void TestInstructionWidgets::triggerStatements()
{
    QFETCH(QString, statement);
    QFETCH(QString, built);
    QFETCH(bool, digital);
    auto *editor = show<TriggIO>(KNDefines::TriggIO);
    QVERIFY(editor);
    // Leaving setValue out for the empty row checks what the editor builds with no statement
    // loaded.
    if (!statement.isEmpty())
        editor->setValue(statement);
    QCOMPARE(editor->value(), built);
    // The mode button decides which value control is live; the truth combo and the number spin box
    // are never enabled at the same time.
    QCOMPARE(child<QRadioButton>("rbtnDo")->isChecked(), digital);
    QCOMPARE(child<QComboBox>("cmbDOValue")->isEnabled(), digital);
    QCOMPARE(child<QSpinBox>("spinGOValue")->isEnabled(), !digital);
    // Every row must pass check, including the rows whose distance overflowed and was replaced.
    QVERIFY(editor->check());
}

void TestInstructionWidgets::groupOutputWidth_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("warning"); // empty: accepted
    // go1 has four ports, so 15 is the largest number it accepts and 16 draws the warning.
    QTest::newRow("4 ports: 15") << "go1" << 15 << "";
    QTest::newRow("4 ports: 16") << "go1" << 16 << "The number should not be greater than 15!";
    QTest::newRow("width 0") << "go0" << 1 << "The number should not be greater than 0!";
    // Sixteen ports cap the number at 65535. The wider signals below accept 86400, which is over
    // that cap.
    QTest::newRow("width 16") << "go16" << 86400 << "The number should not be greater than 65535!";
    QTest::newRow("width 31") << "go31" << 86400 << "";
    QTest::newRow("width 32") << "go32" << 86400 << "";
    QTest::newRow("width 40") << "go40" << 86400 << "";
}

void TestInstructionWidgets::groupOutputWidth()
{
    QFETCH(QString, signal);
    QFETCH(int, number);
    QFETCH(QString, warning);
    auto *editor = show<TriggIO>(KNDefines::TriggIO);
    editor->setValue(QStringLiteral("TriggIO trg1,0,%1,%2").arg(signal).arg(number));
    // The signal in the statement must be the one selected in the group combo; otherwise the width
    // limit would come from a different signal.
    QCOMPARE(child<QComboBox>("cmbGO")->currentText(), signal);
    // The check fails exactly when a warning is expected, and that warning must be the only one,
    // word for word.
    QCOMPARE(editor->check(), warning.isEmpty());
    QCOMPARE(m_fixture->takeMessages("warning"),
             warning.isEmpty() ? QStringList() : QStringList{warning});
}

void TestInstructionWidgets::triggerChecks()
{
    auto *editor = show<TriggIO>(KNDefines::TriggIO);
    // A truth value in capitals selects the digital mode but no value: refused.
    editor->setValue("TriggIO trg1,0,do1,TRUE");
    QVERIFY(child<QRadioButton>("rbtnDo")->isChecked());
    // An index of -1 means no truth value is chosen even though the mode is digital.
    QCOMPARE(child<QComboBox>("cmbDOValue")->currentIndex(), -1);
    QVERIFY(!editor->check());
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    // The digital mode checks no group number.
    editor->setValue("TriggIO trg1,0,go1,16");
    // 16 is over go1's limit of 15, so the group mode refuses it with a warning, not an error.
    QVERIFY(!editor->check());
    QCOMPARE(m_fixture->takeMessages("warning").size(), 1);
    // In digital mode the out-of-range group number no longer counts once a truth value is picked.
    child<QRadioButton>("rbtnDo")->click();
    child<QComboBox>("cmbDOValue")->setCurrentIndex(0);
    QVERIFY(editor->check());
    // No trigger data.
    child<QComboBox>("cmbTriggName")->setCurrentIndex(-1);
    QVERIFY(!editor->check());
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    // A statement of another instruction changes nothing.
    editor->setValue("TriggIO trg2,0,do2,false");
    // Loading SetDO is ignored; the previously loaded TriggIO statement is still what the editor
    // builds.
    editor->setValue("SetDO do1,true");
    QCOMPARE(editor->value(), QStringLiteral("TriggIO trg2,0,do2,false"));
}

void TestInstructionWidgets::triggerRefreshKeepsTheSignal()
{
    auto *editor = show<TriggIO>(KNDefines::TriggIO);
    editor->setValue("TriggIO trg1,0,do2,true");
    // A new signal added to the list does not move the choice, because refresh keeps the selection
    // by name.
    BuilderFixture::addRecords("io", {BuilderFixture::signal("do0", 2)});
    editor->refresh();
    QCOMPARE(child<QComboBox>("cmbDO")->currentText(), QStringLiteral("do2"));
    doral::m("plova.project.io._list")->remove(nullptr, "#1"); // do2
    editor->refresh();
    // Once do2 is removed, the selection falls back to do1.
    QCOMPARE(child<QComboBox>("cmbDO")->currentText(), QStringLiteral("do1"));
}

void TestInstructionWidgets::socketChecks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("accepted");
    // A socket is accepted only with an address whose parts lie in 0..255, a non-empty name and a
    // name that no analysed socket uses.
    QTest::newRow("a new socket") << "127.0.0.1" << "sock9" << false << true;
    QTest::newRow("a part over 255") << "256.1.1.1" << "sock9" << false << false;
    QTest::newRow("a negative part") << "-1.0.0.1" << "sock9" << false << false;
    QTest::newRow("no address") << "" << "sock9" << false << false;
    QTest::newRow("no name") << "127.0.0.1" << "" << false << false;
    QTest::newRow("an analysed socket's name") << "127.0.0.1" << "sock1" << false << false;
    // Replacing does not help outside a text editor: sock1 is still refused.
    QTest::newRow("replacing outside an editor: the name rules")
        << "127.0.0.1" << "sock1" << true << false;
    QTest::newRow("replacing with a new name") << "127.0.0.1" << "sock9" << true << true;
}

void TestInstructionWidgets::socketChecks()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(bool, replacing);
    QFETCH(bool, accepted);
    auto *editor = show<SocketCreateWidget>(KNDefines::SocketCreate);
    QVERIFY(editor);
    QCOMPARE(editor->value(), QStringLiteral("SocketCreate(\"127.0.0.1\",1010,\"\")"));
    child<QLineEdit>("edtIP")->setText(address);
    child<QLineEdit>("edtSocketName")->setText(name);
    // The container's check takes the replacing flag and passes it on. Every refusal must report
    // exactly one error, and an accepted check reports none.
    QCOMPARE(container()->check(replacing), accepted);
    QCOMPARE(m_fixture->takeMessages("error").size(), accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(editor->value(),
                 QStringLiteral("SocketCreate(\"%1\",1010,\"%2\")").arg(address, name));
    }
}

// Inside a text editor the line under the cursor may keep its own socket name.
void TestInstructionWidgets::socketReplaceInsideAnEditor()
{
    // The fixture's own builder is dropped so that only the page's builder, reached through
    // empression(), handles the statement.
    m_builder.reset();
    KNScintilla page;
    page.show();
    KNEmpression *builder = page.empression();
    builder->show();
    // The page has to be writable for setText to put the module in.
    page.textControl()->setReadOnly(false);
    page.textControl()->setText("GLOBAL PROC main()\n"
                                "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                "ENDPROC\n");
    page.textControl()->setCursorPosition(1, 3);
    auto *box = builder->findChild<ValueWidget *>("wgtInsValue");
    box->setInstruction(KNDefines::SocketCreate);
    box->setValue("SocketCreate(\"127.0.0.1\",1010,\"sock1\")");
    // When replacing, the line under the cursor may keep its own name sock1. When not replacing,
    // the same name counts as taken.
    QVERIFY(box->check(true));
    QVERIFY(!box->check(false));
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    // The name main is refused even when replacing.
    box->content()->findChild<QLineEdit *>("edtSocketName")->setText("main");
    QVERIFY(!box->check(true));
    page.textControl()->setCursorPosition(0, 0);
    box->content()->findChild<QLineEdit *>("edtSocketName")->setText("sock1");
    QVERIFY(!box->check(true));
    // Two errors: one from the name main and one from sock1 with the cursor off the socket line.
    QCOMPARE(m_fixture->takeMessages("error").size(), 2);
    // A new builder is put back so that m_builder again holds a builder when cleanup runs.
    m_builder.reset(new KNEmpression);
}

void TestInstructionWidgets::waitSyncTask_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<QString>("built");
    QTest::newRow("no time-out") << "WaitSyncTask sync1,tasks1" << false
                                 << "WaitSyncTask sync1,tasks1";
    QTest::newRow("time-out 30") << "WaitSyncTask sync1,tasks1,30" << true
                                 << "WaitSyncTask sync1,tasks1,30";
    // 0.001 is below the time-out box's minimum, so it is built as 0.002.
    QTest::newRow("time-out raised to the box's least")
        << "WaitSyncTask sync1,tasks1,0.001" << true << "WaitSyncTask sync1,tasks1,0.002";
    // Time-outs that overflow a double also become the minimum 0.002, and the time-out stays
    // switched on.
    for (const char *text : {"1e999", "-1e999"}) {
        QTest::newRow(qPrintable(QStringLiteral("time-out %1").arg(text)))
            << QStringLiteral("WaitSyncTask sync1,tasks1,%1").arg(text) << true
            << "WaitSyncTask sync1,tasks1,0.002";
    }
}

void TestInstructionWidgets::waitSyncTask()
{
    QFETCH(QString, statement);
    QFETCH(bool, timeout);
    QFETCH(QString, built);
    auto *editor = show<WaitSyncTaskWidget>(KNDefines::WaitSyncTask);
    QVERIFY(editor);
    // The time-out box stays disabled until a statement with a time-out ticks chkTimeout.
    QVERIFY(!child<QDoubleSpinBox>("dspinTimeout")->isEnabled());
    editor->setValue(statement);
    QCOMPARE(child<QCheckBox>("chkTimeout")->isChecked(), timeout);
    QCOMPARE(child<QDoubleSpinBox>("dspinTimeout")->isEnabled(), timeout);
    QCOMPARE(editor->value(), built);
    QVERIFY(editor->check());
    // With no tasks chosen the statement cannot be written, and the check reports one error.
    child<QComboBox>("cmbTasks")->setCurrentIndex(-1);
    QVERIFY(!editor->check());
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
}

void TestInstructionWidgets::bitStatements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("built"); // empty: refused
    // A fresh bit editor offers the byte kind and lists the two byte variables b1 and b2.
    QTest::newRow("BitSet byte") << int(KNDefines::BitSet) << "BitSet b2,3" << "byte"
                                 << "BitSet b2,3";
    QTest::newRow("BitClear int") << int(KNDefines::BitClear) << "BitClear i1,8" << "int"
                                  << "BitClear i1,8";
    // The unknown variable x9 leaves the kind at int and is refused with one error.
    QTest::newRow("unknown variable") << int(KNDefines::BitSet) << "BitSet x9,3" << "int"
                                      << "";
}

void TestInstructionWidgets::bitStatements()
{
    QFETCH(int, type);
    QFETCH(QString, statement);
    QFETCH(QString, kind);
    QFETCH(QString, built);
    auto *editor = show<BitWidget>(KNDefines::InstructionType(type));
    QVERIFY(editor);
    QCOMPARE(child<QComboBox>("cmbByteType")->currentText(), QStringLiteral("byte"));
    QCOMPARE(child<QComboBox>("cmbData")->count(), 2);
    editor->setValue(statement);
    // Loading a statement switches the kind combo to the type of the named variable, for example
    // int for i1.
    QCOMPARE(child<QComboBox>("cmbByteType")->currentText(), kind);
    QCOMPARE(editor->check(), !built.isEmpty());
    if (built.isEmpty())
        QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    else
        QCOMPARE(editor->value(), built);
}

// A variable added before the chosen one keeps the choice (by name, not position).
void TestInstructionWidgets::bitRefreshKeepsTheVariable()
{
    auto *editor = show<BitWidget>(KNDefines::BitSet);
    editor->setValue("BitSet b2,3");
    BuilderFixture::resetProject();
    // b0 and b1 now come before b2, but refresh still selects b2.
    BuilderFixture::addRecords("var", {BuilderFixture::variable("b0", "byte"),
                                       BuilderFixture::variable("b1", "byte"),
                                       BuilderFixture::variable("b2", "byte")});
    editor->refresh();
    QCOMPARE(child<QComboBox>("cmbData")->currentText(), QStringLiteral("b2"));
    BuilderFixture::resetProject();
    // With b2 gone, the selection moves to b5, the only byte variable left.
    BuilderFixture::addRecords("var", {BuilderFixture::variable("b5", "byte")});
    editor->refresh();
    QCOMPARE(child<QComboBox>("cmbData")->currentText(), QStringLiteral("b5"));
}

void TestInstructionWidgets::motionSupervision_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("built");
    QTest::newRow("on, medium") << "MotionSup On, \"medium\"" << "MotionSup On, \"medium\"";
    QTest::newRow("off") << "MotionSup Off" << "MotionSup Off";
    // On without a sensitivity, or on in small letters, is built as On with the default "low".
    QTest::newRow("on without sensitivity stays on") << "MotionSup On"
                                                     << "MotionSup On, \"low\"";
    QTest::newRow("on in small letters") << "MotionSup on" << "MotionSup On, \"low\"";
    // A bare MotionSup loads as Off.
    QTest::newRow("not a supervision line: off") << "MotionSup" << "MotionSup Off";
}

void TestInstructionWidgets::motionSupervision()
{
    QFETCH(QString, statement);
    QFETCH(QString, built);
    auto *editor = show<MotionSupWidget>(KNDefines::MotionSup);
    QVERIFY(editor);
    // A fresh editor builds On with sensitivity "low".
    QCOMPARE(editor->value(), QStringLiteral("MotionSup On, \"low\""));
    editor->setValue(statement);
    QCOMPARE(editor->value(), built);
    // The sensitivity combo is enabled only while supervision is On.
    QCOMPARE(child<QComboBox>("cmbSensivity")->isEnabled(), built.contains("On"));
}

void TestInstructionWidgets::safeArea_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("built");
    QTest::newRow("four numbers") << "XYLim -100,100,-200,200" << "XYLim -100,100,-200,200";
    QTest::newRow("six numbers") << "XYLim -100,100,-200,200,0,500"
                                 << "XYLim -100,100,-200,200,0,500";
    // Five numbers set only z_min; z_max keeps the 500 loaded beforehand.
    QTest::newRow("five numbers keep the old z_max") << "XYLim -1,1,-2,2,3"
                                                     << "XYLim -1,1,-2,2,3,500";
    // Seven numbers are not loaded at all, so the six-number statement loaded before stays in
    // place.
    QTest::newRow("seven numbers are not loaded") << "XYLim 1,2,3,4,5,6,7"
                                                  << "XYLim -100,100,-200,200,0,500";
}

// The editor the builder never offers, through the container.
void TestInstructionWidgets::safeArea()
{
    QFETCH(QString, statement);
    QFETCH(QString, built);
    auto *editor = show<SafeAreaWidget>(KNDefines::XYLim);
    QVERIFY(editor);
    // The six-number statement is loaded first so that rows which keep old values have known
    // values to keep.
    editor->setValue("XYLim -100,100,-200,200,0,500");
    editor->setValue(statement);
    QCOMPARE(editor->value(), built);
    QVERIFY(editor->check());
    // Four numbers turn z off and its limits to 0.
    editor->setValue("XYLim -100,100,-200,200");
    QCOMPARE(editor->value(), QStringLiteral("XYLim -100,100,-200,200"));
    // Ticking the z box brings back z with both limits at 0, which the four-number statement set.
    editor->findChild<QCheckBox *>()->setChecked(true);
    QCOMPARE(editor->value(), QStringLiteral("XYLim -100,100,-200,200,0,0"));
}

void TestInstructionWidgets::newVariableButtons()
{
    // Watches the container rather than the editors, because each editor's request has to pass
    // through it.
    QSignalSpy asked(container(), &ValueWidget::SwitchToVar);
    show<TriggIO>(KNDefines::TriggIO);
    child<QPushButton>("btnNewTriggData")->click();
    show<WaitSyncTaskWidget>(KNDefines::WaitSyncTask);
    child<QPushButton>("btnSync")->click();
    child<QPushButton>("btnTask")->click();
    // One request per button press. The order of the recorded signals gives the data type each
    // button asks for.
    QCOMPARE(asked.count(), 3);
    QCOMPARE(asked.at(0).at(0).value<KNDefines::DataType>(), KNDefines::TRIGGDATA);
    QCOMPARE(asked.at(1).at(0).value<KNDefines::DataType>(), KNDefines::SYNCIDENT);
    QCOMPARE(asked.at(2).at(0).value<KNDefines::DataType>(), KNDefines::TASKS);
}

QTEST_MAIN(TestInstructionWidgets)
#include "tst_instructionwidgets.moc"
