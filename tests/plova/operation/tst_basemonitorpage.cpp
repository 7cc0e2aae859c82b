// The monitor page base that the 3-D view module derives from: hidden title bar, optional
// maximise button, content area, and a meta-object that casts across the library boundary.

#include "operation/basemonitorpage.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Subclass that lifts the protected title, content and setTitle members into public view so the
// tests can reach them. It passes the name "osgmonitor" and the label "3D Model" to the base.
class ModelPage : public plova::BaseMonitorPage
{
public:
    explicit ModelPage(QWidget *parentWidget)
        : BaseMonitorPage(QStringLiteral("osgmonitor"), QStringLiteral("3D Model"), parentWidget)
    {
    }
    using BaseMonitorPage::contentWgt;
    using BaseMonitorPage::setTitle;
    using BaseMonitorPage::titleWgt;
};
} // namespace

class TestBaseMonitorPage : public QObject
{
    Q_OBJECT

private slots:
    void titleBarStaysHiddenUnlessShown();
    void maximiseButtonIsOptionalAndSignalsEachClick();
    void castsFromAModule();
};

// The page's widget hangs under the given parent and is named "BaseMonitorPage". Setting a title
// updates the label's text but leaves the title bar hidden; only an explicit show makes it
// visible. isVisibleTo is measured against the page widget, so the result does not depend on the
// parent window.
void TestBaseMonitorPage::titleBarStaysHiddenUnlessShown()
{
    QWidget tabs;
    ModelPage page(&tabs);
    tabs.show();
    QCOMPARE(page.wgt()->parentWidget(), &tabs);
    QCOMPARE(page.wgt()->objectName(), QStringLiteral("BaseMonitorPage"));
    QVERIFY(page.contentWgt()->isVisibleTo(page.wgt()));
    page.setTitle(QStringLiteral("Model"));
    QVERIFY(!page.titleWgt()->isVisibleTo(page.wgt()));
    QCOMPARE(page.titleWgt()->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
             QStringLiteral("Model"));
    page.titleWgt()->show();
    QVERIFY(page.titleWgt()->isVisibleTo(page.wgt()));
}

// The maximise button exists from the start but stays hidden even with the title bar shown.
// enableMaximize(true) shows it and enableMaximize(false) hides it again. Two clicks give two
// maxTiggered emissions, one per click.
void TestBaseMonitorPage::maximiseButtonIsOptionalAndSignalsEachClick()
{
    QWidget tabs;
    ModelPage page(&tabs);
    page.titleWgt()->show();
    tabs.show();
    auto *button = page.wgt()->findChild<QPushButton *>(QStringLiteral("btnMax"));
    QVERIFY(button);
    QVERIFY(!button->isVisibleTo(page.wgt()));
    page.enableMaximize(true);
    QVERIFY(button->isVisibleTo(page.wgt()));
    QSignalSpy maximise(&page, &plova::BaseMonitorPage::maxTiggered);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(maximise.count(), 2);
    page.enableMaximize(false);
    QVERIFY(!button->isVisibleTo(page.wgt()));
}

// Built with no parent. qobject_cast from a senk::BModule pointer yields the same page object, and
// name and label report the strings given to the constructor.
void TestBaseMonitorPage::castsFromAModule()
{
    ModelPage page(nullptr);
    senk::BModule *module = &page;
    QCOMPARE(qobject_cast<plova::BaseMonitorPage *>(module), &page);
    QCOMPARE(page.name(), QStringLiteral("osgmonitor"));
    QCOMPARE(page.label(), QStringLiteral("3D Model"));
}

QTEST_MAIN(TestBaseMonitorPage)
#include "tst_basemonitorpage.moc"
