// The search and replace bar: what each button asks for, nothing with an empty search text,
// and the replace row that folds away and back to the same height.

#include "editor/knsearchwidget.h"

#include <mestra/managerhelper.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// A Qt Test class: initTestCase runs once before the other slots, and the rows from
// buttonsAskForSearchAndReplace_data feed the slot of the same name without the suffix, one run
// per row.
class TestKNSearchWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsAskForSearchAndReplace_data();
    void buttonsAskForSearchAndReplace();
    void replaceRowFoldsToTheSameHeight();
    void closeHidesTheBar();
};

void TestKNSearchWidget::initTestCase()
{
    // This is done once, before any test builds a KNSearchWidget.
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestKNSearchWidget::buttonsAskForSearchAndReplace_data()
{
    // Each row names the button to click by its object name and gives the texts typed into the two
    // fields. It also gives the argument lists expected from searchTriggered and replaceTriggered,
    // where an empty list means that signal must not be emitted at all.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QVariantList>("searched");
    QTest::addColumn<QVariantList>("replaced");

    // Forward search carries true as its flag and backward search false. The search buttons leave
    // the replacement text out of what they send.
    QTest::newRow("forward") << "btnForward" << "MoveJ" << "x" << QVariantList{"MoveJ", true}
                             << QVariantList();
    QTest::newRow("backward") << "btnBackward" << "a.c" << "" << QVariantList{"a.c", false}
                              << QVariantList();
    // Replace sends false and Replace All sends true as the last argument, and an empty
    // replacement is still sent as given.
    QTest::newRow("replace") << "btnReplace" << "a" << "b" << QVariantList()
                             << QVariantList{"a", "b", false};
    QTest::newRow("replace with nothing") << "btnReplace" << "a" << "" << QVariantList()
                                          << QVariantList{"a", "", false};
    QTest::newRow("replace all") << "btnReplaceAll" << "a" << "b" << QVariantList()
                                 << QVariantList{"a", "b", true};
    // Adds one row for each of the four action buttons with an empty search text: neither spy may
    // record anything, even though a replacement is typed.
    for (const char *name : {"btnForward", "btnBackward", "btnReplace", "btnReplaceAll"}) {
        // Row names must differ, so the button name is added to each, for example "empty search,
        // btnReplace".
        QTest::newRow(qPrintable(QStringLiteral("empty search, %1").arg(name)))
            << name << "" << "b" << QVariantList() << QVariantList();
    }
}

void TestKNSearchWidget::buttonsAskForSearchAndReplace()
{
    QFETCH(QString, button);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QVariantList, searched);
    QFETCH(QVariantList, replaced);

    KNSearchWidget bar;
    // A freshly built bar starts hidden, so it is shown before any button is clicked.
    QVERIFY(bar.isHidden());
    bar.show();
    // qOverload picks the exact signal signatures, so each spy records the arguments in order as
    // one QVariantList per emission.
    QSignalSpy searchSpy(&bar, qOverload<QString, bool>(&KNSearchWidget::searchTriggered));
    QSignalSpy replaceSpy(&bar,
                          qOverload<QString, QString, bool>(&KNSearchWidget::replaceTriggered));
    // Unfolds the replace row first, so the replace field and its buttons are shown before they
    // are used.
    bar.findChild<QPushButton *>("btnFold")->click();
    bar.findChild<QLineEdit *>("edtSearch")->setText(search);
    bar.findChild<QLineEdit *>("edtReplace")->setText(replacement);
    bar.findChild<QPushButton *>(button)->click();

    // Each click may emit at most once, and only the signal its row expects.
    QCOMPARE(searchSpy.count(), searched.isEmpty() ? 0 : 1);
    QCOMPARE(replaceSpy.count(), replaced.isEmpty() ? 0 : 1);
    // The first recorded emission is a QList<QVariant>, so it compares directly with the expected
    // QVariantList.
    if (!searched.isEmpty())
        QCOMPARE(searchSpy.first(), searched);
    if (!replaced.isEmpty())
        QCOMPARE(replaceSpy.first(), replaced);
}

void TestKNSearchWidget::replaceRowFoldsToTheSameHeight()
{
    KNSearchWidget bar;
    bar.show();
    // Waits until the window is exposed, so the size read next is the laid-out size of the shown
    // bar.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *fold = bar.findChild<QPushButton *>("btnFold");
    auto *row = bar.findChild<QWidget *>("wgtReplace");
    // The folded size taken here is the reference that every later fold must return to exactly.
    const QSize first = bar.size();
    QVERIFY(row->isHidden());
    // The fold button's themeIcon property shows down_arrow while the row is folded and up_arrow
    // while it is open.
    QCOMPARE(fold->property("themeIcon").toStringList(), QStringList({"project", "down_arrow"}));

    // Two rounds check that repeated unfolding and folding end at the first size each time, with
    // the width never changing.
    for (int round = 0; round < 2; ++round) {
        fold->click();
        QVERIFY(!row->isHidden());
        QVERIFY(bar.height() > first.height());
        QCOMPARE(bar.width(), first.width());
        QCOMPARE(fold->property("themeIcon").toStringList(), QStringList({"project", "up_arrow"}));
        fold->click();
        QVERIFY(row->isHidden());
        QCOMPARE(bar.size(), first);
        QCOMPARE(fold->property("themeIcon").toStringList(),
                 QStringList({"project", "down_arrow"}));
    }
}

void TestKNSearchWidget::closeHidesTheBar()
{
    KNSearchWidget bar;
    bar.show();
    // The close button is a QToolButton, unlike the others; asking findChild for a QPushButton by
    // this name would return null.
    bar.findChild<QToolButton *>("tbtClose")->click();
    QVERIFY(bar.isHidden());
}

QTEST_MAIN(TestKNSearchWidget)
#include "tst_knsearchwidget.moc"
