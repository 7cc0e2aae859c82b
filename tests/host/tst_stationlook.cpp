// The whole station as a person sees it on a 1024 x 768 and a 1280 x 800 screen, in each
// theme and in English and Chinese: the host window with the main module library, every page
// of every side tree root shown in turn with the steps its operation bar opens (add, edit,
// import, export), the statement builder over a loaded module, then the windows and pop-ups
// the bars open, and every message box asked meanwhile. On each:
// - the window keeps its size and no page needs more width than the page area has (some rows
//   walk every page beside the move side panel, which leaves the pages less width);
// - the side tree keeps one width on every page and shows its entries whole;
// - no label, button, header, tab or log entry text is cut;
// - every text reads at 4.5 : 1 in the colours it is drawn with;
// - in Chinese, no English word is left in what is shown;
// - the monitor and output windows and the log pop-up cover no control of the window, and
//   the button that opens a window closes it.
// Grabs are left in the working folder ("station-<theme>-<language>-<width>-<page>.png").
// The station is built once per language and font zoom (the pages are made in them) and
// shared by the rows of that language and zoom, which set the theme, the window size and
// the side panel.

#include "runfolder.h"
#include "stationhost.h"

#include "../plova/chartlabels.h"
#include "../plova/englishwords.h"
#include "../plova/readabletexts.h"
#include "../plova/reviewlook.h"
#include "../plova/settledlayout.h"
#include "../plova/wholetexts.h"

#include "frame/plova.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/msgmanager.h>
#include <mestra/sidetree.h>
#include <mestra/thememanager.h>
#include <senk/centerwidget.h>
#include <senk/sidebar.h>
#include <senk/topmenu.h>

#include <QApplication>

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QStringList Roots{"project", "robot", "log", "help", "option", "demo"};

// What the rows of one language share: the run folder with a project of one task, whose
// module holds a linear move, the row's look (language and theme) and the host.
struct Station {
    RunFolder run;
    std::unique_ptr<ReviewLook> reviewLook;
    std::unique_ptr<Host> host;
    bool chinese = false;
    double fontZoom = 1;
    double shownZoom = 1;
};

const QString ProjectName = QStringLiteral("cell1");
const int FastPng = 80; // PNG quality: little compression, quickly written
const int MoveLine = 2; // the module's line that the builder opens on
const QByteArray Module = "GLOBAL PROC main()\r\n"
                          "    SetDO do1,true\r\n"
                          "    MoveL p10,v100,fine,tool0,wobj0\r\n"
                          "ENDPROC\r\n";

// A file name piece of a place ("project.var add" gives "project.var.add").
QString fileName(const QString &where)
{
    return QString(where).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]+")),
                                  QStringLiteral("."));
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

// Shows a page of a side tree root as a person picks it: the page once shown, else null.
QWidget *showPage(const QString &root, const QString &key)
{
    doral::ModuleObject *top = doral::ModuleManager::rootMobj();
    top->set(nullptr, mestra::SideTree::rootNodePath(), root);
    top->set(nullptr, mestra::SideTree::pageNodePath(root), key);
    QWidget *page = mestra::SideTree::instance()->pageWidget(root, key);
    return page && QTest::qWaitFor([page] { return page->isVisible(); }) ? page : nullptr;
}

// The font a side tree entry is drawn with: its own (a section's bold) over the tree's.
QFont entryFont(const QTreeWidget *tree, const QTreeWidgetItem *item)
{
    return item->font(0).resolve(tree->font());
}

// Texts and groups of the page area that stand against its left or right edge, with no
// margin between them and the side tree or the window's edge: a text whose first letter
// touches the tree, a note that runs to the screen's edge. Measured on the space a label
// draws its text in (a title's padding is inside).
QStringList againstTheEdges(const QWidget *window, const QWidget *area, const QString &where)
{
    QStringList faults;
    const QRect edges(area->mapTo(window, QPoint(0, 0)), area->size());
    const int least = 2;
    for (QWidget *widget : area->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isVisibleTo(window))
            continue;
        auto *label = qobject_cast<QLabel *>(widget);
        auto *group = qobject_cast<QGroupBox *>(widget);
        if ((!label || label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            && !group)
            continue;
        const QRect drawn(widget->mapTo(window, widget->contentsRect().topLeft()),
                          widget->contentsRect().size());
        const bool leftAligned = !label || (label->alignment() & Qt::AlignLeft)
                                 || !(label->alignment() & Qt::AlignHorizontal_Mask);
        const bool runsToItsEnd = !label || label->wordWrap();
        const QString name = label ? label->text().left(30) : group->title();
        if (leftAligned && drawn.left() < edges.left() + least)
            faults << QStringLiteral("%1: \"%2\" stands against the left edge").arg(where, name);
        if (runsToItsEnd && drawn.right() > edges.right() - least)
            faults << QStringLiteral("%1: \"%2\" stands against the right edge").arg(where, name);
    }
    return faults;
}

} // namespace

class TestStationLook : public QObject
{
    Q_OBJECT

private slots:
    void everyPageFitsAndReads_data();
    void everyPageFitsAndReads();
    void cleanupTestCase();

private:
    // The station of the row's language and font zoom, built when either changes (both
    // are taken when the pages are made).
    bool prepareStation(bool chinese, double fontZoom, double shownZoom);
    void look(QWidget *window, const QString &where, const QString &file, bool chinese,
              bool fitsWidth = true);
    void lookAtWindow(QWidget *window, QWidget *main, const QString &where,
                      const QString &file, bool chinese);
    void walkSteps(QWidget *window, QWidget *page, const QString &key, bool chinese,
                   bool fitsWidth);
    void lookAtBuilder(QWidget *window, bool chinese);
    // The controls of the window that the shown log pop-up covers.
    static QStringList popupCovers(QWidget *window, const QString &where);
    // The controls of the window (not of above) that lie under over, in the window's
    // coordinates: "<what> covers <name>".
    static QStringList controlsUnder(QWidget *window, const QRect &over, const QWidget *above,
                                     const QString &what);
    QMessageBox::StandardButton lookAtBox(const QString &kind, const QString &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton);
    QStringList allowedWords() const;
    // Waits for the window's layout to settle; a fault of where when it never does.
    void settle(QWidget *window, const QString &where);

    std::unique_ptr<Station> m_station;
    QSize m_size;
    QString m_prefix;
    QStringList m_faults;
    QSet<int> m_treeWidths;
    senk::CenterWidget *m_centre = nullptr;
    int m_steps = 0;
    int m_boxes = 0;
    // Log entries the station threw (the walk's own are counted too).
    int m_told = 0;
    // A question is answered Ok, unless the walk only wants to see it (a removal).
    bool m_keepOnQuestion = false;
};

void TestStationLook::everyPageFitsAndReads_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fontZoom");
    // The zoom the window first shows at; the row's zoom and theme then change on the running
    // station as a person changes them on the appearance page (0: the row's zoom).
    QTest::addColumn<double>("shownZoom");
    // Every page walked beside the move side panel, which leaves the pages less width.
    QTest::addColumn<bool>("panel");
    // The rows of one language and zoom follow each other: they share its station.
    for (const bool chinese : {false, true}) {
        const char *lang = chinese ? "cn" : "en";
        for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
            for (const char *theme : {"default", "win7"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                             .arg(theme, lang)
                                             .arg(size.width())))
                    << QString::fromLatin1(theme) << chinese << size << 1.0 << 0.0 << false;
            }
        }
        QTest::newRow(qPrintable(QStringLiteral("default %1 1024 side panel").arg(lang)))
            << "default" << chinese << QSize(1024, 768) << 1.0 << 0.0 << true;
        if (chinese)
            QTest::newRow("default cn 1280 side panel")
                << "default" << true << QSize(1280, 800) << 1.0 << 0.0 << true;
        // The largest font zoom the appearance page offers.
        if (!chinese) {
            QTest::newRow("default en 1280 font zoom 2")
                << "default" << false << QSize(1280, 800) << 2.0 << 0.0 << false;
            QTest::newRow("default en 1280 font zoom 2 side panel")
                << "default" << false << QSize(1280, 800) << 2.0 << 0.0 << true;
        }
        // The zoom and the theme changed on a running station, both ways.
        QTest::newRow(qPrintable(QStringLiteral("default %1 1280 font zoom 2 while shown")
                                     .arg(lang)))
            << "default" << chinese << QSize(1280, 800) << 2.0 << 1.0 << false;
        if (chinese)
            QTest::newRow("default cn 1280 font zoom 2 while shown side panel")
                << "default" << true << QSize(1280, 800) << 2.0 << 1.0 << true;
        if (!chinese)
            QTest::newRow("win7 en 1280 font zoom 1 after 2")
                << "win7" << false << QSize(1280, 800) << 1.0 << 2.0 << false;
    }
}

void TestStationLook::cleanupTestCase()
{
    mestra::ManagerHelper::setAutoAnswer(nullptr);
    mestra::ManagerHelper::setLogRecorder(nullptr);
    m_station.reset();
}

bool TestStationLook::prepareStation(bool chinese, double fontZoom, double shownZoom)
{
    if (m_station && m_station->chinese == chinese && m_station->fontZoom == fontZoom
        && m_station->shownZoom == shownZoom)
        return true;
    m_station.reset();
    m_station.reset(new Station);
    m_station->chinese = chinese;
    m_station->fontZoom = fontZoom;
    m_station->shownZoom = shownZoom;
    RunFolder &run = m_station->run;
    if (!run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n")
        || !run.writeFile(QStringLiteral("workspace/LOCALHOST/%1/task0/main.mod")
                              .arg(ProjectName),
                          Module))
        return false;
    run.setProduct(stationProduct(m_size));
    // The library's resources (themes, catalogue) before the look of the row is taken; the
    // library is the one the host loads (linked here for them).
    if (plova::Plova::exitQuestion().isEmpty())
        return false;
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    m_station->reviewLook.reset(new ReviewLook);
    if (!m_station->reviewLook->isReady())
        return false;
    mestra::ManagerHelper::setLogRecorder([this](const QJsonObject &) { ++m_told; });
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &kind, const QString &text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton) {
            return lookAtBox(kind, text, buttons, defaultButton);
        });
    // The pages are made at zoom 1; the row's theme and zoom come before the window shows,
    // or after it has shown (in the other theme) at its first zoom.
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), 1.0);
    m_station->host.reset(new Host);
    QFETCH(QString, theme);
    if (shownZoom > 0) {
        const QString other = mestra::ThemeManager::getThemeNames().value(
            theme == mestra::ThemeManager::getThemeNames().value(0) ? 1 : 0);
        if (!mestra::ThemeManager::setCurrentTheme(other))
            return false;
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"),
                                              shownZoom);
        m_station->host->window->show();
        if (!QTest::qWaitForWindowExposed(m_station->host->window))
            return false;
    }
    if (!mestra::ThemeManager::setCurrentTheme(theme))
        return false;
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), fontZoom);
    m_station->host->window->show();
    return QTest::qWaitForWindowExposed(m_station->host->window);
}

void TestStationLook::settle(QWidget *window, const QString &where)
{
    if (!settledLayout(window))
        m_faults << where + QLatin1String(": the layout never settles");
}

// A message box as the message layer shows it, looked at over the window, then answered:
// Ok where offered (Cancel when the walk only looks at a question), else the default.
QMessageBox::StandardButton TestStationLook::lookAtBox(const QString &kind, const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    QWidget *window = m_station && m_station->host ? m_station->host->window : nullptr;
    if (window && window->isVisible()) {
        std::unique_ptr<QMessageBox> box(mestra::MsgManager::buildMsgBox(
            window, mestra::MsgManager::typeOfKind(kind), text));
        box->setStandardButtons(buttons);
        if (defaultButton != QMessageBox::NoButton)
            box->setDefaultButton(defaultButton);
        mestra::MsgManager::present(box.get());
        if (QTest::qWaitForWindowExposed(box.get())) {
            const QString where = QStringLiteral("message %1").arg(++m_boxes);
            const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
            if (!area.contains(box->frameGeometry()))
                m_faults << QStringLiteral("%1: the box lies off the window").arg(where);
            lookAtWindow(box.get(), nullptr, where + QLatin1String(" \"") + text.left(40)
                                                 + QLatin1Char('"'),
                         m_prefix + fileName(where) + QLatin1String(".png"),
                         m_station->chinese);
        }
    }
    if (m_keepOnQuestion && buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    return defaultButton;
}

// Selects the first record of the page's list (a table, or a tree of tasks) unless one is
// selected; false when the list is empty.
static bool selectFirstRecord(QWidget *page)
{
    if (auto *tree = page->findChild<QTreeWidget *>()) {
        if (tree->isVisible() && tree->topLevelItemCount() > 0) {
            if (!tree->currentItem())
                tree->setCurrentItem(tree->topLevelItem(0));
            return true;
        }
    }
    auto *table = page->findChild<QTableWidget *>();
    if (!table || table->rowCount() == 0)
        return false;
    if (table->currentRow() < 0)
        table->setCurrentCell(0, 0);
    return true;
}

QStringList TestStationLook::popupCovers(QWidget *window, const QString &where)
{
    auto *popup = window->findChild<QWidget *>(QStringLiteral("LogWindow"));
    if (!popup || !popup->isVisible())
        return {};
    return controlsUnder(window, QRect(popup->mapTo(window, QPoint(0, 0)), popup->size()),
                         popup, where + QLatin1String(": the log pop-up"));
}

QStringList TestStationLook::controlsUnder(QWidget *window, const QRect &over,
                                           const QWidget *above, const QString &what)
{
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget)
                             || qobject_cast<QComboBox *>(widget)
                             || qobject_cast<QLineEdit *>(widget);
        if (control && widget->isVisible() && !above->isAncestorOf(widget)
            && QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersects(over))
            faults << QStringLiteral("%1 covers %2").arg(what, widget->objectName());
    }
    return faults;
}

// The steps a guide page opens from its operation bar, each looked at as the page shows it
// (with a log pop-up opened over the list before) and left again with Cancel. A refused
// operation shows no step but says why; edit is left out of an empty list.
void TestStationLook::walkSteps(QWidget *window, QWidget *page, const QString &key,
                                bool chinese, bool fitsWidth)
{
    auto *steps = page->findChild<QWidget *>(QStringLiteral("wgtStepArea"));
    auto *cancel = page->findChild<QAbstractButton *>(QStringLiteral("btnCancel"));
    if (!steps || !cancel)
        return;
    for (const char *operation : {"btnAdd", "btnEdit", "btnImport", "btnExport"}) {
        auto *button = page->findChild<QAbstractButton *>(QLatin1String(operation));
        if (!button || !button->isVisible())
            continue;
        const QString where = key + QLatin1Char(' ') + QString::fromLatin1(operation + 3).toLower();
        if (!button->isEnabled()) {
            m_faults << where + QLatin1String(": the operation cannot be opened");
            continue;
        }
        // Edit acts on the selected record; without one there is nothing to edit.
        if (QLatin1String(operation) == QLatin1String("btnEdit") && !selectFirstRecord(page))
            continue;
        // A log entry told over the list: the step shown under it finds its controls free.
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                        QStringLiteral("An entry over the list"));
        const int told = m_told + m_boxes;
        button->click();
        settle(window, where);
        if (!steps->isVisible()) {
            if (m_told + m_boxes == told)
                m_faults << where + QLatin1String(": no step opened and nothing said why");
            continue;
        }
        ++m_steps;
        look(window, where, m_prefix + fileName(where) + QLatin1String(".png"), chinese,
             fitsWidth);
        cancel->click();
        QTRY_VERIFY2(!steps->isVisible(), qPrintable(where));
    }

    // The steps a new frame leads to, by the choices of its first step: calibration, its
    // manual input and the load identification.
    auto *add = page->findChild<QAbstractButton *>(QStringLiteral("btnAdd"));
    auto *next = page->findChild<QAbstractButton *>(QStringLiteral("btnNext"));
    const QList<QStringList> chains{{"rdbCN"}, {"rdbCM"}, {"rdbNC", "rdbIN"}};
    for (const QStringList &chain : chains) {
        if (!add || !next || !add->isVisible() || !add->isEnabled())
            return;
        add->click();
        const auto shownStep = [steps] {
            for (QWidget *step : steps->findChildren<QWidget *>(QString(),
                                                                 Qt::FindDirectChildrenOnly)) {
                if (step->isVisible())
                    return step;
            }
            return static_cast<QWidget *>(nullptr);
        };
        // The choices of the step shown (an earlier step may still wait for its deletion).
        QWidget *first = shownStep();
        QList<QAbstractButton *> choices;
        for (const QString &name : chain) {
            if (auto *choice = first ? first->findChild<QAbstractButton *>(name) : nullptr)
                choices << choice;
        }
        if (choices.size() == chain.size() && first) {
            for (QAbstractButton *choice : qAsConst(choices))
                choice->click();
            next->click();
            settle(window, key + QLatin1String(" add"));
            QWidget *following = shownStep();
            if (following && following != first) {
                ++m_steps;
                const QString where = key + QLatin1String(" add ") + following->objectName();
                look(window, where, m_prefix + fileName(where) + QLatin1String(".png"),
                     chinese, fitsWidth);
            }
        }
        if (steps->isVisible())
            cancel->click();
        QTRY_VERIFY2(!steps->isVisible(), qPrintable(key + QLatin1String(" add")));
    }
}

// The statement builder beside the program module, opened with the cursor on the linear
// move: its labels, choosers and Insert/Replace buttons.
void TestStationLook::lookAtBuilder(QWidget *window, bool chinese)
{
    QWidget *coder = showPage(QStringLiteral("project"), QStringLiteral("project.coder"));
    QVERIFY(coder);
    auto *editor = coder->findChild<KNScintilla *>();
    QVERIFY(editor);
    QTRY_VERIFY2(editor->lineText(MoveLine).contains(QLatin1String("MoveL")),
                 qPrintable(editor->filePath()));
    editor->moveCursorToLineEnd(MoveLine);
    auto *toggle = editor->findChild<QAbstractButton *>(QStringLiteral("btnEmpression"));
    auto *types = editor->empression()->findChild<QComboBox *>(QStringLiteral("cmbInsType"));
    QVERIFY(toggle && types);
    if (!editor->empression()->isVisible())
        toggle->click();
    QTRY_VERIFY(editor->empression()->isVisible());
    QTRY_COMPARE(types->currentText(), QStringLiteral("MoveL"));
    look(window, QStringLiteral("statement builder"), m_prefix + "builder.png", chinese, false);
    toggle->click();
    QTRY_VERIFY(!editor->empression()->isVisible());
}

// fitsWidth: the page needs no more width than the page area has (at the largest font
// zoom, or beside the side panel, it may scroll).
void TestStationLook::look(QWidget *window, const QString &where, const QString &file,
                           bool chinese, bool fitsWidth)
{
    settle(window, where);
    // The pop-up (a refusal told) leaves the controls free; then it goes, so that it does
    // not stand over the texts looked at.
    m_faults << popupCovers(window, where);
    if (auto *popup = window->findChild<QWidget *>(QStringLiteral("LogWindow"))) {
        if (popup->isVisible()) {
            if (auto *close = popup->findChild<QAbstractButton *>(QStringLiteral("btnClose")))
                close->click();
        }
    }
    if (window->size() != m_size)
        m_faults << QStringLiteral("%1: the window is %2 x %3")
                        .arg(where)
                        .arg(window->width())
                        .arg(window->height());
    if (fitsWidth && m_centre && m_centre->horizontalScrollBar()->isVisible())
        m_faults << QStringLiteral("%1: the page needs %2 px more width")
                        .arg(where)
                        .arg(m_centre->horizontalScrollBar()->maximum());
    // Where the page must fit the area's width (a page that scrolls sideways beside the
    // side panel reaches past the edges by design).
    if (fitsWidth) {
        // Nor does a form in its page (a table's own columns may scroll).
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            if (area->isVisible() && area->horizontalScrollBar()->isVisible())
                m_faults << QStringLiteral("%1: %2 needs %3 px more width")
                                .arg(where, area->objectName())
                                .arg(area->horizontalScrollBar()->maximum());
        }
        if (m_centre && m_centre->isVisible())
            m_faults << againstTheEdges(window, m_centre, where);
    }
    if (auto *trees = window->findChild<QStackedWidget *>(QStringLiteral("sidetree"))) {
        if (trees->isVisible()) {
            m_treeWidths.insert(trees->width());
            if (auto *tree = qobject_cast<QTreeWidget *>(trees->currentWidget())) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    const QRect item = tree->visualItemRect(*it);
                    const int need = QFontMetrics(entryFont(tree, *it))
                                         .horizontalAdvance((*it)->text(0));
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
    settle(window, where);
    if (main && m_centre) {
        const QRect area(m_centre->mapToGlobal(QPoint(0, 0)), m_centre->size());
        if (!area.contains(window->frameGeometry()))
            m_faults << QStringLiteral("%1: the window lies off the page area").arg(where);
    }
    m_faults << cutTexts(window, where) << cutHeadersAndTabs(window, where)
             << hiddenSideways(window, where);
    m_faults << charts::labelFaults(window, where);
    const QImage grab = window->grab().toImage();
    m_faults << readable::unreadableTexts(window, grab, where);
    if (chinese) {
        const QStringList allowed = allowedWords();
        for (const QString &text : shownTexts(window)) {
            QStringList words = english::wordsIn(text, allowed);
            words.erase(std::remove_if(words.begin(), words.end(),
                                       [&allowed](const QString &word) {
                                           return allowed.contains(word.toLower());
                                       }),
                        words.end());
            if (!words.isEmpty())
                m_faults << QStringLiteral("%1: \"%2\" (%3)")
                                .arg(where, text.left(60), words.join(QLatin1Char(' ')));
        }
    }
    // A light compression: the pictures are many, and saving them took a quarter of the run.
    grab.save(file, "PNG", FastPng);
}

// Every "name" below a record tree (records, predefined speeds and zones).
static void collectNames(const QJsonValue &value, QStringList &names)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectNames(item, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("name") && it.value().isString())
                names << it.value().toString();
            else
                collectNames(it.value(), names);
        }
    }
}

// The robot language's own words (type names, instructions, in any letter case) and the
// names of the project's records (data, as "fine" or "v100") stay as they are.
QStringList TestStationLook::allowedWords() const
{
    QStringList words;
    if (const KNGrammar *grammar = KNHelper::grammar()) {
        for (const QString &word : grammar->keywords + grammar->typeKeywords)
            words << word << word.toLower();
    }
    collectNames(doral::m(QStringLiteral("plova.project"))->exportToJson(), words);
    return words;
}

void TestStationLook::everyPageFitsAndReads()
{
    QFETCH(QString, theme);
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    QFETCH(double, fontZoom);
    QFETCH(double, shownZoom);
    QFETCH(bool, panel);
    m_size = size;
    m_faults.clear();
    m_treeWidths.clear();
    m_steps = 0;
    m_boxes = 0;
    m_keepOnQuestion = false;
    m_prefix = QStringLiteral("%1/station-%2-%3-%4%5-")
                   .arg(QStringLiteral(LOOK_FOLDER), theme,
                        chinese ? QStringLiteral("cn") : QStringLiteral("en"))
                   .arg(size.width())
                   .arg(fontZoom > 1 ? QStringLiteral("-zoom") : QString())
               + (shownZoom > 0 ? QStringLiteral("live-") : QString())
               + (panel ? QStringLiteral("panel-") : QString());
    QVERIFY(prepareStation(chinese, fontZoom, shownZoom));
    QWidget *window = m_station->host->window;
    if (mestra::ThemeManager::curThemeName() != theme)
        QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    // The row's zoom reached the widgets polished before it came (the status bar's texts
    // are in the theme's default font).
    auto *speed = window->findChild<QLabel *>(QStringLiteral("lblSpeed"));
    QVERIFY(speed);
    const int textSize = mestra::ThemeManager::getFont(QStringLiteral("default")).pixelSize();
    QCOMPARE(speed->font().pixelSize(), textSize);
    // So are the side tree's entries, whenever the zoom came.
    for (const QString &root : Roots) {
        QTreeWidget *tree = mestra::SideTree::instance()->tree(root);
        if (!tree)
            continue;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            QCOMPARE(entryFont(tree, *it).pixelSize(), textSize);
    }
    m_centre = senk::instantiatedCenterWidget(nullptr);
    QVERIFY(m_centre);
    const QString &prefix = m_prefix;
    // The move side panel open or closed as the row wants it, by its button; a row closes
    // it at its end, even when it fails.
    auto *panelButton = qobject_cast<QAbstractButton *>(
        senk::instantiatedTopMenu(nullptr)->item("btnPanel"));
    senk::SideBar *sidePanel = senk::instantiatedSideBar(nullptr, false);
    QVERIFY(panelButton && sidePanel);
    if (sidePanel->isVisible() != panel)
        panelButton->click();
    QTRY_COMPARE(sidePanel->isVisible(), panel);
    const std::unique_ptr<QAbstractButton, std::function<void(QAbstractButton *)>> closePanel(
        panelButton, [sidePanel](QAbstractButton *button) {
            if (sidePanel->isVisible())
                button->click();
        });
    // A page fits the width of the page area. At the largest font zoom an English page may
    // scroll sideways (its words are too long for the area); a Chinese one fits even beside
    // the side panel.
    const bool fits = fontZoom == 1 || chinese;
    // Entries of each level for the statistics' pie, then the pop-up closed.
    for (const char *level : {"info", "warning", "warning", "error"})
        mestra::ManagerHelper::throwLog(this, QLatin1String(level), QStringLiteral("entry"));
    if (auto *popup = window->findChild<QWidget *>(QStringLiteral("LogWindow"))) {
        if (auto *close = popup->findChild<QAbstractButton *>(QStringLiteral("btnClose")))
            close->click();
    }
    doral::ModuleObject *top = doral::ModuleManager::rootMobj();

    // The project with its module, switched to as a person does on the project page (the
    // switch asks first).
    top->set(nullptr, mestra::SideTree::rootNodePath(), QStringLiteral("project"));
    const QStringList projectKeys = mestra::SideTree::instance()->pageKeys(QStringLiteral("project"));
    QVERIFY(!projectKeys.isEmpty());
    QWidget *projectPage = nullptr;
    QComboBox *projects = nullptr;
    for (const QString &key : projectKeys) {
        QWidget *page = mestra::SideTree::instance()->pageWidget(QStringLiteral("project"), key);
        if (page && (projects = page->findChild<QComboBox *>(QStringLiteral("cmbProject")))) {
            top->set(nullptr, mestra::SideTree::pageNodePath(QStringLiteral("project")), key);
            projectPage = page;
            break;
        }
    }
    QVERIFY(projectPage && projects);
    QTRY_VERIFY(projects->findText(ProjectName) >= 0);
    projects->setCurrentIndex(projects->findText(ProjectName));
    projectPage->findChild<QAbstractButton *>(QStringLiteral("btnReload"))->click();
    QCOMPARE(m_boxes, 1);
    QTRY_VERIFY(
        doral::m(QStringLiteral("plova.project.cur_project"))->getString().endsWith(ProjectName));
    // The task that holds the module, as the task page keeps it (and writes it to the
    // project).
    doral::ModuleObject *tasks = doral::m(QStringLiteral("plova.project.task._list"));
    if (tasks->cmobjCount() == 0)
        tasks->importFromJson(nullptr,
                              QJsonArray{QJsonObject{{"name", "task0"},
                                                     {"files", QJsonArray{QJsonObject{
                                                                   {"name", "main"}}}}}});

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
            look(window, key, prefix + key + QLatin1String(".png"), chinese, fits);
            if (page)
                walkSteps(window, page, key, chinese, fits);
            if (QTest::currentTestFailed())
                return;
        }
    }
    QVERIFY2(m_steps > 0, "no operation step was opened");

    // A removal asks first; the walk looks at the question and keeps the task.
    top->set(nullptr, mestra::SideTree::rootNodePath(), QStringLiteral("project"));
    bool removalAsked = false;
    for (const QString &key : projectKeys) {
        QWidget *page = mestra::SideTree::instance()->pageWidget(QStringLiteral("project"), key);
        auto *remove = page ? page->findChild<QAbstractButton *>(QStringLiteral("btnRemove"))
                            : nullptr;
        if (!remove)
            continue;
        top->set(nullptr, mestra::SideTree::pageNodePath(QStringLiteral("project")), key);
        QTRY_VERIFY(remove->isVisible());
        if (!selectFirstRecord(page))
            continue;
        const int boxes = m_boxes;
        const int tasks = doral::m(QStringLiteral("plova.project.task._list"))->cmobjCount();
        m_keepOnQuestion = true;
        remove->click();
        m_keepOnQuestion = false;
        QCOMPARE(m_boxes, boxes + 1);
        QCOMPARE(doral::m(QStringLiteral("plova.project.task._list"))->cmobjCount(), tasks);
        removalAsked = true;
        break;
    }
    QVERIFY(removalAsked);

    lookAtBuilder(window, chinese);
    if (QTest::currentTestFailed())
        return;

    // The impedance demonstration's plots.
    top->set(nullptr, mestra::SideTree::rootNodePath(), QStringLiteral("demo"));
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisible()
            && button->text() == QCoreApplication::translate("plova::Demo", "High Impedance"))
            button->click();
    }
    look(window, QStringLiteral("demo impedance"), prefix + "demo.impedance.png", chinese, fits);

    // The move side panel beside the pages (the rows with the panel walk every page beside
    // it).
    if (!panel) {
        panelButton->click();
        look(window, QStringLiteral("side panel"), prefix + "sidepanel.png", chinese, false);
        panelButton->click();
    }

    // The monitor window and the program page's output window, over the program page with
    // its top bar full of controls: each opens where it covers none of the window's, its
    // button closes it and opens it again, and its own control closes it too.
    QWidget *coder = showPage(QStringLiteral("project"), QStringLiteral("project.coder"));
    QVERIFY(coder);
    auto *topMenu = senk::instantiatedTopMenu(nullptr);
    QVERIFY(topMenu);
    auto *monitorButton = qobject_cast<QAbstractButton *>(topMenu->item("btnQuick1"));
    QVERIFY(monitorButton);
    const auto findMonitor = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("Monitor"))
                return widget;
        }
        return static_cast<QWidget *>(nullptr);
    };
    auto *print = coder->findChild<QAbstractButton *>(QStringLiteral("btnPrint"));
    QVERIFY(print);
    const struct
    {
        const char *name;
        QAbstractButton *button;
        std::function<QWidget *()> find;
    } pageWindows[] = {
        {"monitor", monitorButton, findMonitor},
        {"output",
         print,
         [coder] { return coder->findChild<QWidget *>(QStringLiteral("OutputWidget")); }},
    };
    for (const auto &pageWindow : pageWindows) {
        const QString where = QLatin1String(pageWindow.name) + QLatin1String(" window");
        pageWindow.button->click();
        QWidget *shown = pageWindow.find();
        QVERIFY2(shown, pageWindow.name);
        QTRY_VERIFY2(shown->isVisible(), pageWindow.name);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        lookAtWindow(shown, window, where,
                     prefix + "window." + QLatin1String(pageWindow.name) + ".png", chinese);
        const QRect frame = shown->frameGeometry();
        m_faults << controlsUnder(window, QRect(window->mapFromGlobal(frame.topLeft()),
                                                frame.size()),
                                  shown, where);
        pageWindow.button->click();
        QTRY_VERIFY2(!shown->isVisible(), pageWindow.name);
        pageWindow.button->click();
        QTRY_VERIFY2(shown->isVisible(), pageWindow.name);
        auto *close = shown->findChild<QAbstractButton *>(QStringLiteral("btnCloseWindow"));
        QVERIFY2(close && close->isVisible(), pageWindow.name);
        close->click();
        QTRY_VERIFY2(!shown->isVisible(), pageWindow.name);
    }

    // The log pop-up covers no control of the shown page and shows its entries whole: a
    // refusal that takes two lines or more under a short one.
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                    QStringLiteral("A log entry over the program page"));
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("error"),
        QCoreApplication::translate("mestra", "%1 was refused by the controller: %2 (error %3)")
            .arg(QCoreApplication::translate("mestra", "Moving the program pointer to main"),
                 QStringLiteral("main"), QString::number(20000)));
    auto *popup = window->findChild<QWidget *>(QStringLiteral("LogWindow"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    settle(window, QStringLiteral("program page"));
    m_faults << popupCovers(window, QStringLiteral("program page"))
             << cutEntries(popup, QStringLiteral("log pop-up"));
    window->grab().save(prefix + "log.popup.png", "PNG", FastPng);

    QStringList widths;
    for (int width : qAsConst(m_treeWidths))
        widths << QString::number(width);
    QVERIFY2(m_treeWidths.size() == 1,
             qPrintable(QStringLiteral("side tree widths: ") + widths.join(QLatin1Char(' '))));
    m_faults.removeDuplicates();
    if (!m_faults.isEmpty())
        qWarning().noquote() << m_faults.join(QLatin1Char('\n'));
    QVERIFY2(m_boxes > 0, "no message box was looked at");
    QVERIFY2(m_faults.isEmpty(), qPrintable(QString::number(m_faults.size()) + " faults"));
}

QTEST_MAIN(TestStationLook)
#include "tst_stationlook.moc"
