// The value items: each field kind loads a parameter, writes it back and refuses what cannot be
// written, telling the user why; numbers in C-locale digits under any locale.

#include "builderfixture.h"

#include "editor/knempression.h"
#include "editor/widgets/ceitem.h"
#include "editor/widgets/chbitem.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/dspnitem.h"
#include "editor/widgets/edtitem.h"
#include "editor/widgets/spnitem.h"

#include <core/doral.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QtTest>

#include <memory>

// Every item is made with the builder as parent, after initTestCase has analysed one module and
// added project records; the locale set per row is reset in cleanup.
class TestValueItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void numbers_data();
    void numbers();
    void texts_data();
    void texts();
    void switches_data();
    void switches();
    void literalLists_data();
    void literalLists();
    void listKinds_data();
    void listKinds();
    void ioTypes_data();
    void ioTypes();
    void refreshKeepsTheText();
    void editableLists();
    void listCheck();
    void constantsAndVariables_data();
    void constantsAndVariables();

private:
    static doral::ModuleObject *node(const QString &path) { return doral::m(path); }
    // Two variables, of types speed and tasks; three signals, do1 and bound with 2 and di1 with 1,
    // the numbers ioType gives DO and DI; two tasks. refreshKeepsTheText calls it again after
    // resetProject to restore this set.
    static void addProjectRecords()
    {
        BuilderFixture::addRecords("var", {BuilderFixture::variable("vfast", "speed"),
                                           BuilderFixture::variable("tl1", "tasks")});
        BuilderFixture::addRecords("io", {BuilderFixture::signal("do1", 2),
                                          BuilderFixture::signal("di1", 1),
                                          BuilderFixture::signal("bound", 2)});
        BuilderFixture::addRecords("task", {QJsonObject{{"name", "t1"}},
                                            QJsonObject{{"name", "t2"}}});
        // Marked bound by function, so "bound" stays out of the lists of signals not bound, though
        // it is a DO signal like do1.
        doral::ModuleManager::rootMobj()->set(
            nullptr, "plova.robot.io.signal_detail.bound.bind_by_function", true);
    }

    // Items live inside the builder, as the builder's editors hold them.
    template <typename Item, typename... Args>
    std::unique_ptr<Item> make(Args... args)
    {
        // The last constructor argument is the parent, so every item hangs under the builder; the
        // unique_ptr deletes it at the end of the test.
        return std::unique_ptr<Item>(new Item(args..., m_builder.get()));
    }

    std::unique_ptr<BuilderFixture> m_fixture;
    // Parent of every item, set to module "main" once for the whole run.
    std::unique_ptr<KNEmpression> m_builder;
};

void TestValueItems::initTestCase()
{
    // QSignalSpy can only store the DataType argument of CreateVar once the type is registered.
    qRegisterMetaType<KNDefines::DataType>();
    m_fixture.reset(new BuilderFixture);
    // The program gives the lists their entries: SocketCreate names sock1, and main and trap1 are
    // the routines.
    QVERIFY(m_fixture->analyse({{"main", "GLOBAL PROC main()\n"
                                         "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                         "ENDPROC\n"
                                         "TRAP trap1\n"
                                         "ENDTRAP\n"}}));
    addProjectRecords();
    m_builder.reset(new KNEmpression);
    m_builder->setModule("main");
}

void TestValueItems::init()
{
    // Each test starts without messages from the one before.
    m_fixture->takeMessages(QString());
}

void TestValueItems::cleanup()
{
    // numbers sets a default locale per row; without this the next row or test would read numbers
    // in that locale.
    QLocale::setDefault(QLocale::c());
}

void TestValueItems::numbers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("accepted");

    // Arguments are minimum, maximum and, in two rows, a third value the number must be a multiple
    // of: with 8, 12 is refused and 16 accepted.
    QTest::newRow("spn within") << "spn" << "0,255" << "C" << "255" << "255" << true;
    QTest::newRow("spn above") << "spn" << "0,255" << "C" << "256" << "256" << false;
    // The minimum "true" is no number, and the value -5 is refused.
    QTest::newRow("spn unreadable minimum") << "spn" << "true,1000" << "C" << "-5" << "-5" << false;
    QTest::newRow("spn multiple") << "spn" << "0,100,8" << "C" << "12" << "12" << false;
    QTest::newRow("spn multiple ok") << "spn" << "0,100,8" << "C" << "16" << "16" << true;
    // Under German and Egyptian Arabic defaults the C-locale digits are still read and written
    // unchanged, with no group separator or other digits.
    QTest::newRow("spn German") << "spn" << "" << "de_DE" << "12345" << "12345" << true;
    QTest::newRow("spn Arabic") << "spn" << "" << "ar_EG" << "-42" << "-42" << true;
    QTest::newRow("dspn within") << "dspn" << "1.0,600.0" << "C" << "600" << "600" << true;
    // 600.5 lies above the maximum 600.0 and is refused, though its text is still written as
    // typed.
    QTest::newRow("dspn above") << "dspn" << "1.0,600.0" << "C" << "600.5" << "600.5" << false;
    QTest::newRow("dspn unreadable minimum") << "dspn" << "true.0,600.0" << "C" << "-3" << "-3"
                                             << false;
    // Nine decimal places survive the round trip.
    QTest::newRow("dspn nine decimals") << "dspn" << "-9999" << "C" << "0.123456789"
                                        << "0.123456789" << true;
    // The German decimal separator is the comma, yet "2.5" is read with the point.
    QTest::newRow("dspn German") << "dspn" << "" << "de_DE" << "2.5" << "2.5" << true;
    QTest::newRow("dspn Arabic") << "dspn" << "" << "ar_EG" << "-0.25" << "-0.25" << true;
    // A variable named so, say: not a number, so 0 like any other name.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999"}) {
        QTest::newRow(qPrintable(QStringLiteral("dspn %1").arg(text)))
            << "dspn" << "" << "C" << text << "0" << true;
    }
}

void TestValueItems::numbers()
{
    QFETCH(QString, kind);
    QFETCH(QString, args);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(bool, accepted);

    // QLocale::setDefault only affects locales made afterwards, so it comes before the item is
    // built.
    QLocale::setDefault(QLocale(locale));
    std::unique_ptr<BaseContentWidget> item;
    if (kind == "spn")
        item = make<SpnItem>(QString("Value:"), args, true);
    else
        item = make<DspnItem>(QString("Value:"), args, false);
    item->setValue(text);
    QCOMPARE(item->value(), written);
    QCOMPARE(item->check(), accepted);
    const QStringList errors = m_fixture->takeMessages("error");
    // A refusal gives exactly one error, and that error names the value.
    QCOMPARE(errors.size(), accepted ? 0 : 1);
    if (!accepted)
        QVERIFY2(errors.first().contains("value"), qPrintable(errors.first()));
    auto *spin = item->findChild<QAbstractSpinBox *>();
    // Every number field hides the spin buttons.
    QCOMPARE(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

void TestValueItems::texts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("no arguments may stay empty") << "Text:" << "" << "" << true;
    // The label alone makes the difference: "String to send:" refuses the empty text that "Text:"
    // accepts.
    QTest::newRow("string to send may not") << "String to send:" << "" << "" << false;
    // The argument names a pattern, and an empty text does not match it.
    QTest::newRow("pattern refuses empty") << "Value:" << "p_double_ninf" << "" << false;
    // A quote mark or a dollar sign in the text is refused with one error.
    QTest::newRow("apostrophe") << "Text:" << "" << "it's" << false;
    QTest::newRow("dollar") << "Text:" << "" << "a$b" << false;
    QTest::newRow("plain") << "Text:" << "" << "hello" << true;
}

void TestValueItems::texts()
{
    QFETCH(QString, label);
    QFETCH(QString, args);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    auto item = make<EdtItem>(label, args, true);
    item->setValue(text);
    // The text comes back unchanged whether check takes it or not.
    QCOMPARE(item->value(), text);
    QCOMPARE(item->check(), accepted);
    QCOMPARE(m_fixture->takeMessages("error").size(), accepted ? 0 : 1);
}

void TestValueItems::switches_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("text"); // null: unchecked
    QTest::addColumn<QString>("written");

    // Checked, "true" writes the switch followed by a comma, "false" writes it after a space, and
    // "false,true" writes nothing at all.
    QTest::newRow("before the next argument") << "\\High" << "true" << "" << "\\High,";
    QTest::newRow("after the previous one") << "\\NotInSet" << "false" << "x" << " \\NotInSet";
    QTest::newRow("silent") << "\\Stop" << "false,true" << "" << "";
    // Only a null text unchecks; the empty texts in the rows above check the box.
    QTest::newRow("unchecked") << "\\High" << "true" << QString() << "";
}

void TestValueItems::switches()
{
    QFETCH(QString, label);
    QFETCH(QString, args);
    QFETCH(QString, text);
    QFETCH(QString, written);
    auto item = make<ChbItem>(label, args);
    item->setValue(text);
    QCOMPARE(item->value(), written);
    // A switch is accepted whether checked or not.
    QVERIFY(item->check());
}

void TestValueItems::literalLists_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("written");

    // Entries separated by slashes are listed in their order.
    QTest::newRow("switches") << "NULL/\\Hex/\\Okt/\\Bin/\\Char"
                              << QStringList{"NULL", "\\Hex", "\\Okt", "\\Bin", "\\Char"}
                              << "\\Hex" << " \\Hex";
    // The NULL entry writes nothing.
    QTest::newRow("NULL writes nothing") << "NULL/\\Hex" << QStringList{"NULL", "\\Hex"}
                                         << "NULL" << "";
    QTest::newRow("one word") << "Conveyor" << QStringList{"Conveyor"} << "Conveyor"
                              << "Conveyor";
    QTest::newRow("on/off") << "on/off" << QStringList{"on", "off"} << "off" << "off";
    // An empty choice selects the first entry, so "on" is written.
    QTest::newRow("omitted argument") << "on/off" << QStringList{"on", "off"} << "" << "on";
}

void TestValueItems::literalLists()
{
    QFETCH(QString, args);
    QFETCH(QStringList, entries);
    QFETCH(QString, choice);
    QFETCH(QString, written);
    auto item = make<CmbItem>(QString("Mode:"), args, true);
    auto *list = item->findChild<QComboBox *>();
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->itemText(i));
    QCOMPARE(shown, entries);
    // A literal list without a second argument has no "+" button.
    QVERIFY(!item->findChild<QPushButton *>());
    item->setValue(choice);
    QCOMPARE(item->value(), written);
}

void TestValueItems::listKinds_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("created"); // the type the "+" button asks for

    // The 21 built-in names, then vfast from the project records: 22 entries.
    QStringList speeds = {"v5", "v10", "v25", "v30", "v40", "v50", "v60", "v80", "v100",
                          "v150", "v200", "v300", "v400", "v500", "v600", "v800", "v1000",
                          "v1500", "v2000", "v3000", "v4000", "vfast"};
    // The second argument "true" adds the "+" button, which asks for a SPEED variable.
    QTest::newRow("speed variables with a button") << "SPEED,true" << speeds << true
                                                   << int(KNDefines::SPEED);
    // "bound" is a DO signal too, but bound by function, so only do1 is listed.
    QTest::newRow("DO signals not bound") << "IO_NORMAL_DO,false" << QStringList{"do1"}
                                          << false << 0;
    QTest::newRow("DI signals") << "IO_DI" << QStringList{"di1"} << false << 0;
    // Both kinds, in the order they were recorded, still without "bound".
    QTest::newRow("every signal not bound") << "IO" << QStringList{"do1", "di1"} << false << 0;
    QTest::newRow("tasks") << "TASK" << QStringList{"t1", "t2"} << false << 0;
    // The variable type "tasks" of tl1 is matched before the task records t1 and t2.
    QTest::newRow("a type name wins over the tasks") << "TASKS" << QStringList{"tl1"} << false
                                                     << 0;
    QTest::newRow("sockets") << "SOCKET" << QStringList{"sock1"} << false << 0;
    QTest::newRow("TRAP routines") << "TRAP" << QStringList{"trap1"} << false << 0;
    // All routines of the module, the TRAP included.
    QTest::newRow("every routine") << "FUNC" << QStringList{"main", "trap1"} << false << 0;
    QTest::newRow("a literal list's button asks for no type") << "on/off,true"
                                                              << QStringList{"on", "off"} << true
                                                              << int(KNDefines::NONE);
    // "True" with a capital letter does not add the button.
    QTest::newRow("button only for exactly true") << "on/off,True" << QStringList{"on", "off"}
                                                  << false << 0;
    // Empty arguments give one empty entry, selected like any first entry.
    QTest::newRow("empty kind: one empty entry") << "" << QStringList{""} << false << 0;
}

void TestValueItems::listKinds()
{
    QFETCH(QString, args);
    QFETCH(QStringList, entries);
    QFETCH(bool, button);
    QFETCH(int, created);

    auto item = make<CmbItem>(QString("Choice:"), args, true);
    auto *list = item->findChild<QComboBox *>();
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->itemText(i));
    QCOMPARE(shown, entries);
    // The first entry is chosen at once; only an empty list has no current entry.
    QCOMPARE(list->currentIndex(), entries.isEmpty() ? -1 : 0);
    auto *plus = item->findChild<QPushButton *>("btnNew");
    QCOMPARE(plus != nullptr, button);
    if (plus) {
        // Exactly one CreateVar per click, carrying the DataType the new variable should have.
        QSignalSpy asked(item.get(), &BaseContentWidget::CreateVar);
        plus->click();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(int(asked.first().at(0).value<KNDefines::DataType>()), created);
    }
}

void TestValueItems::ioTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    // ioType gives 1 to 6 for DI, DO, GI, GO, AI and AO: letter case does not count, text around
    // the kind is allowed, DI is looked for before DO, and -1 means no kind found.
    QTest::newRow("DI") << "IO_DI" << 1;
    QTest::newRow("do in lower case") << "do" << 2;
    QTest::newRow("GI") << "GI" << 3;
    QTest::newRow("GO") << "NORMAL_GO" << 4;
    QTest::newRow("AI") << "AI" << 5;
    QTest::newRow("AO") << "AO" << 6;
    QTest::newRow("DI before DO") << "DIDO" << 1;
    QTest::newRow("none") << "NORMAL" << -1;
}

void TestValueItems::ioTypes()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(CmbItem::ioType(text), type);
}

// Lists that follow the program and the project are refilled keeping the chosen text; the
// task list and literal lists stay as they are.
void TestValueItems::refreshKeepsTheText()
{
    // The speed list and the constant pick vfast, the editable point list holds a typed name, and
    // the task list keeps its default.
    auto speeds = make<CmbItem>(QString("Speed:"), QString("SPEED"), true);
    speeds->setValue("vfast");
    auto editable = make<CmbItem>(QString("Point:"), QString("ROBTARGET"), true);
    editable->setEditable(true, "p_name");
    editable->setValue("pnew");
    auto tasks = make<CmbItem>(QString("Task:"), QString("TASK"), true);
    auto constant = make<CEItem>(QString("Speed:"), QString("SPEED"));
    constant->setValue("vfast");

    // New speed, task and point records come after the items are built, so only a refresh can show
    // them.
    BuilderFixture::addRecords("var", {BuilderFixture::variable("vslow", "speed")});
    BuilderFixture::addRecords("task", {QJsonObject{{"name", "t3"}}});
    BuilderFixture::addRecords("point", {BuilderFixture::point("p7", false)});
    for (BaseContentWidget *item : std::initializer_list<BaseContentWidget *>{
             speeds.get(), editable.get(), tasks.get(), constant.get()})
        item->refresh();
    QCOMPARE(speeds->value(), QStringLiteral("vfast"));
    // vslow is appended after the 22 entries, at index 22, and vfast stays chosen.
    QCOMPARE(speeds->findChild<QComboBox *>()->findText("vslow"), 22);
    QCOMPARE(editable->value(), QStringLiteral("pnew"));
    // The point record added above does not grow the editable list past one entry, and the typed
    // name survives.
    QCOMPARE(editable->findChild<QComboBox *>()->count(), 1);
    // The task list still holds only t1 and t2; t3 is not taken in.
    QCOMPARE(tasks->findChild<QComboBox *>()->count(), 2);
    QCOMPARE(constant->value(), QStringLiteral("vfast"));
    QVERIFY(constant->findChild<QComboBox *>()->findText("vslow") >= 0);

    // The chosen variable is gone: the first entry.
    BuilderFixture::resetProject();
    // Back to the starting records, so the removal below works on a known set.
    addProjectRecords();
    speeds->setValue("vfast");
    // After this removal the chosen vfast is no longer kept, and refresh falls back to v5.
    node("plova.project.var._list")->remove(nullptr, "#0");
    speeds->refresh();
    QCOMPARE(speeds->value(), QStringLiteral("v5"));
    // Reset again so later tests see the starting records, without vslow, t3 and p7.
    BuilderFixture::resetProject();
    addProjectRecords();
}

void TestValueItems::editableLists()
{
    // With setEditable the combo takes typed names under the rule p_name, and an empty value reads
    // back as a null string.
    CmbItem editable("Point:", "ROBTARGET", true, m_builder.get());
    editable.setEditable(true, "p_name");
    editable.setValue("");
    QCOMPARE(editable.value(), QString());
    auto *edit = editable.findChild<QComboBox *>()->lineEdit();
    // Typed names are at most 24 characters; an indexed name passes the validator, a name with a
    // space and "!" does not.
    QCOMPARE(edit->maxLength(), 24);
    int at = 0;
    QString text = "p1[2]";
    QCOMPARE(edit->validator()->validate(text, at), QValidator::Acceptable);
    text = "p 1!";
    QVERIFY(edit->validator()->validate(text, at) != QValidator::Acceptable);

    // A list that is not editable writes only its own entries: empty gives the first, blanks
    // around a choice are trimmed, and another letter case falls back to the first.
    CmbItem fixed("Mode:", "on/off", true, m_builder.get());
    fixed.setValue("");
    QCOMPARE(fixed.value(), QStringLiteral("on"));
    fixed.setValue(" off ");
    QCOMPARE(fixed.value(), QStringLiteral("off"));
    fixed.setValue("OFF"); // letter case counts
    QCOMPARE(fixed.value(), QStringLiteral("on"));
}

void TestValueItems::listCheck()
{
    // No AO signal is among the records, so the list is empty and check refuses it with one error.
    CmbItem empty("AO:", "IO_AO", true, m_builder.get());
    QVERIFY(!empty.check());
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);

    CmbItem point("Point:", "ROBTARGET", true, m_builder.get());
    point.setEditable(true, "p_name");
    // A new point name the rules allow is accepted though no such point is recorded.
    point.setValue("p_new1");
    QVERIFY(point.check());
    point.setValue("MoveJ"); // a keyword: the name rules refuse it
    QVERIFY(!point.check());
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
}

void TestValueItems::constantsAndVariables_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("refusal"); // empty: accepted; "error": the kind-0 error

    // The first argument is the type, the second the pattern: 255 is taken, while 256 and -1 get
    // the range text as an info message.
    QTest::newRow("byte 255") << "BYTE,p_INT" << "255" << "255" << "";
    QTest::newRow("byte 256") << "BYTE,p_INT" << "256" << "256" << "Byte range is 0 - 255!";
    QTest::newRow("byte -1") << "BYTE,p_INT" << "-1" << "-1" << "Byte range is 0 - 255!";
    // An empty byte gets an error message instead of an info.
    QTest::newRow("byte empty") << "BYTE,p_INT" << "" << "" << "error";
    QTest::newRow("string") << "STRING" << "\"abc\"" << "\"abc\"" << "";
    QTest::newRow("empty string") << "STRING" << "\"\"" << "\"\"" << "";
    // Text without quotes is written quoted and refused for its dollar sign.
    QTest::newRow("string with dollar") << "STRING" << "a$b" << "\"a$b\""
                                        << "Include illegal characters!";
    // A variable of the type is written by name and accepted.
    QTest::newRow("a variable") << "SPEED" << "vfast" << "vfast" << "";
}

void TestValueItems::constantsAndVariables()
{
    QFETCH(QString, args);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, refusal);
    auto item = make<CEItem>(QString("Value:"), args);
    item->setValue(text);
    QCOMPARE(item->value(), written);
    // Only an empty refusal column means accepted.
    QCOMPARE(item->check(), refusal.isEmpty());
    if (refusal == "error") {
        QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    } else if (!refusal.isEmpty()) {
        // Any other refusal is the one info message, word for word.
        QCOMPARE(m_fixture->takeMessages("info"), QStringList(refusal));
    }
}

QTEST_MAIN(TestValueItems)
#include "tst_valueitems.moc"
