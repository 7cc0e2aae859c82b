// The parameter editors' container and the editors' common contract: one editor at a time,
// kept for the type it shows, fed and read through the container, its requests relayed; and
// the defaults a parameter editor gets for what it does not define.

#include "editor/widgets/basecontentwidget.h"
#include "editor/widgets/valuewidget.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// Overrides only value and the plain check, as most editors do.
class CheckingEditor : public BaseContentWidget
{
    Q_OBJECT
public:
    QString value() const override { return QStringLiteral("checked"); }
    bool check() override
    {
        ++checks;
        return verdict;
    }
    int checks = 0;
    bool verdict = false;
};

// Overrides the replacing check as well, as the socket editor does.
class ReplacingEditor : public CheckingEditor
{
    Q_OBJECT
public:
    using CheckingEditor::check;
    bool check(bool replacing) override
    {
        ++replacingChecks;
        return replacing;
    }
    int replacingChecks = 0;
};

} // namespace

class TestValueWidget : public QObject
{
    Q_OBJECT

private slots:
    void emptyContainer();
    void layoutCentresTheEditor();
    void replacingCheckFallsBackToThePlainOne();
    void otherGroupsLeaveTheContainerEmpty();
};

void TestValueWidget::emptyContainer()
{
    ValueWidget container;
    QVERIFY(container.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(container.currentId(), -1);
    QVERIFY(!container.content());
    container.setValue(QStringLiteral("MoveJ p1"));
    QCOMPARE(container.value(), QString());
    QVERIFY(container.check(false));
    QVERIFY(container.check(true));
    container.RefreshContent();
    container.clear();
    QCOMPARE(container.currentId(), -1);
}

void TestValueWidget::layoutCentresTheEditor()
{
    ValueWidget container;
    auto *layout = qobject_cast<QVBoxLayout *>(container.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->count(), 2);
    QVERIFY(layout->itemAt(0)->spacerItem());
    QVERIFY(layout->itemAt(1)->spacerItem());
}

void TestValueWidget::replacingCheckFallsBackToThePlainOne()
{
    // Callers hold editors as the base class.
    CheckingEditor plain;
    BaseContentWidget &plainBase = plain;
    QCOMPARE(plainBase.check(true), false);
    QCOMPARE(plainBase.check(false), false);
    QCOMPARE(plain.checks, 2);
    plain.verdict = true;
    QVERIFY(plainBase.check(true));

    ReplacingEditor replacing;
    BaseContentWidget &replacingBase = replacing;
    QVERIFY(replacingBase.check(true));
    QVERIFY(!replacingBase.check(false));
    QCOMPARE(replacing.replacingChecks, 2);
    QCOMPARE(replacing.checks, 0);

    // The defaults: loading and refreshing change nothing.
    plain.setValue(QStringLiteral("x"));
    plain.refresh();
    QCOMPARE(plain.value(), QStringLiteral("checked"));
}

void TestValueWidget::otherGroupsLeaveTheContainerEmpty()
{
    ValueWidget container;
    container.setGroup(KNDefines::INS_GROUP_MOTION);
    QVERIFY(!container.content());
    QCOMPARE(container.currentId(), -1);
    QCOMPARE(container.value(), QString());
    QVERIFY(container.check(false));
    QVERIFY(container.check(true));
}

QTEST_MAIN(TestValueWidget)
#include "tst_valuewidget.moc"
