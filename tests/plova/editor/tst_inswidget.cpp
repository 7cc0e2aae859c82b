// The template instruction editor: one value item per template field chosen by its kind, the
// label placed by the field's flag, statements read into the items and built back by the
// whole field texts. The grammar is built under a translator that marks every label, so the
// keys are translated texts throughout.

#include "builderfixture.h"
#include "markingtranslator.h"

#include "editor/knempression.h"
#include "editor/widgets/ceitem.h"
#include "editor/widgets/chbitem.h"
#include "editor/widgets/cmbitem.h"
#include "editor/widgets/dspnitem.h"
#include "editor/widgets/edtitem.h"
#include "editor/widgets/inswidget.h"
#include "editor/widgets/spnitem.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The instructions the value widget gives an editor of their own.
const QList<int> OwnEditors = {KNDefines::MoveAbsj, KNDefines::MoveJ,      KNDefines::MoveL,
                               KNDefines::MoveC,    KNDefines::MoveT,      KNDefines::SearchL,
                               KNDefines::TriggJ,   KNDefines::TriggL,     KNDefines::TriggC,
                               KNDefines::MotionSup, KNDefines::SocketCreate, KNDefines::TriggIO,
                               KNDefines::WaitSyncTask, KNDefines::BitClear, KNDefines::BitSet,
                               KNDefines::XYLim};

// Maps a template kind, exactly as written, to the item class it should produce; any other kind,
// including a different case, gives an empty name.
QString itemClass(const QString &kind)
{
    static const QHash<QString, QString> classes = {
        {"cmb", "CmbItem"}, {"edt", "EdtItem"}, {"dspn", "DspnItem"},
        {"spn", "SpnItem"}, {"chb", "ChbItem"}, {"ce", "CEItem"}};
    return classes.value(kind);
}

// Only direct children are counted, so widgets nested inside an item are not mistaken for items.
QList<BaseContentWidget *> items(const InsWidget &editor)
{
    return editor.findChildren<BaseContentWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Tests for InsWidget, the editor that builds one item per template field. The tests read each
// template from KNHelper::grammar() and compare the items InsWidget creates, and the statements it
// loads and builds, against it.
class TestInsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void itemsFollowTheTemplate_data();
    void itemsFollowTheTemplate();
    void translatedLabelsKeyTheValues();
    void printHasNoParameters();
    void fieldWithoutKindBuildsNothing();
    void setDOListsAndLoadsSignals_data();
    void setDOListsAndLoadsSignals();
    void byteVariableOrConstant_data();
    void byteVariableOrConstant();
    void newVariableRequestReachesTheBuilder();
    void otherStatementsChangeNothing();
    void checkStopsAtTheFirstRefusingItem();

private:
    // Declared before the fixture and the builder, so it is destroyed after them and still covers
    // everything the grammar translates.
    MarkingTranslator m_marking{"KNGrammar"};
    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
    // Editors live inside the builder, as the value widget puts them there.
    std::unique_ptr<InsWidget> make(KNDefines::InstructionType type)
    {
        // The editor's parent is the builder, and the unique_ptr deletes the editor when the test
        // ends.
        return std::unique_ptr<InsWidget>(new InsWidget(m_builder.get(), type));
    }
};

void TestInsWidget::initTestCase()
{
    qRegisterMetaType<KNDefines::DataType>();
    QCoreApplication::installTranslator(&m_marking); // before the helper builds its grammar
    m_fixture.reset(new BuilderFixture);
    QVERIFY(m_fixture->analyse({{"main", "GLOBAL PROC main()\n"
                                         "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                                         "ENDPROC\n"}}));
    // The records are added once and never reset, so every test shares b1, clock1, do1, do2 and
    // di1.
    BuilderFixture::addRecords("var", {BuilderFixture::variable("b1", "byte"),
                                       BuilderFixture::variable("clock1", "clock")});
    BuilderFixture::addRecords("io", {BuilderFixture::signal("do1", 2),
                                      BuilderFixture::signal("do2", 2),
                                      BuilderFixture::signal("di1", 1)});
    // A single builder serves every test; it is never shown.
    m_builder.reset(new KNEmpression);
    m_builder->setModule("main");
}

void TestInsWidget::init()
{
    // Clears earlier messages so each test's error counts begin from this test.
    m_fixture->takeMessages(QString());
}

void TestInsWidget::itemsFollowTheTemplate_data()
{
    QTest::addColumn<int>("type");
    // One row for every instruction in the grammar's groups that has no editor of its own.
    for (auto it = KNHelper::grammar()->groupInstructions.cbegin();
         it != KNHelper::grammar()->groupInstructions.cend(); ++it) {
        for (int type : it.value()) {
            if (!OwnEditors.contains(type))
                QTest::newRow(qPrintable(KNGrammar::instructionTypeName(type))) << type;
        }
    }
}

// Item classes in field order match the kinds (exact case); a field of another kind gets
// none; the label stands left only when the flag holds "true".
void TestInsWidget::itemsFollowTheTemplate()
{
    QFETCH(int, type);
    auto editor = make(KNDefines::InstructionType(type));
    QStringList expected;
    QList<bool> left;
    for (const QString &field : KNHelper::grammar()->templateFields(type)) {
        // A field is split on '#': the second part names the kind and the fourth holds the label
        // flag.
        const QStringList parts = field.split('#');
        const QString cls = itemClass(parts.value(1));
        if (cls.isEmpty())
            continue;
        expected.append(cls);
        // Checkbox items and constant-or-variable items always lay out left to right, whatever the
        // flag says.
        left.append(parts.value(3).contains("true") || cls == "ChbItem" || cls == "CEItem");
    }
    QStringList made;
    QList<bool> madeLeft;
    for (BaseContentWidget *item : items(*editor)) {
        made.append(QString::fromLatin1(item->metaObject()->className()));
        // Every item must use a box layout, because its direction is what shows where the label is
        // placed.
        auto *box = qobject_cast<QBoxLayout *>(item->layout());
        QVERIFY(box);
        madeLeft.append(box->direction() == QBoxLayout::LeftToRight);
    }
    QCOMPARE(made, expected);
    QCOMPARE(madeLeft, left);
    // HomeSet and Hordr each produce a single checkbox.
    if (type == KNDefines::HomeSet || type == KNDefines::Hordr)
        QCOMPARE(made, QStringList{"ChbItem"});
}

void TestInsWidget::translatedLabelsKeyTheValues()
{
    const QStringList fields = KNHelper::grammar()->templateFields(KNDefines::ByteToStr);
    QCOMPARE(fields.size(), 2);
    // The translator has marked the label, so the field text and the item's label are both
    // "<Byte:>".
    QVERIFY2(fields.at(0).startsWith("<Byte:>#cmb#"), qPrintable(fields.join('|')));
    QVERIFY2(fields.at(1).contains("#<NULL>/"), qPrintable(fields.join('|')));
    auto editor = make(KNDefines::ByteToStr);
    // The editor keeps the grammar's field texts unchanged, and those are what it builds
    // statements from.
    QCOMPARE(editor->fields(), fields);
    QCOMPARE(qobject_cast<CmbItem *>(items(*editor).value(0))->label(), QStringLiteral("<Byte:>"));
    // The empty switch of the literal list is the translated "NULL" and writes nothing.
    editor->setValue("ByteToStr(b1)");
    QCOMPARE(editor->value(), QStringLiteral("ByteToStr(b1)"));
    // Choosing the Hex switch adds it after the byte, separated by a space.
    editor->setValue("ByteToStr(b1 \\Hex)");
    QCOMPARE(editor->value(), QStringLiteral("ByteToStr(b1 \\Hex)"));
}

void TestInsWidget::printHasNoParameters()
{
    auto editor = make(KNDefines::Print);
    QVERIFY(items(*editor).isEmpty());
    auto *label = editor->findChild<QLabel *>();
    QVERIFY(label);
    // With no items, Print shows only this hint, builds empty parentheses and passes the check.
    QCOMPARE(label->text(), QStringLiteral("No parameters \nor add parameters manually."));
    QCOMPARE(editor->value(), QStringLiteral("Print()"));
    QVERIFY(editor->check());
}

void TestInsWidget::fieldWithoutKindBuildsNothing()
{
    // The single field has no kind, so no item and no hint label are made, the built value is
    // empty and the check still passes.
    auto editor = make(KNDefines::StartVelkanConnect);
    QCOMPARE(editor->fields().size(), 1);
    QVERIFY(items(*editor).isEmpty());
    QVERIFY(!editor->findChild<QLabel *>());
    editor->setValue("StartVelkanConnect 10");
    QCOMPARE(editor->value(), QString());
    QVERIFY(editor->check());
}

void TestInsWidget::setDOListsAndLoadsSignals_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("built");
    QTest::newRow("listed signal") << "SetDO do2,true" << "SetDO do2,true";
    // A signal that is not in the list loads as the first listed signal, do1.
    QTest::newRow("unlisted signal: the first one") << "SetDO do9,true" << "SetDO do1,true";
}

void TestInsWidget::setDOListsAndLoadsSignals()
{
    QFETCH(QString, statement);
    QFETCH(QString, built);
    auto editor = make(KNDefines::SetDO);
    const QList<BaseContentWidget *> made = items(*editor);
    QCOMPARE(made.size(), 2);
    auto *signal = qobject_cast<CmbItem *>(made.at(0));
    auto *truth = qobject_cast<CmbItem *>(made.at(1));
    QVERIFY(signal && truth);
    QCOMPARE(signal->label(), QStringLiteral("DO:")); // a label the grammar keeps as it is
    // Only the two outputs are listed; the input di1 (type 2 versus 1) is left out.
    QCOMPARE(signal->comboBox()->count(), 2);
    // This list has no new-variable button.
    QVERIFY(!signal->findChild<QPushButton *>());
    QCOMPARE(truth->comboBox()->itemText(0), QStringLiteral("false"));
    QCOMPARE(truth->comboBox()->itemText(1), QStringLiteral("true"));
    editor->setValue(statement);
    QCOMPARE(editor->value(), built);
}

void TestInsWidget::byteVariableOrConstant_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("variable");
    QTest::newRow("a byte variable") << "SocketSendByte(b1,\"sock1\")" << true;
    QTest::newRow("a number") << "SocketSendByte(255,\"sock1\")" << false;
}

void TestInsWidget::byteVariableOrConstant()
{
    QFETCH(QString, statement);
    QFETCH(bool, variable);
    auto editor = make(KNDefines::SocketSendByte);
    editor->setValue(statement);
    auto *constant = editor->findChild<CEItem *>();
    QVERIFY(constant);
    // A variable name ticks rbVar and a number ticks rbConst; either way the statement is built
    // back unchanged.
    QCOMPARE(constant->findChild<QRadioButton *>("rbVar")->isChecked(), variable);
    QCOMPARE(constant->findChild<QRadioButton *>("rbConst")->isChecked(), !variable);
    QCOMPARE(editor->value(), statement);
}

// ClkStart's list has a "+": its request arrives at the builder's container as SwitchToVar.
void TestInsWidget::newVariableRequestReachesTheBuilder()
{
    auto *container = m_builder->findChild<ValueWidget *>("wgtInsValue");
    // The editor has to be shown through the container, because the container is the object that
    // turns CreateVar into SwitchToVar.
    container->setInstruction(KNDefines::ClkStart);
    auto *editor = qobject_cast<InsWidget *>(container->content());
    QVERIFY(editor);
    QSignalSpy fromEditor(editor, &BaseContentWidget::CreateVar);
    QSignalSpy fromContainer(container, &ValueWidget::SwitchToVar);
    editor->findChild<QPushButton *>("btnNew")->click();
    QCOMPARE(fromEditor.count(), 1);
    QCOMPARE(fromContainer.count(), 1);
    // The container's request carries the clock data type.
    QCOMPARE(fromContainer.first().at(0).value<KNDefines::DataType>(), KNDefines::CLOCK);
}

void TestInsWidget::otherStatementsChangeNothing()
{
    auto editor = make(KNDefines::MemOut);
    editor->setValue("MemOut 100,200");
    // Neither a different instruction nor a MemOut with too few numbers changes what was loaded
    // before.
    editor->setValue("MemOn 5");
    editor->setValue("MemOut 100");
    QCOMPARE(editor->value(), QStringLiteral("MemOut 100,200"));
}

void TestInsWidget::checkStopsAtTheFirstRefusingItem()
{
    auto editor = make(KNDefines::MemOut);
    editor->setValue("MemOut 200,300"); // both out of range
    QVERIFY(!editor->check());
    // Only one error even though both values are out of range, because the check stops at the
    // first item that refuses.
    QCOMPARE(m_fixture->takeMessages("error").size(), 1);
    // 100 and 255 are both within range, so the check passes.
    editor->setValue("MemOut 100,255");
    QVERIFY(editor->check());
}

QTEST_MAIN(TestInsWidget)
#include "tst_inswidget.moc"
