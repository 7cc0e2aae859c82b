// What a person sees of the robot setting pages in each theme of the station's list and in
// both languages: texts stand out from what they stand on, no label or button is cut off,
// and each run leaves a grab of every page per theme and language in the test's working
// folder ("look-<language>-<theme>-<page>.png") for a person to look at.

#include "robotstation.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using mestra::ThemeManager;

namespace {

double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

double contrast(const QString &text, const QString &background)
{
    const double a = luminance(ThemeManager::getColor(text));
    const double b = luminance(ThemeManager::getColor(background));
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

} // namespace

class TestRobotLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsStandOutInEveryTheme_data();
    void textsStandOutInEveryTheme();
    void pagesShowWholeTextsInBothLanguages_data();
    void pagesShowWholeTextsInBothLanguages();
};

void TestRobotLook::initTestCase()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(ThemeManager::hasThemes());
}

void TestRobotLook::textsStandOutInEveryTheme_data()
{
    QTest::addColumn<QString>("theme");
    for (const QString &theme : ThemeManager::getThemeNames())
        QTest::newRow(qPrintable(theme)) << theme;
}

void TestRobotLook::textsStandOutInEveryTheme()
{
    QFETCH(QString, theme);
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    const QList<QPair<QString, QString>> pairs{
        {"setting_page_text", "setting_page_bkg"},
        {"setting_title_text", "setting_title_bkg"},
        {"setting_group_title", "setting_page_bkg"},
        {"setting_page_text", "setting_btn_bkg"},
        {"operation_btn_text", "operation_btn_bkg"},
        {"operation_btn_text", "operation_btn_hover"},
        {"operation_btn_text", "operation_btn_pressed"},
    };
    for (const auto &pair : pairs)
        QVERIFY2(contrast(pair.first, pair.second) >= 4.5,
                 qPrintable(pair.first + " on " + pair.second));
    // Disabled texts are dimmer, yet readable.
    QVERIFY(contrast("setting_disabled_text", "setting_page_bkg") >= 3.0);
    QVERIFY(contrast("setting_disabled_text", "operation_btn_disabled") >= 2.0);
}

void TestRobotLook::pagesShowWholeTextsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    for (const QString &language : QStringList{"en", "cn"}) {
        for (const QString &theme : ThemeManager::getThemeNames())
            QTest::newRow(qPrintable(language + " " + theme)) << language << theme;
    }
}

void TestRobotLook::pagesShowWholeTextsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    mestra::SettingManager::set(QStringLiteral("language"), language);
    mestra::ManagerHelper::cancelQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(ThemeManager::setCurrentTheme(theme));
    RobotStation station;
    station.window()->resize(1024, 720);
    // An administrator sees every part of the pages (the password change too).
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.level"), 2);
    for (mestra::BaseSettingPage *page : station.pages()) {
        station.show(page);
        QVERIFY(QTest::qWaitForWindowExposed(station.window()));
        QCoreApplication::processEvents();
        QVERIFY(!page->wgt()->styleSheet().isEmpty());
        // The catalogue of the language is the one in use.
        if (language == "cn")
            QVERIFY2(page->title().contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")),
                     qPrintable(page->title()));
        const QList<QWidget *> texts = page->contentWgt()->findChildren<QWidget *>();
        for (QWidget *widget : texts) {
            auto *label = qobject_cast<QLabel *>(widget);
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if ((!label && !button) || !widget->isVisibleTo(page->wgt())
                || (label && label->wordWrap()))
                continue;
            QVERIFY2(widget->width() >= widget->minimumSizeHint().width(),
                     qPrintable(page->name() + ": " + widget->objectName()));
        }
        const QString file =
            QStringLiteral("look-%1-%2-%3.png").arg(language, theme, page->name());
        QVERIFY(station.window()->grab().save(file));
    }
}

QTEST_MAIN(TestRobotLook)
#include "tst_robotlook.moc"
