/*
 * Tests the splash screen messages the host shows while building, and the SplashStyle read from
 * the product's "splash" object. runHost builds a Doral with a given splash screen and then tears
 * it down. watch appends each splash message to the hosttest.journal value, where the journal
 * module library also writes its stages, so the order of messages and stages can be compared. init
 * clears that journal. cleanup deletes the translators installed under doral::translator so that a
 * language chosen in one test doesn't carry over.
 */
#include "doral.h"
#include "language.h"
#include "runfolder.h"
#include "splashstyle.h"

#include <core/translationmanager.h>

#include <QJsonArray>
#include <QSettings>
#include <QSplashScreen>
#include <QTranslator>

namespace {

// An empty journal splits into a list holding one empty string.
QStringList journal()
{
    return doral::m(QStringLiteral("hosttest.journal"))->getString().split(QLatin1Char('\n'));
}

// Puts a newline only between entries, so the first entry has none in front of it.
void note(const QString &entry)
{
    const QString path = QStringLiteral("hosttest.journal");
    const QString before = doral::m(path)->getString();
    doral::ModuleManager::rootMobj()->set(nullptr, path,
                                          before.isEmpty() ? entry : before + '\n' + entry);
}

// A product description that loads one copy of the journal module library, "libjournal".
QJsonObject productWithModule(const RunFolder &run, const QJsonObject &splash = {})
{
    // Copies the test module library as libjournal.so so that the host loads one module, named
    // libjournal#0.
    run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libjournal.so"));
    QJsonObject product{{"module", QJsonArray{QJsonObject{{"path", "libjournal.so"}}}}};
    if (!splash.isEmpty())
        product.insert(QStringLiteral("splash"), splash);
    return product;
}

// The splash's messages, in the journal beside the stages of the modules.
void watch(QSplashScreen *splash)
{
    QObject::connect(splash, &QSplashScreen::messageChanged, splash,
                     [](const QString &message) { note(QStringLiteral("splash:") + message); });
}

// The window gets its own owner before the module is reset, so it is deleted after the module.
// Tearing the module down produces the detach stage in the journal.
void runHost(QSplashScreen *splash)
{
    std::unique_ptr<Doral> doral(new Doral(splash));
    std::unique_ptr<QWidget> window(doral->wgt());
    doral.reset();
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void messagesComeBeforeTheirStages();
    void chineseCatalogueTranslatesTheMessages();
    void spaceLineAddsLineBreaks();
    void missingPictureShowsTheBuiltInOneAfterSetup();
    void noSplashNoMessages();
    void styleDefaults();
    void styleFromProduct();
    void colourFromText_data();
    void colourFromText();
};

void TestSplash::init()
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("hosttest.journal"),
                                          QString());
}

void TestSplash::cleanup()
{
    qDeleteAll(doral::translator()->findChildren<QTranslator *>());
}

// Each of the five messages comes just before the stage it announces. "Program starting..." has no
// stage of its own, and detach gets no message.
void TestSplash::messagesComeBeforeTheirStages()
{
    RunFolder run;
    run.setProduct(productWithModule(run));
    QSplashScreen splash(QPixmap(host::builtInSplashPixmap()));
    splash.show();
    watch(&splash);

    runHost(&splash);

    QCOMPARE(journal(), QStringList({
        "splash:Program starting...",
        "splash:Loading submodules...", "libjournal#0:setup",
        "splash:Initializing interface elements...", "libjournal#0:init",
        "splash:Rendering...", "libjournal#0:render",
        "splash:Preparing content...", "libjournal#0:idle",
        "libjournal#0:detach",
    }));
}

void TestSplash::chineseCatalogueTranslatesTheMessages()
{
    RunFolder run;
    // language=cn under [common] makes chooseLanguage install the Chinese catalogue. With an empty
    // product no module loads, so the journal holds only the five translated messages.
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=cn\n"));
    QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
    QVERIFY(host::chooseLanguage(config));
    run.setProduct(QJsonObject());
    QSplashScreen splash(QPixmap(host::builtInSplashPixmap()));
    splash.show();
    watch(&splash);

    runHost(&splash);

    QCOMPARE(journal(), QStringList({
        "splash:程序正在启动……",
        "splash:正在加载模块……",
        "splash:正在初始化界面元素……",
        "splash:正在渲染显示效果……",
        "splash:正在准备数据内容……",
    }));
}

// space_line 2 appends two line breaks to each of the five messages.
void TestSplash::spaceLineAddsLineBreaks()
{
    RunFolder run;
    run.setProduct(QJsonObject{{"splash", QJsonObject{{"space_line", 2}}}});
    QSplashScreen splash(QPixmap(host::builtInSplashPixmap()));
    splash.show();
    QSignalSpy messages(&splash, &QSplashScreen::messageChanged);

    runHost(&splash);

    QCOMPARE(messages.size(), 5);
    for (const QList<QVariant> &message : qAsConst(messages))
        QVERIFY(message.first().toString().endsWith(QLatin1String("...\n\n")));
}

// The missing picture leaves the splash hidden, so it must end up visible and the size of the
// built-in picture, with the missing file reported once.
void TestSplash::missingPictureShowsTheBuiltInOneAfterSetup()
{
    RunFolder run;
    run.setProduct(productWithModule(run, {{"pixmap", "missing.png"}}));
    QSplashScreen splash{QPixmap(QStringLiteral("missing.png"))};
    watch(&splash);

    runHost(&splash);

    // Hidden until the picture is retried after setup: the first two messages are lost.
    QCOMPARE(journal(), QStringList({
        "libjournal#0:setup",
        "splash:Initializing interface elements...", "libjournal#0:init",
        "splash:Rendering...", "libjournal#0:render",
        "splash:Preparing content...", "libjournal#0:idle",
        "libjournal#0:detach",
    }));
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.pixmap().size(), QPixmap(host::builtInSplashPixmap()).size());
    QCOMPARE(run.errorLines(),
             QStringList(QStringLiteral("cannot find splash screen pixmap: \"missing.png\"")));
}

// With enable false the host gets no splash screen at all, and the module still goes through every
// stage without errors.
void TestSplash::noSplashNoMessages()
{
    RunFolder run;
    run.setProduct(productWithModule(run, {{"enable", false}}));
    runHost(nullptr);
    QCOMPARE(journal(), QStringList({"libjournal#0:setup", "libjournal#0:init",
                                     "libjournal#0:render", "libjournal#0:idle",
                                     "libjournal#0:detach"}));
    QVERIFY(run.errorLines().isEmpty());
}

void TestSplash::styleDefaults()
{
    RunFolder run;
    run.setProduct(QJsonObject());
    const host::SplashStyle style = host::SplashStyle::fromProduct();
    QVERIFY(style.enabled);
    QCOMPARE(style.pixmap, QStringLiteral(":/doral/splash.png"));
    QVERIFY(!QPixmap(style.pixmap).isNull());
    QCOMPARE(style.font.family(), QStringLiteral("Microsoft YaHei UI"));
    QVERIFY(!style.font.italic());
    QCOMPARE(style.spaceLine, 0);
    QCOMPARE(style.alignment, Qt::AlignBottom | Qt::AlignLeft);
    QCOMPARE(style.color, QColor(Qt::white));
}

// A negative space_line adds no line breaks. center true switches the horizontal alignment to
// centre and keeps the bottom alignment.
void TestSplash::styleFromProduct()
{
    RunFolder run;
    run.setProduct(QJsonObject{{"splash", QJsonObject{
        {"enable", false}, {"pixmap", "pic.png"}, {"font_family", "DejaVu Sans"},
        {"font_size", 15}, {"font_weight", 75}, {"font_italic", true}, {"space_line", -3},
        {"center", true}, {"color", "00ff00"}}}});
    const host::SplashStyle style = host::SplashStyle::fromProduct();
    QVERIFY(!style.enabled);
    QCOMPARE(style.pixmap, QStringLiteral("pic.png"));
    QCOMPARE(style.font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(style.font.pointSize(), 15);
    QCOMPARE(style.font.weight(), 75);
    QVERIFY(style.font.italic());
    QCOMPARE(style.decorate(QStringLiteral("Rendering...")), QStringLiteral("Rendering..."));
    QCOMPARE(style.alignment, Qt::AlignBottom | Qt::AlignHCenter);
    QCOMPARE(style.color, QColor(Qt::green));
}

// Text is read as a hexadecimal RGB number, so "80" is 0x80 and lands in blue. Empty text keeps
// white, while text that isn't a hexadecimal number, including one with a leading hash, gives
// black. With eight digits only the low six count, so "00ff0000" is red.
void TestSplash::colourFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("empty keeps white") << "" << QColor(Qt::white);
    QTest::newRow("pure red") << "ff0000" << QColor(255, 0, 0);
    QTest::newRow("upper case blue") << "0000FF" << QColor(0, 0, 255);
    QTest::newRow("short text") << "80" << QColor(0, 0, 0x80);
    QTest::newRow("no hexadecimal number") << "reddish" << QColor(Qt::black);
    QTest::newRow("with a hash") << "#ff0000" << QColor(Qt::black);
    QTest::newRow("alpha digits stay opaque") << "00ff0000" << QColor(255, 0, 0);
}

void TestSplash::colourFromText()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const QColor read = host::SplashStyle::colorFromText(text);
    QCOMPARE(read, colour);
    // Every result must be opaque, whatever digits the text holds.
    QCOMPARE(read.alpha(), 255);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
