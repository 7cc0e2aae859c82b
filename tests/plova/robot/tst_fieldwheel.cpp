// A wheel turned over a setting page scrolls the page, also where the pointer passes over a
// number field or a choice box: only the field being edited, the one with the keyboard
// focus, turns with the wheel, and the wheel does not give a field the focus.

#include "controllerfixture.h"
#include "robotstation.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>
#include <senk/spin.h>

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// One notch down over the middle of widget, as the window system delivers it: to the
// innermost widget there, and on to its parents while none takes it. False when the middle
// of widget is not to be seen there.
bool turnWheelDownOver(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    QWidget *target = window->childAt(point);
    if (!target)
        target = window;
    QWheelEvent wheel(target->mapFrom(window, point), window->mapToGlobal(point), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
    return target == widget || widget->isAncestorOf(target);
}

int heightInWindow(const QWidget *widget)
{
    return widget->mapTo(widget->window(), QPoint(0, 0)).y();
}

} // namespace

class TestFieldWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wheelScrollsThePageUnlessTheFieldIsEdited_data();
    void wheelScrollsThePageUnlessTheFieldIsEdited();
};

void TestFieldWheel::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestFieldWheel::wheelScrollsThePageUnlessTheFieldIsEdited_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("node");
    QTest::newRow("senk::Spin: the month of the controller's clock")
        << "controller" << "spnMonth" << "plova.robot.controller.time";
    QTest::newRow("senk::DoubleSpin: a soft limit")
        << "soft_limit" << "dspnMin1" << "plova.robot.soft_limit.lower";
    QTest::newRow("choice box: the collision level")
        << "collision" << "cmbF1" << "plova.robot.collision.coeff_level";
}

void TestFieldWheel::wheelScrollsThePageUnlessTheFieldIsEdited()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, node);
    RobotStation station;
    mestra::BaseSettingPage *shown = nullptr;
    for (mestra::BaseSettingPage *candidate : station.pages()) {
        if (candidate->name() == page)
            shown = candidate;
    }
    QVERIFY(shown);
    // Low enough that the page scrolls below the field.
    station.window()->resize(1024, 360);
    station.show(shown);
    QVERIFY(QTest::qWaitForWindowExposed(station.window()));
    station.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(station.window()));
    auto *edited = shown->contentWgt()->findChild<QWidget *>(field);
    QVERIFY(edited && edited->isVisible() && edited->isEnabled());
    const QVariant before = shownValue(edited);
    QVERIFY(before.isValid());
    const QJsonValue held = doral::m(node)->exportToJson();

    const int top = heightInWindow(edited);
    QVERIFY(turnWheelDownOver(edited));
    QVERIFY2(heightInWindow(edited) < top, "the page did not scroll");
    QCOMPARE(shownValue(edited), before);
    QVERIFY(!edited->hasFocus());
    QVERIFY(!shown->isSavePending());
    QCOMPARE(doral::m(node)->exportToJson(), held);

    shown->wgt()->findChild<QScrollArea *>()->ensureWidgetVisible(edited);
    edited->setFocus();
    QTRY_VERIFY(edited->hasFocus());
    const int scrolled = heightInWindow(edited);
    QVERIFY(turnWheelDownOver(edited));
    QVERIFY(shownValue(edited) != before);
    QCOMPARE(heightInWindow(edited), scrolled);
}

QTEST_MAIN(TestFieldWheel)
#include "tst_fieldwheel.moc"
