// The whole station as a person sees it on a 1024 x 768 and a 1280 x 800 screen, in each
// theme and in English and Chinese: the host window with the main module library, every page
// of every side tree root shown in turn, then the windows and pop-ups the bars open. On each:
// - the window keeps its size and no page needs more width than the page area has;
// - the side tree keeps one width on every page and shows its entries whole;
// - no label, button, header or tab text is cut;
// - every text reads at 4.5 : 1 in the colours it is drawn with;
// - in Chinese, no English word is left in what is shown.
// Grabs are left in the working folder ("station-<theme>-<language>-<width>-<page>.png").

#include "doral.h"
#include "runfolder.h"

#include "../plova/englishwords.h"
#include "../plova/readabletexts.h"
#include "../plova/reviewlook.h"
#include "../plova/wholetexts.h"

#include "frame/plova.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/sidetree.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>
#include <senk/topmenu.h>

#include <QApplication>

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QMainWindow>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <memory>

namespace {

const QStringList Roots{"project", "robot", "log", "help", "option", "demo"};

// The host module with its main window, which the station keeps to the end of the process
// and a test deletes after the host.
struct Host {
    Host() : doral(new Doral(nullptr)), window(doral->wgt()) {}
    ~Host()
    {
        doral.reset();
        delete window;
    }
    std::unique_ptr<Doral> doral;
    QWidget *window;
};

QJsonObject product(const QSize &size)
{
    return QJsonObject{
        {"title", "Doral"},
        {"ui", QJsonObject{{"topmenu", "0,0,1,3"}, {"leftsidebar", "1,0,1,1"},
                           {"centerwidget", "1,1,1,1"}, {"rightsidebar", "1,2,1,1"},
                           {"statusbar", "2,0,1,3"}}},
        {"size", QJsonObject{{"width", size.width()}, {"height", size.height()},
                             {"windowed", true}, {"maximized", false}}},
        {"module", QJsonArray{QJsonObject{{"path", QStringLiteral(PLOVA_LIBRARY)}}}},
    };
}

QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                     : text;
}

// The texts a person reads below root: labels, buttons, every entry of a chooser, group
// titles, headers, tabs, tree entries and chart titles (not typed data).
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << plain(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (!combo->isEditable()) {
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            }
        } else if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            if (header->model() && header->orientation() == Qt::Horizontal) {
                for (int i = 0; i < header->count(); ++i)
                    texts << header->model()->headerData(i, Qt::Horizontal).toString();
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
            if (tree->objectName().startsWith(QLatin1String("sidetree_"))) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    texts << (*it)->text(0);
            }
        } else if (auto *chart = qobject_cast<QtCharts::QChartView *>(widget)) {
            texts << chart->chart()->title();
        }
    }
    return texts;
}

// Lets posted layout and paint requests run.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestStationLook : public QObject
{
    Q_OBJECT

private slots:
    void everyPageFitsAndReads_data();
    void everyPageFitsAndReads();

private:
    void look(QWidget *window, const QString &where, const QString &file, bool chinese,
              bool fitsWidth = true);
    void lookAtWindow(QWidget *window, QWidget *main, const QString &where,
                      const QString &file, bool chinese);
    QStringList allowedWords() const;

    QSize m_size;
    QStringList m_faults;
    QSet<int> m_treeWidths;
    senk::CenterWidget *m_centre = nullptr;
};

void TestStationLook::everyPageFitsAndReads_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fontZoom");
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
        for (const char *theme : {"default", "win7"}) {
            for (const bool chinese : {false, true}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                             .arg(theme, chinese ? "cn" : "en")
                                             .arg(size.width())))
                    << QString::fromLatin1(theme) << chinese << size << 1.0;
            }
        }
    }
    // The largest font zoom the appearance page offers.
    QTest::newRow("default en 1280 font zoom 2") << "default" << false << QSize(1280, 800)
                                                 << 2.0;
}

// fitsWidth: the page needs no more width than the page area has (at the largest font
// zoom, or beside the side panel, it may scroll).
void TestStationLook::look(QWidget *window, const QString &where, const QString &file,
                           bool chinese, bool fitsWidth)
{
    settle();
    if (window->size() != m_size)
        m_faults << QStringLiteral("%1: the window is %2 x %3")
                        .arg(where)
                        .arg(window->width())
                        .arg(window->height());
    if (fitsWidth && m_centre && m_centre->horizontalScrollBar()->isVisible())
        m_faults << QStringLiteral("%1: the page needs %2 px more width")
                        .arg(where)
                        .arg(m_centre->horizontalScrollBar()->maximum());
    if (auto *trees = window->findChild<QStackedWidget *>(QStringLiteral("sidetree"))) {
        if (trees->isVisible()) {
            m_treeWidths.insert(trees->width());
            if (auto *tree = qobject_cast<QTreeWidget *>(trees->currentWidget())) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    const QRect item = tree->visualItemRect(*it);
                    const int need = QFontMetrics((*it)->font(0)).horizontalAdvance(
                        (*it)->text(0));
                    if (item.isValid() && item.left() + need > tree->viewport()->width())
                        m_faults << where + QLatin1String(": side tree entry ")
                                        + (*it)->text(0);
                }
            }
        }
    }
    lookAtWindow(window, nullptr, where, file, chinese);
}

// The texts of a window; a window of its own (main given) lies over the main window's page
// area.
void TestStationLook::lookAtWindow(QWidget *window, QWidget *main, const QString &where,
                                   const QString &file, bool chinese)
{
    settle();
    if (main && m_centre) {
        const QRect area(m_centre->mapToGlobal(QPoint(0, 0)), m_centre->size());
        if (!area.contains(window->frameGeometry()))
            m_faults << QStringLiteral("%1: the window lies off the page area").arg(where);
    }
    m_faults << cutTexts(window, where) << cutHeadersAndTabs(window, where);
    const QImage grab = window->grab().toImage();
    m_faults << readable::unreadableTexts(window, grab, where);
    if (chinese) {
        const QStringList allowed = allowedWords();
        for (const QString &text : shownTexts(window)) {
            const QStringList words = english::wordsIn(text, allowed);
            if (!words.isEmpty())
                m_faults << QStringLiteral("%1: \"%2\" (%3)")
                                .arg(where, text.left(60), words.join(QLatin1Char(' ')));
        }
    }
    grab.save(file);
}

// The robot language's own words (type names, instructions) stay as they are.
QStringList TestStationLook::allowedWords() const
{
    const KNGrammar *grammar = KNHelper::grammar();
    return grammar ? grammar->keywords + grammar->typeKeywords : QStringList();
}

void TestStationLook::everyPageFitsAndReads()
{
    QFETCH(QString, theme);
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    QFETCH(double, fontZoom);
    RunFolder run;
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"));
    run.setProduct(product(size));
    // The library's resources (themes, catalogue) before the look of the row is taken; the
    // library is the one the host loads (linked here for them).
    QVERIFY(!plova::Plova::exitQuestion().isEmpty());
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    ReviewLook reviewLook;
    QVERIFY(reviewLook.isReady());
    m_size = size;
    m_faults.clear();
    m_treeWidths.clear();
    Host host;
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), fontZoom);
    host.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window));
    m_centre = senk::instantiatedCenterWidget(nullptr);
    QVERIFY(m_centre);
    const QString prefix = QStringLiteral("%1/station-%2-%3-%4%5-")
                               .arg(QStringLiteral(LOOK_FOLDER), theme,
                                    chinese ? QStringLiteral("cn") : QStringLiteral("en"))
                               .arg(size.width())
                               .arg(fontZoom > 1 ? QStringLiteral("-zoom") : QString());
    // Entries of each level for the statistics' pie, then the pop-up closed.
    for (const char *level : {"info", "warning", "warning", "error"})
        mestra::ManagerHelper::throwLog(this, QLatin1String(level), QStringLiteral("entry"));
    if (auto *popup = host.window->findChild<QWidget *>(QStringLiteral("LogWindow"))) {
        if (auto *close = popup->findChild<QAbstractButton *>(QStringLiteral("btnClose")))
            close->click();
    }
    doral::ModuleObject *top = doral::ModuleManager::rootMobj();
    for (const QString &root : Roots) {
        top->set(nullptr, mestra::SideTree::rootNodePath(), root);
        QStringList keys = mestra::SideTree::instance()->pageKeys(root);
        if (keys.isEmpty())
            keys << root;
        for (const QString &key : qAsConst(keys)) {
            if (key != root)
                top->set(nullptr, mestra::SideTree::pageNodePath(root), key);
            QWidget *page = mestra::SideTree::instance()->pageWidget(root, key);
            if (page)
                QTRY_COMPARE(m_centre->currentPage(), page);
            look(host.window, key, prefix + key + QLatin1String(".png"), chinese, fontZoom == 1);
        }
    }
    // The impedance demonstration's plots.
    top->set(nullptr, mestra::SideTree::rootNodePath(), QStringLiteral("demo"));
    for (QAbstractButton *button : host.window->findChildren<QAbstractButton *>()) {
        if (button->isVisible()
            && button->text() == QCoreApplication::translate("plova::Demo", "High Impedance"))
            button->click();
    }
    look(host.window, QStringLiteral("demo impedance"), prefix + "demo.impedance.png", chinese,
         fontZoom == 1);

    // The move side panel beside the pages, with the program page.
    auto *panelButton = qobject_cast<QAbstractButton *>(
        senk::instantiatedTopMenu(nullptr)->item("btnPanel"));
    QVERIFY(panelButton);
    panelButton->click();
    look(host.window, QStringLiteral("side panel"), prefix + "sidepanel.png", chinese, false);
    panelButton->click();

    // The monitor window: its button opens it over the pages and closes it again; its own
    // control closes it too.
    auto *topMenu = senk::instantiatedTopMenu(nullptr);
    QVERIFY(topMenu);
    auto *monitorButton = qobject_cast<QAbstractButton *>(topMenu->item("btnQuick1"));
    QVERIFY(monitorButton);
    monitorButton->click();
    QWidget *monitor = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Monitor") && widget->isVisible())
            monitor = widget;
    }
    QVERIFY(monitor);
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    lookAtWindow(monitor, host.window, QStringLiteral("monitor window"),
                 prefix + "window.monitor.png", chinese);
    monitorButton->click();
    QTRY_VERIFY(!monitor->isVisible());
    monitorButton->click();
    QTRY_VERIFY(monitor->isVisible());
    auto *closeMonitor = monitor->findChild<QAbstractButton *>(QStringLiteral("btnCloseWindow"));
    QVERIFY(closeMonitor && closeMonitor->isVisible());
    closeMonitor->click();
    QTRY_VERIFY(!monitor->isVisible());

    // The output window of the program page, the same way.
    top->set(nullptr, mestra::SideTree::rootNodePath(), QStringLiteral("project"));
    top->set(nullptr, mestra::SideTree::pageNodePath(QStringLiteral("project")),
             QStringLiteral("project.coder"));
    QWidget *coder = mestra::SideTree::instance()->pageWidget(QStringLiteral("project"),
                                                              QStringLiteral("project.coder"));
    QVERIFY(coder);
    QTRY_VERIFY(coder->isVisible());
    auto *print = coder->findChild<QAbstractButton *>(QStringLiteral("btnPrint"));
    QVERIFY(print);
    print->click();
    auto *output = coder->findChild<QWidget *>(QStringLiteral("OutputWidget"));
    QVERIFY(output);
    QTRY_VERIFY(output->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(output));
    lookAtWindow(output, host.window, QStringLiteral("output window"),
                 prefix + "window.output.png", chinese);
    print->click();
    QTRY_VERIFY(!output->isVisible());

    // The log pop-up covers no control of the shown page.
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                    QStringLiteral("A log entry over the program page"));
    auto *popup = host.window->findChild<QWidget *>(QStringLiteral("LogWindow"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    settle();
    const QRect covered(popup->mapTo(host.window, QPoint(0, 0)), popup->size());
    for (QWidget *widget : host.window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget)
                             || qobject_cast<QComboBox *>(widget)
                             || qobject_cast<QLineEdit *>(widget);
        if (control && widget->isVisible() && !popup->isAncestorOf(widget)
            && QRect(widget->mapTo(host.window, QPoint(0, 0)), widget->size())
                   .intersects(covered))
            m_faults << QStringLiteral("log pop-up covers %1").arg(widget->objectName());
    }
    host.window->grab().save(prefix + "log.popup.png");

    QStringList widths;
    for (int width : qAsConst(m_treeWidths))
        widths << QString::number(width);
    QVERIFY2(m_treeWidths.size() == 1,
             qPrintable(QStringLiteral("side tree widths: ") + widths.join(QLatin1Char(' '))));
    m_faults.removeDuplicates();
    if (!m_faults.isEmpty())
        qWarning().noquote() << m_faults.join(QLatin1Char('\n'));
    QVERIFY2(m_faults.isEmpty(), qPrintable(QString::number(m_faults.size()) + " faults"));
}

QTEST_MAIN(TestStationLook)
#include "tst_stationlook.moc"
