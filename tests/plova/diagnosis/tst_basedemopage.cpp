// The demonstration page base that the impedance page and the 3-D view module's
// obstacle-avoidance page derive from.

#include "diagnosis/basedemopage.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {
// Only the name is overridden, so setDemo and the widget come from the base class as they stand.
class ObstaclePage : public plova::BaseDemoPage
{
public:
    QString name() const override { return QStringLiteral("demo_obstacle_avoidance"); }
};
} // namespace

class TestBaseDemoPage : public QObject
{
    Q_OBJECT

private slots:
    void freshPageHasItsWidgetAndNoIntroduction();
    void pageLeavesItsWidgetToTheOwner();
};

void TestBaseDemoPage::freshPageHasItsWidgetAndNoIntroduction()
{
    ObstaclePage page;
    // The test takes the widget into a unique_ptr because the page does not delete it; the second
    // test checks this.
    std::unique_ptr<QWidget> widget(page.wgt());
    QCOMPARE(widget->objectName(), QStringLiteral("BaseDemoPage"));
    QCOMPARE(widget->size(), QSize(400, 300));
    // The base setDemo leaves the introduction empty and emits nothing, so the spy must count
    // zero.
    QSignalSpy changed(&page, &plova::BaseDemoPage::introductionChanged);
    page.setDemo(QStringLiteral("Obstacle Avoidance 1"));
    QVERIFY(page.introduction().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(qobject_cast<plova::BaseDemoPage *>(static_cast<senk::BModule *>(&page)), &page);
}

void TestBaseDemoPage::pageLeavesItsWidgetToTheOwner()
{
    // The QPointer clears itself if the widget is deleted, so a non-null value after the page's
    // scope means the page left its widget alive.
    QPointer<QWidget> widget;
    {
        ObstaclePage page;
        widget = page.wgt();
    }
    QVERIFY(widget);
    // The test deletes the widget here because nothing else owns it.
    delete widget;
}

QTEST_MAIN(TestBaseDemoPage)
#include "tst_basedemopage.moc"
