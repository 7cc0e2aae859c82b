/*
 * Checks setRecursiveWidgetStyleSheet on a page built like the station's. The sheet given for the
 * root must set the text colour of widgets at any depth, win over a sheet an intermediate widget
 * held, leave widgets under a skipped widget alone, and reach a button in a menu whose own sheet
 * is set afterwards. Each row applies the sheet twice with different colours and re-sets the
 * menu's sheet each time, so a second call must take effect as well.
 */
#include <mestra/widgethelpers.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace mestra;

namespace {
QString textColour(QWidget *widget)
{
    // Polishing applies the style sheets, so the palette shows the colour they set; name() gives
    // it as #rrggbb.
    widget->ensurePolished();
    return widget->palette().color(widget->foregroundRole()).name();
}

QString colourSheet(const QString &colour)
{
    return QStringLiteral("QLabel, QPushButton { color: %1; }").arg(colour);
}

// A page as the station builds them: plain widgets, one that held a sheet of its own, one the
// page leaves alone, and a menu (a window of its own) that sets its sheet when it shows.
struct Page
{
    // Held by value; every widget below has a parent chain up to it and is deleted with it.
    QWidget root;
    QLabel *plain = nullptr;
    QLabel *owned = nullptr;
    QWidget *skipped = nullptr;
    QLabel *insideSkipped = nullptr;
    QMenu *menu = nullptr;
    QPushButton *menuItem = nullptr;

    Page()
    {
        auto *layout = new QVBoxLayout(&root);
        auto *frame = new QWidget(&root);
        layout->addWidget(frame);
        // The label sits one level below frame, so the sheet must reach more than direct children.
        plain = new QLabel(QStringLiteral("plain"), new QWidget(frame));
        auto *ownedFrame = new QWidget(frame);
        ownedFrame->setStyleSheet(QStringLiteral("QLabel { color: #00ff00; }"));
        owned = new QLabel(QStringLiteral("owned"), ownedFrame);
        skipped = new QWidget(&root);
        skipped->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; }"));
        insideSkipped = new QLabel(QStringLiteral("skipped"), skipped);
        menu = new QMenu(frame);
        menuItem = new QPushButton(QStringLiteral("item"), menu);
    }
    QWidget *widget(const QString &name)
    {
        // The skipped row checks the label inside skipped, not skipped itself; an unknown name
        // gives nullptr.
        const QHash<QString, QWidget *> widgets = {{QStringLiteral("plain"), plain},
                                                   {QStringLiteral("owned"), owned},
                                                   {QStringLiteral("skipped"), insideSkipped},
                                                   {QStringLiteral("menu item"), menuItem}};
        return widgets.value(name);
    }
};
} // namespace

class TestWidgetHelpers : public QObject
{
    Q_OBJECT
private slots:
    void sheetDecidesTheLookBelowTheRoot_data();
    void sheetDecidesTheLookBelowTheRoot();
};

void TestWidgetHelpers::sheetDecidesTheLookBelowTheRoot_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("again");
    // again: the sheet set a second time with another colour, as after a theme change.
    QTest::newRow("plain widget") << "plain" << "#112233" << "#445566";
    QTest::newRow("own sheet replaced") << "owned" << "#112233" << "#445566";
    // The label under the skipped widget keeps its own blue through both calls.
    QTest::newRow("skipped keeps its own") << "skipped" << "#0000ff" << "#0000ff";
    // The button must take the page colour even though the menu's own sheet, set afterwards, makes
    // buttons red.
    QTest::newRow("menu item over the menu's sheet") << "menu item" << "#112233" << "#445566";
}

void TestWidgetHelpers::sheetDecidesTheLookBelowTheRoot()
{
    QFETCH(QString, widget);
    QFETCH(QString, first);
    QFETCH(QString, again);
    Page page;
    QWidget *checked = page.widget(widget);
    const QString menuSheet = QStringLiteral("QPushButton { color: #ff0000; }");

    // skipped is passed as the widget to leave alone.
    setRecursiveWidgetStyleSheet(&page.root, colourSheet(QStringLiteral("#112233")),
                                 {page.skipped});
    // Re-set after each call, as a menu does when it shows.
    page.menu->setStyleSheet(menuSheet);
    QCOMPARE(textColour(checked), first);

    // A second colour, as after a theme change, must replace the first everywhere the first
    // reached.
    setRecursiveWidgetStyleSheet(&page.root, colourSheet(QStringLiteral("#445566")),
                                 {page.skipped});
    page.menu->setStyleSheet(menuSheet);
    QCOMPARE(textColour(checked), again);
}

QTEST_MAIN(TestWidgetHelpers)
#include "tst_widgethelpers.moc"
