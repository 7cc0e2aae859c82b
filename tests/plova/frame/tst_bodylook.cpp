// What a person sees of the body in each theme of the station's list: the list holds the
// themes the appearance page offers, every icon the body asks for is a shipped drawing (never
// the drawn stand-in), icons and texts stand out from the bar or menu they stand on, and a
// theme change restyles the bars and redraws their icons. Each run leaves grabs of the bars
// and of the home and tool menus per theme in the test's working folder
// ("look-<theme>-<part>.png") for a person to look at.

#include "frame/bodytb.h"
#include "frame/homemenu.h"
#include "frame/twmenu.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/msgmanager.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>
#include <senk/statusbar.h>
#include <senk/topmenu.h>

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using mestra::ThemeManager;

namespace {

const QString ThemeList = QStringLiteral(":/plova/render/mttheme/mttheme.json");

// The body in the units of a host window, rendered.
struct Station {
    QWidget window;
    senk::TopMenu *topMenu = new senk::TopMenu(&window);
    senk::CenterWidget *centre = new senk::CenterWidget(&window);
    senk::StatusBar *statusBar = new senk::StatusBar(&window);
    plova::BodyTB body;

    Station()
    {
        window.resize(1280, 400);
        topMenu->setGeometry(0, 0, 1280, 42);
        centre->setGeometry(0, 42, 1280, 316);
        statusBar->setGeometry(0, 358, 1280, 42);
        body.runToState(senk::BModule::Render);
        window.show();
    }
    ~Station() { body.runToState(senk::BModule::Detached); }

    QPushButton *top(const QString &name) const
    {
        return qobject_cast<QPushButton *>(topMenu->item(name));
    }
    QPushButton *bottom(const QString &name) const
    {
        return qobject_cast<QPushButton *>(statusBar->item(name));
    }
};

QJsonObject themes()
{
    QFile file(ThemeList);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("themes").toObject();
}

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

double contrast(double a, double b)
{
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// The mean luminance of the icon's ink (its nearly opaque pixels).
double inkLuminance(const QString &file)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() >= 200) {
                sum += luminance(pixel);
                ++count;
            }
        }
    }
    return count ? sum / count : -1;
}

// A badge is a filled shape with a word on it: it stands out by its fill, the colour most of
// its opaque pixels have.
const QStringList Badges{"mode_manual", "mode_auto", "power_estop", "power_gstop"};

QColor badgeFill(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                ++counts[pixel];
        }
    }
    QRgb fill = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            fill = it.key();
        }
    }
    return QColor::fromRgba(fill);
}

// Every icon name the body can show on its bars, whatever the controller reports.
QStringList barIcons()
{
    QStringList names{"home", "tool", "wobj", "monitor", "menu_panel", "connected",
                      "disconnected", "user", "robot", "mode_manual", "mode_auto",
                      "power_on", "power_off", "power_estop", "power_gstop"};
    const char *const states[] = {"error",      "idle",     "jogging", "dynamic_identing",
                                  "load_identing", "dragging", "force_controling",
                                  "program_running", "collabration_state", "demo",
                                  "demo_running", "unknown"};
    for (const char *state : states) {
        const QString name = "state_" + plova::BodyTB::stateIconSuffix(state);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

const QStringList HomeTiles{"menu_move",  "menu_project", "menu_robot", "menu_log",
                            "menu_guide", "menu_option",  "menu_help"};
const QStringList LogLevels{"info", "warning", "error"};

} // namespace

class TestBodyLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void themeListHoldsDefaultAndWin7();
    void everyThemeImageIsShipped();
    void everyIconIsADrawingThatStandsOut_data();
    void everyIconIsADrawingThatStandsOut();
    void badgeWordsReadAtTheBarIconSize_data();
    void badgeWordsReadAtTheBarIconSize();
    void barTextsReadOnTheirBars_data();
    void barTextsReadOnTheirBars();
    void messageBoxTakesTheThemeAndSitsCentred_data();
    void messageBoxTakesTheThemeAndSitsCentred();
    void themeChangeRestylesAndRedraws();
    void clearedLogButtonStaysClearedAcrossThemes();
    void grabsOfEachTheme_data();
    void grabsOfEachTheme();
};

void TestBodyLook::initTestCase()
{
    QFile::remove(QStringLiteral("./cache/mestra/mttheme.json"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(ThemeManager::hasThemes());
}

void TestBodyLook::cleanup()
{
    ThemeManager::setCurrentTheme(QStringLiteral("default"));
}

void TestBodyLook::themeListHoldsDefaultAndWin7()
{
    QCOMPARE(ThemeManager::getThemeNames(), QStringList({"default", "win7"}));
    QCOMPARE(ThemeManager::curThemeName(), QStringLiteral("default"));
    QCOMPARE(ThemeManager::getThemeLabel(QStringLiteral("default")), QStringLiteral("Default"));
    QCOMPARE(ThemeManager::getThemeLabel(QStringLiteral("win7")), QStringLiteral("Windows 7"));

    // A key written twice in one group (as a merge can leave it) silently gives way to the
    // later one: every key of the file is read, so as many keys are read as are written.
    QFile file(ThemeList);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    std::function<int(const QJsonValue &)> keysIn = [&keysIn](const QJsonValue &value) {
        int keys = 0;
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            keys += object.size();
            for (const QJsonValue &child : object)
                keys += keysIn(child);
        } else if (value.isArray()) {
            for (const QJsonValue &child : value.toArray())
                keys += keysIn(child);
        }
        return keys;
    };
    static const QRegularExpression key(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"\\s*:"));
    int written = 0;
    for (auto match = key.globalMatch(text); match.hasNext(); match.next())
        ++written;
    QCOMPARE(keysIn(QJsonDocument::fromJson(text.toUtf8()).object()), written);
}

void TestBodyLook::everyThemeImageIsShipped()
{
    const QJsonObject list = themes();
    QCOMPARE(list.keys(), QStringList({"default", "win7"}));
    for (auto theme = list.begin(); theme != list.end(); ++theme) {
        const QJsonObject images = theme.value().toObject().value("image").toObject();
        for (auto image = images.begin(); image != images.end(); ++image) {
            const QString where = theme.key() + ' ' + image.key();
            QVERIFY2(QFile::exists(image.value().toString()), qPrintable(where));
        }
    }
}

void TestBodyLook::everyIconIsADrawingThatStandsOut_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    // Where the icon stands: a theme colour, or empty for the home menu's own dark grey.
    QTest::addColumn<QString>("background");
    for (const QString &theme : {QStringLiteral("default"), QStringLiteral("win7")}) {
        const auto row = [&](const QString &group, const QString &name, const QString &bkg) {
            const QString tag = theme + ' ' + group + '/' + name;
            QTest::newRow(qPrintable(tag)) << theme << group << name << bkg;
        };
        for (const QString &name : barIcons())
            row("body", name, "topmenu_bkg");
        for (const QString &name : barIcons())
            row("body", name, "statusbar_bkg");
        for (const QString &level : LogLevels)
            row("log", level, "topmenu_bkg");
        for (const QString &tile : HomeTiles)
            row("body", tile, QString());
    }
}

void TestBodyLook::everyIconIsADrawingThatStandsOut()
{
    QFETCH(QString, theme);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, background);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    const QString file = ThemeManager::iconPath(group, name);
    QVERIFY2(!file.isEmpty(), "drawn as a stand-in");
    const QColor behind = background.isEmpty() ? QColor(0x2c, 0x2c, 0x2c)
                                               : ThemeManager::getColor(background);
    QVERIFY(behind.isValid());
    const double ink = Badges.contains(name)
                           ? luminance(badgeFill(QImage(file).convertToFormat(
                                 QImage::Format_ARGB32)))
                           : inkLuminance(file);
    QVERIFY(ink >= 0);
    // Graphics need a contrast of at least 3 : 1 to be made out.
    const double ratio = contrast(ink, luminance(behind));
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
}

void TestBodyLook::badgeWordsReadAtTheBarIconSize_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("name");
    for (const char *theme : {"default", "win7"}) {
        for (const QString &name : Badges)
            QTest::newRow(qPrintable(QString("%1 %2").arg(theme, name))) << theme << name;
    }
}

// The operating mode matters for safety: its word must read where the bar shows it, at
// the bars' icon size of 24 px, not only in the 48 px drawing.
void TestBodyLook::badgeWordsReadAtTheBarIconSize()
{
    QFETCH(QString, theme);
    QFETCH(QString, name);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    const int size = ThemeManager::getSize(24);
    const QImage icon = ThemeManager::getIcon(QStringLiteral("body"), name)
                            .pixmap(QSize(size, size))
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    icon.save(QStringLiteral("badge-%1-%2.png").arg(theme, name));
    const QColor fill = badgeFill(icon);
    const double fillLuminance = luminance(fill);
    // The word: opaque pixels of a clearly other brightness than the fill.
    int top = size, bottom = -1, left = size, right = -1;
    QVector<double> wordContrasts;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            if (pixel.alpha() < 255 || contrast(luminance(pixel), fillLuminance) < 2.0)
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
            wordContrasts.append(contrast(luminance(pixel), fillLuminance));
        }
    }
    const int wordPixels = wordContrasts.size();
    QVERIFY2(wordPixels > 0, "no word on the badge");
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    // Letters of 9 px and more read at arm's length; the old cut-out badge had 6.
    QVERIFY2(height >= 9, qPrintable(QString("word is %1 px high").arg(height)));
    QVERIFY2(width >= size * 3 / 4, qPrintable(QString("word is %1 px wide").arg(width)));
    // Bold enough to carry its colour, and text contrast for the strokes' cores (a stroke
    // of the 24 px word is about two pixels wide: most of its pixels are smoothed edges).
    QVERIFY(wordPixels >= height * 3);
    std::sort(wordContrasts.begin(), wordContrasts.end());
    const double ratio = wordContrasts.at(wordPixels * 3 / 4);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void TestBodyLook::barTextsReadOnTheirBars_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("background");
    for (const char *theme : {"default", "win7"}) {
        for (const char *bkg : {"topmenu_bkg", "statusbar_bkg"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(theme, bkg))) << theme << bkg;
    }
}

void TestBodyLook::barTextsReadOnTheirBars()
{
    QFETCH(QString, theme);
    QFETCH(QString, background);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    const double text = luminance(ThemeManager::getColor(QStringLiteral("statusbar_text")));
    const double bar = luminance(ThemeManager::getColor(background));
    const double hover = luminance(ThemeManager::getColor(QStringLiteral("statusbar_hover")));
    // Body text wants 4.5 : 1, also under the mouse.
    QVERIFY(contrast(text, bar) >= 4.5);
    QVERIFY(contrast(text, hover) >= 4.5);
}

void TestBodyLook::messageBoxTakesTheThemeAndSitsCentred_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("win7") << "win7";
}

// The exit and mode questions and every other box stand over the station in its theme,
// in the middle of the main window; the grab is left as "msgbox-<theme>.png".
void TestBodyLook::messageBoxTakesTheThemeAndSitsCentred()
{
    QFETCH(QString, theme);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    QWidget window;
    window.setGeometry(120, 80, 1024, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QMessageBox> box(mestra::MsgManager::buildMsgBox(
        &window, mestra::MsgManager::Question,
        QStringLiteral("Are you sure to exit? Please make sure all the necessary data is "
                       "saved and synchronized with the robot controller.")));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    mestra::MsgManager::present(box.get());
    QVERIFY(box->isVisible());
    const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("%1, %2 off the middle").arg(offset.x()).arg(offset.y())));

    const QImage grab = box->grab().toImage();
    QVERIFY(grab.save(QStringLiteral("msgbox-%1.png").arg(theme)));
    // The box's ground is the bars' colour of the theme, its text the bars' text colour.
    const QColor ground = ThemeManager::getColor(QStringLiteral("statusbar_bkg"));
    QCOMPARE(grab.pixelColor(2, grab.height() / 2).name(), ground.name());
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->palette().color(QPalette::WindowText).name(),
             ThemeManager::getColor(QStringLiteral("statusbar_text")).name());
    QVERIFY(contrast(luminance(ground), luminance(label->palette().color(QPalette::WindowText)))
            >= 4.5);
}

void TestBodyLook::themeChangeRestylesAndRedraws()
{
    Station station;
    QPushButton *home = station.top("btnHome");
    QPushButton *state = station.bottom("btnState");
    auto *tile = station.body.homeMenu()->findChild<QToolButton *>("tbtnProject");
    const QImage darkHome = iconImage(home->icon());
    const QImage tileBefore = iconImage(tile->icon());
    const QString barBefore = station.topMenu->styleSheet();

    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    QVERIFY(iconImage(home->icon()) != darkHome);
    QCOMPARE(iconImage(home->icon()),
             iconImage(QIcon(QStringLiteral(":/plova/images/light/body/home.png"))));
    QCOMPARE(iconImage(state->icon()),
             iconImage(QIcon(QStringLiteral(":/plova/images/light/body/state_idle.png"))));
    // The home menu stays dark, and so do its tiles.
    QCOMPARE(iconImage(tile->icon()), tileBefore);
    QVERIFY(station.topMenu->styleSheet() != barBefore);
    QVERIFY(station.topMenu->styleSheet().contains(ThemeManager::getColor("topmenu_bkg").name()));

    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("default")));
    QCOMPARE(iconImage(home->icon()), darkHome);
    QCOMPARE(station.topMenu->styleSheet(), barBefore);
}

void TestBodyLook::clearedLogButtonStaysClearedAcrossThemes()
{
    Station station;
    QPushButton *log = station.top("btnLog");
    QVERIFY(!log->icon().isNull());
    QTest::mouseDClick(log, Qt::LeftButton);
    QVERIFY(log->icon().isNull());
    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    QVERIFY(log->icon().isNull());
    QVERIFY(log->text().isEmpty());
}

void TestBodyLook::grabsOfEachTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("default") << "default";
    QTest::newRow("win7") << "win7";
}

void TestBodyLook::grabsOfEachTheme()
{
    QFETCH(QString, theme);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    Station station;
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.state", "program_running");
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.power", "on");
    const QString prefix = QStringLiteral("look-%1-").arg(theme);
    const QImage top = station.topMenu->grab().toImage();
    const QImage bottom = station.statusBar->grab().toImage();
    // The bars show the theme's colours (the top left corner is the home button's padding).
    QCOMPARE(top.pixelColor(1, 1), ThemeManager::getColor("topmenu_bkg"));
    QCOMPARE(bottom.pixelColor(1, 1), ThemeManager::getColor("statusbar_bkg"));
    QVERIFY(top.save(prefix + "topmenu.png"));
    QVERIFY(bottom.save(prefix + "statusbar.png"));

    HomeMenu *homeMenu = station.body.homeMenu();
    QTest::mouseClick(station.top("btnHome"), Qt::LeftButton);
    QVERIFY(homeMenu->isVisible());
    QVERIFY(homeMenu->grab().save(prefix + "homemenu.png"));
    homeMenu->close();

    doral::ModuleManager::rootMobj()->set(nullptr, "plova.project.tool._list.#0.name", "gripper");
    doral::ModuleManager::rootMobj()->set(nullptr, "plova.project.tool._list.#1.name", "welder");
    QTest::mouseClick(station.top("btnTool"), Qt::LeftButton);
    TWMenu *toolMenu = station.body.twMenu();
    QVERIFY(toolMenu->isVisible());
    // Its buttons are laid out once the events of the show have run.
    QCoreApplication::sendPostedEvents();
    QVERIFY(toolMenu->grab().save(prefix + "toolmenu.png"));
    toolMenu->close();
    doral::ModuleManager::rootMobj()->remove(nullptr, "plova.project");
    QVERIFY(station.window.grab().save(prefix + "window.png"));
}

QTEST_MAIN(TestBodyLook)
#include "tst_bodylook.moc"
