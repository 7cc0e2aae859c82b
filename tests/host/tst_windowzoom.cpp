// The station's window at a pendant's screen size while the font zoom changes on the running
// station, as a person changes it on the appearance page: a zoom whose texts need more room
// than the screen grows the window to what its content takes, and going back brings it back
// to the product description's size, with the bars' buttons inside it again.

#include "runfolder.h"
#include "stationhost.h"

#include "../plova/reviewlook.h"

#include "frame/plova.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/statusbar.h>
#include <senk/topmenu.h>

#include <QtTest>

namespace {

const QSize Pendant(1024, 768);

void setFontZoom(double zoom)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), zoom);
}

// The top bar's monitor and side panel buttons and the status bar's buttons that do not lie
// wholly inside the window.
QStringList buttonsOutside(QWidget *window)
{
    QList<QWidget *> buttons;
    senk::TopMenu *top = senk::instantiatedTopMenu(nullptr);
    senk::StatusBar *bottom = senk::instantiatedStatusBar(nullptr);
    if (!top || !bottom)
        return {QStringLiteral("no bars")};
    buttons << top->item(QStringLiteral("btnQuick1")) << top->item(QStringLiteral("btnPanel"));
    for (const char *name : {"btnConnection", "btnOperation", "btnState", "btnMotor",
                             "btnUser", "btnRobot"})
        buttons << bottom->item(QLatin1String(name));
    QStringList outside;
    for (QWidget *button : buttons) {
        if (!button) {
            outside << QStringLiteral("a button missing");
            continue;
        }
        const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!button->isVisible() || !window->rect().contains(place))
            outside << QStringLiteral("%1 at %2,%3 %4x%5")
                           .arg(button->objectName())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height());
    }
    return outside;
}

} // namespace

class TestWindowZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowComesBackAfterAZoom_data();
    void windowComesBackAfterAZoom();
    void themeChangeKeepsTheWindowSize();

private:
    RunFolder m_run;
};

void TestWindowZoom::initTestCase()
{
    // English unless a row installs the Chinese catalogue: the library reads the language
    // when its resources are registered.
    QVERIFY(m_run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"));
    m_run.setProduct(stationProduct(Pendant));
    // The library's resources (themes, catalogue); the library is the one the host loads
    // (linked here for them).
    QVERIFY(!plova::Plova::exitQuestion().isEmpty());
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Cancel; });
}

void TestWindowZoom::windowComesBackAfterAZoom_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<double>("zoom");
    // Whether the window keeps the screen's size at the zoom, every button inside it.
    QTest::addColumn<bool>("whole");
    // The largest zoom of the appearance page: the English texts then need more than the
    // screen's width, the Chinese ones do not.
    QTest::newRow("en zoom 2") << "default" << false << 2.0 << false;
    QTest::newRow("cn zoom 2") << "default" << true << 2.0 << true;
    // The largest zoom the README gives for a 1024 x 768 screen in English.
    QTest::newRow("en zoom 1.8") << "default" << false << 1.8 << true;
}

void TestWindowZoom::windowComesBackAfterAZoom()
{
    QFETCH(double, zoom);
    QFETCH(bool, whole);
    ReviewLook look;
    QVERIFY(look.isReady());
    setFontZoom(1.0);
    Host host;
    QWidget *window = host.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->size(), Pendant);
    QCOMPARE(buttonsOutside(window), QStringList());

    // The window takes what the content needs at the zoom where that is more than the
    // screen's size, and the screen's size where it is less.
    const int least = window->minimumWidth();
    setFontZoom(zoom);
    QTRY_VERIFY(window->minimumWidth() != least);
    QTRY_COMPARE(window->size(), Pendant.expandedTo(window->minimumSize()));
    QCOMPARE(window->size() == Pendant, whole);
    if (whole)
        QCOMPARE(buttonsOutside(window), QStringList());

    setFontZoom(1.0);
    QTRY_COMPARE(window->size(), Pendant);
    QCOMPARE(buttonsOutside(window), QStringList());
}

// A window a person made larger (where a window manager runs) keeps its size when the theme
// changes.
void TestWindowZoom::themeChangeKeepsTheWindowSize()
{
    setFontZoom(1.0);
    Host host;
    QWidget *window = host.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize larger(1280, 800);
    window->resize(larger);
    QTRY_COMPARE(window->size(), larger);
    const QString theme = mestra::ThemeManager::curThemeName();
    const QStringList themes = mestra::ThemeManager::getThemeNames();
    QVERIFY(themes.size() > 1);

    QVERIFY(mestra::ThemeManager::setCurrentTheme(themes.value(themes.indexOf(theme) == 0)));
    QCoreApplication::sendPostedEvents();

    QCOMPARE(window->size(), larger);
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
}

QTEST_MAIN(TestWindowZoom)
#include "tst_windowzoom.moc"
