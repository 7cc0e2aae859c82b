// The move side panel's look in each theme of the station's list and in Chinese: the three
// pages' titles and labels, every button's picture standing out from its page, the choosers.
// Each run leaves grabs of the panel and of an open chooser in its working folder
// ("sidemove-<theme>-<language>.png", "chooser-<theme>-<language>.png").

#include "sidemovestation.h"

#include "frame/touchbutton.h"
#include "operation/iconmenu.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using mestra::ThemeManager;

namespace {

// How far a picture's darkest pixel lies from the page's white, 0 to 255.
int contrastOnWhite(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(
        QImage::Format_ARGB32);
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128)
                best = qMax(best, 255 - qGray(c.rgb()));
        }
    }
    return best;
}

} // namespace

class TestSideMoveLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void panelReads_data();
    void panelReads();
};

void TestSideMoveLook::initTestCase()
{
    // English unless a row installs the Chinese catalogue itself.
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.robot.jwd.enable"),
                                          false);
}

void TestSideMoveLook::panelReads_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title"); // of the operation page
    for (const char *theme : {"default", "win7"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, en").arg(QLatin1String(theme))))
            << theme << "en" << "Operation Panel";
        QTest::newRow(qPrintable(QStringLiteral("%1, cn").arg(QLatin1String(theme))))
            << theme << "cn" << QStringLiteral("操作面板");
    }
}

void TestSideMoveLook::panelReads()
{
    QFETCH(QString, theme);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QTranslator translator;
    if (language == QLatin1String("cn")) {
        QVERIFY(translator.load(QStringLiteral(":/plova/language/plova_cn.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    SideMoveStation station;
    QCoreApplication::removeTranslator(&translator);
    station.window.resize(420, 760);
    QVERIFY(QTest::qWaitForWindowExposed(&station.window));

    QStringList titles;
    for (const QLabel *label : station.move.wgt()->findChildren<QLabel *>(
             QStringLiteral("lblTitle")))
        titles.append(label->text());
    QCOMPARE(titles.size(), 3);
    QVERIFY(titles.contains(title));

    for (QPushButton *button : station.move.wgt()->findChildren<QPushButton *>()) {
        if (button->icon().isNull())
            continue;
        QVERIFY2(contrastOnWhite(button->icon()) > 120, qPrintable(button->objectName()));
    }
    const QString suffix = theme + QLatin1Char('-') + language + QStringLiteral(".png");
    QVERIFY(station.move.wgt()->grab().save(QStringLiteral("sidemove-") + suffix));

    QPushButton *space = station.find<QPushButton>(QStringLiteral("btnJogSpace"));
    QTest::mouseClick(space, Qt::LeftButton);
    auto *chooser = space->findChild<IconMenu *>();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QVERIFY(chooser->grab().save(QStringLiteral("chooser-") + suffix));
    chooser->close();
}

QTEST_MAIN(TestSideMoveLook)
#include "tst_sidemovelook.moc"
