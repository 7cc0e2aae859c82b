// The variable value editor over every data type: one item per field of the type's value
// template, the type's default shown at once, literals loaded and built back.

#include "builderfixture.h"

#include "editor/widgets/varwidget.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QList<BaseContentWidget *> items(const VarWidget &editor)
{
    return editor.findChildren<BaseContentWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestVarWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyType_data();
    void everyType();
    void literalsReadBack_data();
    void literalsReadBack();
    void mismatchedLiteralLeavesTheItems();
    void containerMakesTheEditorOnce();

private:
    std::unique_ptr<BuilderFixture> m_fixture;
};

void TestVarWidget::initTestCase()
{
    m_fixture.reset(new BuilderFixture);
    BuilderFixture::addRecords("task", {QJsonObject{{"name", "T_ROB1"}}});
}

void TestVarWidget::everyType_data()
{
    QTest::addColumn<int>("type");
    for (int type = KNDefines::INT; type <= KNDefines::TASKS; ++type)
        QTest::newRow(qPrintable(KNGrammar::dataTypeName(type))) << type;
}

// One item per field of a known kind, labels beside the inputs, margin 3; a new editor shows
// the type's default (the tasks default "" reads back as nothing, so the list's first entry
// shows); a type without template has no items, no value and passes.
void TestVarWidget::everyType()
{
    QFETCH(int, type);
    const KNGrammar *grammar = KNHelper::grammar();
    VarWidget editor{KNDefines::DataType(type)};
    const QString valueTemplate = grammar->valueTemplate(type);
    const QStringList fields =
        valueTemplate.isEmpty() ? QStringList()
                                : grammar->captureAll(valueTemplate, "\\$(.*)\\$", true);
    int expected = 0;
    for (const QString &field : fields) {
        const QString kind = field.section('#', 1, 1).toLower();
        expected += kind == "dspn" || kind == "spn" || kind == "edt" || kind == "cmb";
    }
    QCOMPARE(items(editor).size(), expected);
    QCOMPARE(editor.layout()->contentsMargins(), QMargins(3, 3, 3, 3));
    for (BaseContentWidget *item : items(editor))
        QCOMPARE(qobject_cast<QBoxLayout *>(item->layout())->direction(),
                 QBoxLayout::LeftToRight);
    if (fields.isEmpty()) {
        QCOMPARE(editor.value(), QString());
        QVERIFY(editor.check());
        return;
    }
    if (type == KNDefines::TASKS)
        QCOMPARE(editor.value(), QStringLiteral("\"T_ROB1\""));
    else
        QCOMPARE(editor.value(), grammar->defaultValue(type));
}

void TestVarWidget::literalsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("built");
    QTest::newRow("int") << int(KNDefines::INT) << "-42" << "-42";
    QTest::newRow("double in the box's form") << int(KNDefines::DOUBLE) << "1.5e3" << "1500";
    QTest::newRow("double") << int(KNDefines::DOUBLE) << "0.25" << "0.25";
    QTest::newRow("bool") << int(KNDefines::BOOL) << "true" << "true";
    QTest::newRow("string") << int(KNDefines::STRING) << "\"abc\"" << "\"abc\"";
    QTest::newRow("speed") << int(KNDefines::SPEED) << "v:{1,5,200,0,0}" << "v:{1,5,200,0,0}";
}

void TestVarWidget::literalsReadBack()
{
    QFETCH(int, type);
    QFETCH(QString, literal);
    QFETCH(QString, built);
    VarWidget editor{KNDefines::DataType(type)};
    if (items(editor).isEmpty())
        QSKIP("the type has no value template");
    editor.setValue(literal);
    QCOMPARE(editor.value(), built);
    QVERIFY(editor.check());
}

void TestVarWidget::mismatchedLiteralLeavesTheItems()
{
    VarWidget editor(KNDefines::SPEED);
    editor.setValue("v:{1,5,200,0,0}");
    editor.setValue("v:{1,5}");
    editor.setValue("42");
    QCOMPARE(editor.value(), QStringLiteral("v:{1,5,200,0,0}"));
}

// The data-type factory keeps the editor for the type shown and relays no new-variable
// request.
void TestVarWidget::containerMakesTheEditorOnce()
{
    ValueWidget container;
    container.setVarType(KNDefines::INT);
    auto *first = qobject_cast<VarWidget *>(container.content());
    QVERIFY(first);
    QCOMPARE(first->parent(), &container);
    QCOMPARE(container.currentId(), int(KNDefines::INT));
    container.setValue("7");
    container.setVarType(KNDefines::INT);
    QCOMPARE(container.content(), first);
    QCOMPARE(container.value(), QStringLiteral("7"));
    QSignalSpy asked(&container, &ValueWidget::SwitchToVar);
    emit first->CreateVar(KNDefines::INT);
    QCOMPARE(asked.count(), 0);
    container.setVarType(KNDefines::DOUBLE);
    QVERIFY(qobject_cast<VarWidget *>(container.content()) != first);
    QCOMPARE(container.currentId(), int(KNDefines::DOUBLE));
}

QTEST_MAIN(TestVarWidget)
#include "tst_varwidget.moc"
