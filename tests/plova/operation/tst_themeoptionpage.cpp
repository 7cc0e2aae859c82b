// The appearance page with the station's theme list: the theme switches as soon as it is
// chosen, each slider shows the zoom it stands for, and only "Apply" writes a zoom, once.

#include "operation/themeoptionpage.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

using mestra::ThemeManager;

// Each slot runs with cleanup() after it, so every test gets a fresh page on the same m_window and
// finds both zoom nodes back at 1.0.
class TestThemeOptionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void themeSwitchesAtOnce();
    void zoomIsPlacedAndShown_data();
    void zoomIsPlacedAndShown();
    void positionWritesItsZoom_data();
    void positionWritesItsZoom();
    void onlyApplyWrites();

private:
    // Builds the page on m_window and runs it to Idle before any child widget is looked up; the
    // caller owns the result through m_page.
    std::unique_ptr<plova::ThemeOptionPage> startPage();
    template <typename Widget>
    Widget *child(const char *name) const
    {
        // Looks the widget up by object name inside the page's widget; Qt's findChild returns null
        // when no child has that name or type.
        return m_page->wgt()->findChild<Widget *>(name);
    }
    static void setZoom(const QString &node, double zoom)
    {
        // Writes the zoom straight to the node with a null changer, as stored settings would be
        // before the page reads them.
        doral::m(node)->set(nullptr, zoom);
    }

    QWidget m_window;
    std::unique_ptr<plova::ThemeOptionPage> m_page;
};

void TestThemeOptionPage::initTestCase()
{
    mestra::SettingManager::set("language", "en");
    mestra::ManagerHelper::registQrcAlias("plova");
    // themeSwitchesAtOnce needs a second theme to switch to, so at least two must be registered.
    QVERIFY(ThemeManager::getThemeNames().size() >= 2);
    m_window.resize(900, 600);
}

void TestThemeOptionPage::cleanup()
{
    // The page goes first, then both zoom nodes are set back to 1.0, so an Apply in one row does
    // not leak into the next.
    m_page.reset();
    setZoom("mttheme.size_zoom", 1.0);
    setZoom("mttheme.font_zoom", 1.0);
}

std::unique_ptr<plova::ThemeOptionPage> TestThemeOptionPage::startPage()
{
    std::unique_ptr<plova::ThemeOptionPage> page(new plova::ThemeOptionPage(&m_window));
    page->runToState(senk::BModule::Idle);
    return page;
}

void TestThemeOptionPage::themeSwitchesAtOnce()
{
    QVERIFY(ThemeManager::setCurrentTheme("default"));
    m_page = startPage();
    auto *themes = child<QComboBox>("cmbTheme");
    QCOMPARE(themes->count(), ThemeManager::getThemeNames().size());
    QCOMPARE(themes->currentData().toString(), QString("default"));
    QCOMPARE(ThemeManager::curThemeName(), QString("default"));
    // findData gives -1 when no item carries "win7" as its data, so this check guards the
    // setCurrentIndex below.
    const int win7 = themes->findData("win7");
    QVERIFY(win7 >= 0);
    QCOMPARE(themes->itemText(win7), ThemeManager::getThemeLabel("win7"));
    // Only the combo index changes, with no Apply click, yet the current theme must already be
    // "win7".
    themes->setCurrentIndex(win7);
    QCOMPARE(ThemeManager::curThemeName(), QString("win7"));
    // Restores the default theme so the tests that follow start from it.
    QVERIFY(ThemeManager::setCurrentTheme("default"));
}

void TestThemeOptionPage::zoomIsPlacedAndShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("applied");

    // Columns: stored zoom, the slider position the page must show for it, the label text, and the
    // zoom Apply then writes from that position.
    QTest::newRow("size 1.0") << "Size" << 1.0 << 21 << "x1" << 1.0;
    QTest::newRow("size 1.5") << "Size" << 1.5 << 41 << "x1.5" << 1.5;
    QTest::newRow("size 2.0") << "Size" << 2.0 << 60 << "x2" << 2.0;
    // 1.25 is placed at 31 and shown as "x1.25", but Apply writes 1.3: the written zoom comes from
    // the position and has one decimal.
    QTest::newRow("size 1.25") << "Size" << 1.25 << 31 << "x1.25" << 1.3;
    // A stored 5.0 pins the slider at its end, 100, while the label still says "x5"; Apply writes
    // 3.0, the zoom of position 100.
    QTest::newRow("size 5.0 beyond the range") << "Size" << 5.0 << 100 << "x5" << 3.0;
    QTest::newRow("font 1.0") << "Font" << 1.0 << 29 << "x1" << 1.0;
    QTest::newRow("font 1.2") << "Font" << 1.2 << 43 << "x1.2" << 1.2;
}

void TestThemeOptionPage::zoomIsPlacedAndShown()
{
    QFETCH(QString, kind);
    QFETCH(double, zoom);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QFETCH(double, applied);
    const QString node = kind == "Size" ? "mttheme.size_zoom" : "mttheme.font_zoom";
    setZoom(node, zoom);
    m_page = startPage();
    // Widget names are built from the kind: "sld", "lblRatio" and "btnApply" followed by "Size" or
    // "Font".
    QCOMPARE(child<QSlider>(qPrintable("sld" + kind))->value(), position);
    QCOMPARE(child<QLabel>(qPrintable("lblRatio" + kind))->text(), shown);
    // The click writes the zoom of the current slider position, not the stored value, which is why
    // "applied" can differ from "zoom".
    QTest::mouseClick(child<QPushButton>(qPrintable("btnApply" + kind)), Qt::LeftButton);
    QCOMPARE(doral::m(node)->getDouble(), applied);
}

void TestThemeOptionPage::positionWritesItsZoom_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("shown");

    // Rows trace the ends and the middle of each slider: size runs from 0.5 at 1 to 3.0 at 100,
    // font from 0.6 at 1 to 2.0 at 100.
    QTest::newRow("size at 1") << "Size" << 1 << 0.5 << "x0.5";
    QTest::newRow("size at 50") << "Size" << 50 << 1.7 << "x1.7";
    QTest::newRow("size at 100") << "Size" << 100 << 3.0 << "x3";
    QTest::newRow("font at 1") << "Font" << 1 << 0.6 << "x0.6";
    QTest::newRow("font at 50") << "Font" << 50 << 1.3 << "x1.3";
    QTest::newRow("font at 100") << "Font" << 100 << 2.0 << "x2";
}

void TestThemeOptionPage::positionWritesItsZoom()
{
    QFETCH(QString, kind);
    QFETCH(int, position);
    QFETCH(double, zoom);
    QFETCH(QString, shown);
    m_page = startPage();
    // setValue emits valueChanged as a drag would, so the label must follow without any click.
    child<QSlider>(qPrintable("sld" + kind))->setValue(position);
    QCOMPARE(child<QLabel>(qPrintable("lblRatio" + kind))->text(), shown);
    QTest::mouseClick(child<QPushButton>(qPrintable("btnApply" + kind)), Qt::LeftButton);
    const QString node = kind == "Size" ? "mttheme.size_zoom" : "mttheme.font_zoom";
    QCOMPARE(doral::m(node)->getDouble(), zoom);
}

void TestThemeOptionPage::onlyApplyWrites()
{
    m_page = startPage();
    // Spies on both nodes' changed signals to count every write the page makes.
    QSignalSpy size(doral::m("mttheme.size_zoom"), &doral::ModuleObject::changed);
    QSignalSpy font(doral::m("mttheme.font_zoom"), &doral::ModuleObject::changed);
    // Moving both sliders writes nothing; only the label follows.
    child<QSlider>("sldSize")->setValue(70);
    child<QSlider>("sldFont")->setValue(70);
    QCOMPARE(size.count() + font.count(), 0);
    // Applying size writes its node once and leaves the font node untouched, even though the font
    // slider was moved too.
    QTest::mouseClick(child<QPushButton>("btnApplySize"), Qt::LeftButton);
    QCOMPARE(size.count(), 1);
    QCOMPARE(font.count(), 0);
}

QTEST_MAIN(TestThemeOptionPage)
#include "tst_themeoptionpage.moc"
