/*
 * Checks ThemeManager against the fixture theme list under the themefix alias. The tests cover
 * loading the list, sizes and fonts scaled by the size_zoom and font_zoom values of the mttheme
 * node, colours and icon sizes, and filling $font$, $color$, $border$ and $image$ variables into
 * style sheets. They also cover theme switches, which rerender the modules and are remembered in a
 * cache file, and icon lookup with its fallbacks. init runs before every test function: it deletes
 * the cache, reloads the list and resets the current theme and both zooms through the node, so
 * each test starts from default at zoom 1. The last, data-driven test loads the build's module
 * libraries and checks every variable in every shipped description against every theme of the
 * matching list.
 */
#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <senk/bmodule.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QtTest>

using namespace mestra;

namespace {
const QString kList = QStringLiteral(":/themefix/render/mttheme/mttheme.json");
// Relative to the working directory; loadThemes reads remembered choices from here and theme or
// zoom changes write them back.
const QString kCache = QStringLiteral("./cache/mestra/mttheme.json");

// Counts render() calls; the tests expect one when the module reaches Idle and one more for each
// theme or zoom change.
class RenderCounter : public senk::BModule
{
public:
    void render() override { ++renders; }
    int renders = 0;
};

// Writes the zoom through the node with a short-lived sender object.
void setZoom(const QString &key, double zoom)
{
    QObject page;
    doral::m(QStringLiteral("mttheme"))->set(&page, key, zoom);
}

// Gives an empty object when the file cannot be opened, or when its content is not a JSON object.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// Every library that carries style descriptions puts them under ":/<alias>/render/".
QStringList aliasesWithRenders()
{
    QStringList aliases;
    // The top-level directories of ":/" are the resource aliases.
    for (const QString &top : QDir(QStringLiteral(":/")).entryList(QDir::Dirs)) {
        if (QFileInfo(QStringLiteral(":/%1/render").arg(top)).isDir())
            aliases.append(top);
    }
    return aliases;
}

// The module libraries of the build, so that their descriptions and themes are checked
// too as they are added.
void loadModuleLibraries()
{
    // DORAL_RUN_DIR is supplied by the build.
    const QDir run(QStringLiteral(DORAL_RUN_DIR));
    for (const QString &file : run.entryList({QStringLiteral("lib*.so")}, QDir::Files)) {
        QLibrary library(run.filePath(file));
        // Only libraries that export newModule stay loaded, so the descriptions they carry can be
        // found under ":/" by aliasesWithRenders.
        if (library.load() && !library.resolve("newModule"))
            library.unload();
    }
}
} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listGivesNamesLabelsAndCurrent();
    void sizesScaleWithTheSizeZoom_data();
    void sizesScaleWithTheSizeZoom();
    void fontsFollowTheThemeAndTheFontZoom();
    void coloursAndIconSizes();
    void styleSheetFillsVariablesAndScalesPixels();
    void buildStyleFromStrFillsAllFourKindsOnly();
    void choiceRerendersTheTreeAndIsRemembered();
    void rememberedChoicesComeBackWithTheList();
    void listThatIsNoThemeListChangesNothing();
    void missingIconIsDrawnNeverBlank();
    void themeOwnIconStandsInForTheSharedOne();
    void builtInIconIsReadOnceAndSharedUntilChanged();
    void everyStyleVariableIsDefinedInEveryTheme_data();
    void everyStyleVariableIsDefinedInEveryTheme();
};

void TestThemeManager::init()
{
    // Removes remembered choices left by an earlier test before the list is loaded again.
    QFile::remove(kCache);
    QVERIFY(ThemeManager::loadThemes(kList));
    QObject reset;
    doral::ModuleObject *node = doral::m(QStringLiteral("mttheme"));
    node->set(&reset, QStringLiteral("current"), QStringLiteral("default"));
    node->set(&reset, QStringLiteral("size_zoom"), 1.0);
    node->set(&reset, QStringLiteral("font_zoom"), 1.0);
    // Render paths and image URLs are resolved under this alias, as in
    // ":/themefix/render/robot/setting_page.json".
    QrcAliases::add(QStringLiteral("themefix"));
}

void TestThemeManager::listGivesNamesLabelsAndCurrent()
{
    QVERIFY(ThemeManager::hasThemes());
    // Names come in list order.
    QCOMPARE(ThemeManager::getThemeNames(), QStringList({"default", "win7"}));
    QCOMPARE(ThemeManager::getThemeLabel(QStringLiteral("win7")), QStringLiteral("Windows 7"));
    QCOMPARE(ThemeManager::curThemeName(), QStringLiteral("default"));
    QCOMPARE(ThemeManager::sizeZoom(), 1.0);
}

void TestThemeManager::sizesScaleWithTheSizeZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("size");
    QTest::newRow("zoom 1") << 1.0 << 200.0 << 200;
    // 240 units at zoom 1.5 give 360.
    QTest::newRow("zoom 1.5") << 1.5 << 240.0 << 360;
    // 3 units at zoom 0.5 give 1.5, which rounds to 2.
    QTest::newRow("zoom 0.5, rounded") << 0.5 << 3.0 << 2;
    QTest::newRow("zoom 3") << 3.0 << 2.0 << 6;
    // A zoom of 0 is treated as 1.
    QTest::newRow("nonsense zoom counts as 1") << 0.0 << 100.0 << 100;
}

void TestThemeManager::sizesScaleWithTheSizeZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, units);
    QFETCH(int, size);
    setZoom(QStringLiteral("size_zoom"), zoom);
    QCOMPARE(ThemeManager::getSize(units), size);
}

void TestThemeManager::fontsFollowTheThemeAndTheFontZoom()
{
    QFont h3 = ThemeManager::getFont(QStringLiteral("h3"));
    QCOMPARE(h3.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(h3.pixelSize(), 18);
    QCOMPARE(h3.weight(), int(QFont::DemiBold));
    QVERIFY(ThemeManager::getFont(QStringLiteral("code")).italic());
    setZoom(QStringLiteral("font_zoom"), 1.5);
    // 18 pixels at font zoom 1.5 give 27.
    QCOMPARE(ThemeManager::getFont(QStringLiteral("h3")).pixelSize(), 27);
    // A name the theme lacks gives its default font.
    QCOMPARE(ThemeManager::getFont(QStringLiteral("nothing")).pixelSize(), 21);
    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    const QFont win7 = ThemeManager::getFont(QStringLiteral("default"));
    QCOMPARE(win7.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(win7.weight(), int(QFont::Bold));
    QCOMPARE(win7.pixelSize(), 18);
}

void TestThemeManager::coloursAndIconSizes()
{
    QCOMPARE(ThemeManager::getColor(QStringLiteral("center_bkg")), QColor(0xf5, 0xf5, 0xf5));
    // The fourth argument is the alpha channel, so btn_hover is half transparent.
    QCOMPARE(ThemeManager::getColor(QStringLiteral("btn_hover")), QColor(255, 255, 255, 128));
    // An unknown name gives an invalid colour, not black.
    QVERIFY(!ThemeManager::getColor(QStringLiteral("nothing")).isValid());
    QCOMPARE(ThemeManager::getIconSize(QStringLiteral("brochure")), QSize(1230, 1980));
    QCOMPARE(ThemeManager::getIconSize(QStringLiteral("close")), QSize(24, 24));
    QVERIFY(!ThemeManager::getIconSize(QStringLiteral("nothing")).isValid());
    ThemeManager::setCurrentTheme(QStringLiteral("win7"));
    // win7 sets its own size for brochure.
    QCOMPARE(ThemeManager::getIconSize(QStringLiteral("brochure")), QSize(1000, 1600));
}

void TestThemeManager::styleSheetFillsVariablesAndScalesPixels()
{
    const QString path = getRenderPath(QStringLiteral("robot"), QStringLiteral("setting_page"));
    QCOMPARE(path, QStringLiteral(":/themefix/render/robot/setting_page.json"));
    QString sheet = ThemeManager::genStyleSheet(path);
    // $font$ becomes a CSS font value: the numeric weight, the pixel size and the quoted family.
    QVERIFY2(sheet.contains(QStringLiteral("QWidget{font:400 14px \"DejaVu Sans\";}")),
             qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("QLabel#lblTitle{font:600 18px \"DejaVu Sans\";"
                                          "min-height:36px;}")));
    QVERIFY(sheet.contains(QStringLiteral("QGroupBox{border-left:2px solid #c2252b;"
                                          "padding:0 12px;}")));
    QVERIFY(sheet.contains(QStringLiteral("QWidget#wgtContent{background-color:#f5f5f5;}")));
    QVERIFY(sheet.contains(QStringLiteral("image:url(:/themefix/images/widget/handle.png)")));
    // No $ may be left, so every variable in the description was filled.
    QVERIFY(!sheet.contains(QLatin1Char('$')));
    // The size zoom scales lengths, the font zoom only fonts.
    setZoom(QStringLiteral("size_zoom"), 2.0);
    sheet = ThemeManager::genStyleSheet(path);
    // At size zoom 2, the 36px minimum height doubles to 72px and the 2px border and 12px padding
    // double too, while fonts stay at 14px.
    QVERIFY2(sheet.contains(QStringLiteral("min-height:72px")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("border-left:4px solid #c2252b;padding:0 24px;")));
    QVERIFY(sheet.contains(QStringLiteral("font:400 14px")));
}

void TestThemeManager::buildStyleFromStrFillsAllFourKindsOnly()
{
    setZoom(QStringLiteral("size_zoom"), 2.0);
    QCOMPARE(ThemeManager::buildStyleFromStr(QStringLiteral("font:$font$default;color:white;")),
             QStringLiteral("font:400 14px \"DejaVu Sans\";color:white;"));
    QCOMPARE(ThemeManager::buildStyleFromStr(
                 QStringLiteral("QWidget#Monitor{background-color:$color$center_bkg;}")),
             QStringLiteral("QWidget#Monitor{background-color:#f5f5f5;}"));
    // The grb border scales to 4px at zoom 2, but the literal width:12px is left as written.
    QCOMPARE(ThemeManager::buildStyleFromStr(QStringLiteral("border:$border$grb;width:12px")),
             QStringLiteral("border:4px solid #c2252b;width:12px"));
    // An $image$ variable becomes a url() to the PNG under the alias's images directory.
    QCOMPARE(ThemeManager::buildStyleFromStr(QStringLiteral("$image$widget/handle")),
             QStringLiteral("url(:/themefix/images/widget/handle.png)"));
    // A variable appears once, in the order it is first found.
    QCOMPARE(ThemeManager::variablesIn(QStringLiteral("a $font$h3 b $color$x $font$h3")),
             QStringList({"$font$h3", "$color$x"}));
}

void TestThemeManager::choiceRerendersTheTreeAndIsRemembered()
{
    RenderCounter module;
    module.runToState(senk::BModule::Idle);
    // Reaching Idle renders the module once.
    QCOMPARE(module.renders, 1);
    QSignalSpy changed(ThemeManager::instance(), &ThemeManager::themeChanged);
    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    QCOMPARE(module.renders, 2);
    QCOMPARE(changed.count(), 1);
    // The switch rerenders the module, emits themeChanged once and writes the new name to the
    // cache.
    QCOMPARE(readJson(kCache).value(QStringLiteral("current")).toString(), QStringLiteral("win7"));
    // An unknown theme name returns false, renders nothing and keeps the current theme.
    QVERIFY(!ThemeManager::setCurrentTheme(QStringLiteral("nothing")));
    QCOMPARE(module.renders, 2);
    QCOMPARE(ThemeManager::curThemeName(), QStringLiteral("win7"));
    // The appearance page writes the zoom nodes.
    setZoom(QStringLiteral("size_zoom"), 1.3);
    // Changing a zoom node also rerenders, and the new value is stored in the cache.
    QCOMPARE(module.renders, 3);
    QCOMPARE(readJson(kCache).value(QStringLiteral("size_zoom")).toDouble(), 1.3);
}

void TestThemeManager::rememberedChoicesComeBackWithTheList()
{
    QDir().mkpath(QStringLiteral("./cache/mestra"));
    QFile cache(kCache);
    QVERIFY(cache.open(QIODevice::WriteOnly));
    // The remembered theme and both zooms are applied by the next loadThemes.
    cache.write(R"({"current": "win7", "size_zoom": 1.5, "font_zoom": 0.8})");
    cache.close();
    QVERIFY(ThemeManager::loadThemes(kList));
    QCOMPARE(ThemeManager::curThemeName(), QStringLiteral("win7"));
    QCOMPARE(ThemeManager::sizeZoom(), 1.5);
    QCOMPARE(ThemeManager::fontZoom(), 0.8);
    // A remembered theme the list no longer has is not taken.
    QVERIFY(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // gone is not a theme in the list, so loading falls back to default.
    cache.write(R"({"current": "gone"})");
    cache.close();
    QVERIFY(ThemeManager::loadThemes(kList));
    QCOMPARE(ThemeManager::curThemeName(), QStringLiteral("default"));
}

void TestThemeManager::listThatIsNoThemeListChangesNothing()
{
    // A render description that is not a theme list and a missing file both fail and keep the
    // loaded list.
    QVERIFY(!ThemeManager::loadThemes(QStringLiteral(":/themefix/render/body/topmenu.json")));
    QVERIFY(!ThemeManager::loadThemes(QStringLiteral("missing.json")));
    QCOMPARE(ThemeManager::getThemeNames(), QStringList({"default", "win7"}));
}

void TestThemeManager::missingIconIsDrawnNeverBlank()
{
    const QIcon home = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"));
    QCOMPARE(home.availableSizes().value(0), QSize(24, 16));
    const QIcon missing = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("gone"));
    // The gone icon has no picture, yet getIcon and getIconPixmap still return a drawn, non-null
    // image.
    QVERIFY(!missing.isNull());
    QVERIFY(!missing.pixmap(32, 32).isNull());
    QVERIFY(!ThemeManager::getIconPixmap(QStringLiteral("body"), QStringLiteral("gone")).isNull());
    QCOMPARE(ThemeManager::getIconPixmap(QStringLiteral("body"), QStringLiteral("home")).size(),
             QSize(24, 16));
}

void TestThemeManager::themeOwnIconStandsInForTheSharedOne()
{
    // "default" names a picture that is not there: the shared one shows.
    QCOMPARE(ThemeManager::iconPath(QStringLiteral("body"), QStringLiteral("home")),
             QStringLiteral(":/themefix/images/body/home.png"));
    QCOMPARE(ThemeManager::getIconPixmap(QStringLiteral("body"), QStringLiteral("home")).size(),
             QSize(24, 16));
    // win7 has its own picture under images/light, and it takes the place of the shared one.
    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    QCOMPARE(ThemeManager::iconPath(QStringLiteral("body"), QStringLiteral("home")),
             QStringLiteral(":/themefix/images/light/body/home.png"));
    QCOMPARE(ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"))
                 .availableSizes()
                 .value(0),
             QSize(16, 16));
    QCOMPARE(ThemeManager::getIconPixmap(QStringLiteral("body"), QStringLiteral("home")).size(),
             QSize(16, 16));
    // iconPath gives an empty string for a missing picture, even though getIcon still draws one.
    QVERIFY(ThemeManager::iconPath(QStringLiteral("body"), QStringLiteral("gone")).isEmpty());
}

void TestThemeManager::builtInIconIsReadOnceAndSharedUntilChanged()
{
    QIcon first = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"));
    const QIcon second = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"));
    // The same cacheKey means both calls share one icon that was read only once.
    QCOMPARE(second.cacheKey(), first.cacheKey());
    // A page that adds to its copy changes neither the others nor the next one handed out.
    QPixmap red(64, 64);
    red.fill(Qt::red);
    // QIcon is implicitly shared, so adding a pixmap detaches first, and only this copy changes.
    first.addPixmap(red);
    QVERIFY(first.cacheKey() != second.cacheKey());
    const QIcon third = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"));
    QCOMPARE(third.cacheKey(), second.cacheKey());
    // The shared icon still has just its one size.
    QCOMPARE(third.availableSizes(), QList<QSize>{QSize(24, 16)});
    // Another theme's picture is another icon.
    QVERIFY(ThemeManager::setCurrentTheme(QStringLiteral("win7")));
    const QIcon light = ThemeManager::getIcon(QStringLiteral("body"), QStringLiteral("home"));
    // After the theme switch, the icon comes from another file and so has another key.
    QVERIFY(light.cacheKey() != second.cacheKey());
    QCOMPARE(light.availableSizes(), QList<QSize>{QSize(16, 16)});
}

void TestThemeManager::everyStyleVariableIsDefinedInEveryTheme_data()
{
    // Libraries are loaded before the aliases are listed, so their resources are included.
    loadModuleLibraries();
    QTest::addColumn<QString>("description");
    QTest::addColumn<QJsonObject>("theme");
    const QStringList aliases = aliasesWithRenders();
    // The station's own list and descriptions are among those checked.
    QVERIFY2(aliases.contains(QStringLiteral("plova")), qPrintable(aliases.join(' ')));
    int rows = 0;
    // The fixture's themes answer for the fixture's descriptions; the libraries' themes for
    // every description the libraries ship.
    const QString fixture = QStringLiteral("themefix");
    // One row for each theme of each list, paired with each description that list answers for.
    for (const QString &listAlias : aliases) {
        const QString list = QStringLiteral(":/%1/render/mttheme/mttheme.json").arg(listAlias);
        const QJsonObject themes = readJson(list).value(QStringLiteral("themes")).toObject();
        for (auto theme = themes.begin(); theme != themes.end(); ++theme) {
            for (const QString &alias : aliases) {
                // Skips pairs where exactly one side is the fixture: the themefix list with
                // plova's descriptions is skipped, as is the plova list with themefix's, while
                // plova's list with any other library's descriptions is kept.
                if ((listAlias == fixture) != (alias == fixture))
                    continue;
                QDirIterator it(QStringLiteral(":/%1/render").arg(alias),
                                {QStringLiteral("*.json")}, QDir::Files,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString description = it.next();
                    // Theme lists are not style descriptions.
                    if (description.endsWith(QLatin1String("/mttheme/mttheme.json")))
                        continue;
                    // The row name joins list, theme and file, so every row name is unique.
                    const QString row = listAlias + QLatin1Char(' ') + theme.key()
                                        + QLatin1Char(' ') + description;
                    QTest::newRow(qPrintable(row)) << description << theme.value().toObject();
                    ++rows;
                }
            }
        }
    }
    // With no rows at all, nothing would be checked, so an empty resource tree fails here.
    QVERIFY(rows > 0);
}

void TestThemeManager::everyStyleVariableIsDefinedInEveryTheme()
{
    QFETCH(QString, description);
    QFETCH(QJsonObject, theme);
    QFile file(description);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &variable : ThemeManager::variablesIn(text)) {
        // Section 0 is the empty text before the first $, so $color$center_bkg gives kind color
        // and key center_bkg.
        const QString kind = variable.section(QLatin1Char('$'), 1, 1);
        const QString key = variable.section(QLatin1Char('$'), 2);
        // Each theme holds one object per kind, keyed by variable name.
        QVERIFY2(theme.value(kind).toObject().contains(key), qPrintable(variable));
    }
}

QTEST_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
