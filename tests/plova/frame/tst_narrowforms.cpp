// Forms narrower than their texts at a large font: the buttons of rows and grids keep their
// whole text (the form grows instead), a wrapping row goes on in a new line, and a list's
// header keeps every title whole and scrolls, stretching again once the room is back.

#include "frame/wraprow.h"
#include "project/titlefit.h"
#include "robot/settingform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

namespace {

// A style that gives buttons a minimum width below their text, as the pages' style does, in a
// large font.
const QString Style = QStringLiteral("QPushButton{min-width:80px;padding:0px 12px;}"
                                     "QWidget{font-size:28px;}");
const QString Pull = QStringLiteral("Pull form Controller");
const QString Push = QStringLiteral("Push to Controller");

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

bool whole(const QPushButton *button)
{
    return button->width() >= button->sizeHint().width();
}

} // namespace

class TestNarrowForms : public QObject
{
    Q_OBJECT

private slots:
    void buttonsKeepTheirWholeText_data();
    void buttonsKeepTheirWholeText();
    void wrappingRowGoesOnInANewLine();
    void headerTitlesStayWholeAndStretchAgain();
};

void TestNarrowForms::buttonsKeepTheirWholeText_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("leading row") << "row";
    QTest::newRow("grid") << "grid";
}

// Given the least width the form asks for, no button is narrower than its text.
void TestNarrowForms::buttonsKeepTheirWholeText()
{
    QFETCH(QString, layout);
    QWidget form;
    form.setStyleSheet(Style);
    auto *pull = new QPushButton(Pull, &form);
    auto *push = new QPushButton(Push, &form);
    if (layout == QLatin1String("row")) {
        plova::leadingRow({pull, push}, &form);
    } else {
        auto *grid = new QGridLayout(&form);
        plova::addWhole(grid, pull, 0, 0);
        plova::addWhole(grid, push, 0, 1);
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The style's minimum is below the text: a plain layout could cut it down to that.
    QVERIFY(pull->minimumWidth() < pull->sizeHint().width());
    form.resize(form.minimumSizeHint());
    settle();
    QVERIFY2(whole(pull), qPrintable(QString::number(pull->width())));
    QVERIFY2(whole(push), qPrintable(QString::number(push->width())));
    QCOMPARE(pull->parentWidget(), &form);
}

void TestNarrowForms::wrappingRowGoesOnInANewLine()
{
    QWidget form;
    form.setStyleSheet(Style);
    auto *row = new WrapRow(&form);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pull = new QPushButton(Pull, &form);
    auto *push = new QPushButton(Push, &form);
    row->addWidget(pull);
    row->addWidget(push);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int both = pull->sizeHint().width() + push->sizeHint().width() + 40;
    form.resize(both, form.heightForWidth(both));
    settle();
    QCOMPARE(push->y(), pull->y());
    QVERIFY(push->x() >= pull->geometry().right());
    // Narrower than both: the second goes under the first, both whole, and the row is
    // taller.
    const int one = qMax(pull->sizeHint().width(), push->sizeHint().width()) + 10;
    QVERIFY(row->heightForWidth(one) > row->heightForWidth(both));
    QVERIFY(form.minimumSizeHint().width() <= one);
    form.resize(one, form.heightForWidth(one));
    settle();
    QVERIFY(push->y() > pull->geometry().bottom());
    QVERIFY(whole(pull));
    QVERIFY(whole(push));
}

void TestNarrowForms::headerTitlesStayWholeAndStretchAgain()
{
    QTableWidget table(0, 3);
    table.setStyleSheet(Style);
    table.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Dynamic Parameters"),
                                     QStringLiteral("Description")});
    QHeaderView *header = table.horizontalHeader();
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setStretchLastSection(true);
    plova::TitleFit::attach(header);
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Too narrow for the titles: each as wide as its title, the list scrolls.
    for (int section : {1, 2})
        QTRY_VERIFY(header->sectionSize(section) >= header->sectionSizeHint(section));
    QTRY_VERIFY(table.horizontalScrollBar()->maximum() > 0);
    // Room again: the page's stretching comes back and fills the width.
    table.resize(1600, 200);
    QTRY_COMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QVERIFY(header->stretchLastSection());
    QTRY_COMPARE(header->length(), header->width());
    QCOMPARE(table.horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestNarrowForms)
#include "tst_narrowforms.moc"
