/*
 * Tests freePlace and placesAlongSides. freePlace gets a window, the size of what is placed,
 * candidate places and a widget to skip; the tests expect the first candidate under which no
 * visible control of that window shows, else the first that covers the fewest. Controls inside the
 * skipped widget, clipped out by their parent, or in another window do not count, and neither does
 * a label. placesAlongSides is expected to lay places down or up the right side of a room, then
 * the left, each wholly inside.
 */
#include <mestra/pagewindow.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace mestra;

class TestPageWindow : public QObject
{
    Q_OBJECT
private slots:
    void freePlaceCoversNoControl_data();
    void freePlaceCoversNoControl();
    void placesGoAlongTheSides_data();
    void placesGoAlongTheSides();
};

namespace {
// Three places in a row along the window's top, each as wide as what is placed.
const QSize Placed(80, 80);
// The 80-wide places span x 0..79, 150..229 and 300..379.
const QVector<QPoint> Places{{0, 0}, {150, 0}, {300, 0}};
} // namespace

void TestPageWindow::freePlaceCoversNoControl_data()
{
    QTest::addColumn<QString>("under");
    QTest::addColumn<int>("chosen");
    QTest::newRow("nothing under the first") << "" << 0;
    QTest::newRow("a button under the first") << "button" << 1;
    // Combo boxes at x 30 and 180 cover places 0 and 1, leaving place 2.
    QTest::newRow("a chooser under the first two") << "choosers" << 2;
    QTest::newRow("a text is no control") << "label" << 0;
    QTest::newRow("a hidden button") << "hidden" << 0;
    QTest::newRow("a button of what is placed") << "skipped" << 0;
    QTest::newRow("a button scrolled out of its view") << "clipped" << 0;
    QTest::newRow("a button of another window") << "dialog" << 0;
    // Buttons at (10,10) and (40,40) lie under place 0, (160,10) under place 1 and (310,10) under
    // place 2, so the counts are 2, 1 and 1 and place 1 is the first of the fewest.
    QTest::newRow("each covers one or more: the first of the fewest") << "everywhere" << 1;
}

// The first place where what is placed covers no control the window shows, else the first
// that covers the fewest.
void TestPageWindow::freePlaceCoversNoControl()
{
    QFETCH(QString, under);
    QFETCH(int, chosen);
    QWidget window;
    window.resize(400, 300);
    // Covers the first place exactly and stands for the widget being placed; controls inside it
    // are ignored.
    auto *skip = new QWidget(&window);
    skip->setGeometry(0, 0, 80, 80);
    const auto button = [](QWidget *parent, const QPoint &at) {
        auto *made = new QPushButton(QStringLiteral("b"), parent);
        made->setGeometry(QRect(at, QSize(20, 20)));
        return made;
    };
    if (under == QLatin1String("button")) {
        button(&window, {10, 10});
    } else if (under == QLatin1String("choosers")) {
        for (const QPoint &at : {QPoint(30, 30), QPoint(180, 30)})
            (new QComboBox(&window))->setGeometry(QRect(at, QSize(20, 20)));
    } else if (under == QLatin1String("label")) {
        (new QLabel(QStringLiteral("text"), &window))->setGeometry(10, 10, 40, 20);
    } else if (under == QLatin1String("hidden")) {
        button(&window, {10, 10})->hide();
    } else if (under == QLatin1String("skipped")) {
        button(skip, {10, 10});
    } else if (under == QLatin1String("clipped")) {
        // Its own rectangle lies under the first place; its view, below the places, shows
        // none of it.
        auto *view = new QWidget(&window);
        view->setGeometry(0, 150, 400, 100);
        // At (10,-140) inside a view at y 150, the button sits at window (10,10) but lies outside
        // its view.
        button(view, {10, -140});
    } else if (under == QLatin1String("dialog")) {
        auto *dialog = new QDialog(&window);
        // The dialog is its own window over the same area; its button must not count for this
        // window.
        dialog->setGeometry(window.geometry());
        button(dialog, {10, 10});
        dialog->show();
    } else if (under == QLatin1String("everywhere")) {
        for (const QPoint &at : {QPoint(10, 10), QPoint(40, 40), QPoint(160, 10),
                                 QPoint(310, 10)})
            button(&window, at);
    }
    window.show();
    // Geometry and visibility are only settled once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(freePlace(&window, Placed, Places, skip), Places.at(chosen));
}

void TestPageWindow::placesGoAlongTheSides_data()
{
    QTest::addColumn<bool>("upwards");
    QTest::addColumn<QSize>("size");
    QTest::newRow("down") << false << QSize(40, 30);
    QTest::newRow("up") << true << QSize(40, 30);
    QTest::newRow("as high as the room") << false << QSize(40, 100);
    QTest::newRow("higher than the room") << true << QSize(40, 101);
}

// Down (or up) the right side, then the left, every place wholly inside the room.
void TestPageWindow::placesGoAlongTheSides()
{
    QFETCH(bool, upwards);
    QFETCH(QSize, size);
    // The room spans x 10..209 and y 20..119.
    const QRect room(10, 20, 200, 100);
    const QVector<QPoint> places = placesAlongSides(room, size, upwards);
    if (size.height() > room.height()) {
        QVERIFY(places.isEmpty());
        return;
    }
    QVERIFY(!places.isEmpty());
    // room.right() is 209, so for width 40 the right column is at x 170.
    const int right = room.right() + 1 - size.width();
    // Upwards the first place sits at the bottom, 119 + 1 - 30 = 90; downwards at the top, y 20.
    QCOMPARE(places.first(), QPoint(right, upwards ? room.bottom() + 1 - size.height()
                                                   : room.top()));
    QCOMPARE(places.last().x(), room.left());
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY2(room.contains(QRect(places.at(i), size)), qPrintable(QString::number(i)));
        if (i > 0 && places.at(i).x() == places.at(i - 1).x())
            QVERIFY(upwards ? places.at(i).y() < places.at(i - 1).y()
                            : places.at(i).y() > places.at(i - 1).y());
    }
    // As many places down each side; one on each where the room is just as high.
    QCOMPARE(places.at(places.size() / 2).x(), room.left());
    // Half the places go on each side: index size/2 is the first on the left and the one before it
    // the last on the right; a height of 100 fits once per side, giving two places, and 101 gives
    // none.
    QCOMPARE(places.at(places.size() / 2 - 1).x(), right);
    if (size.height() == room.height())
        QCOMPARE(places.size(), 2);
}

QTEST_MAIN(TestPageWindow)
#include "tst_pagewindow.moc"
