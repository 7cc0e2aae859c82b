#include "doral.h"

#include "engineering.h"
#include "hostlog.h"
#include "productsection.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <os/hotkey.h>
#include <senk/centerwidget.h>
#include <senk/navbar.h>
#include <senk/sidebar.h>
#include <senk/statusbar.h>
#include <senk/toolbar.h>
#include <senk/topmenu.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QJsonObject>
#include <QLayout>
#include <QMainWindow>
#include <QSplashScreen>
#include <QStackedLayout>

namespace {

// The window units the product description's "ui" may name, in the order they are made.
struct UnitKind
{
    const char *key;
    QWidget *(*create)(QWidget *window);
};

const UnitKind UnitKinds[] = {
    {"topmenu", [](QWidget *w) -> QWidget * { return new senk::TopMenu(w); }},
    {"toolbar", [](QWidget *w) -> QWidget * { return new senk::ToolBar(w); }},
    {"navbar", [](QWidget *w) -> QWidget * { return new senk::NavBar(w); }},
    {"leftsidebar", [](QWidget *w) -> QWidget * { return new senk::SideBar(true, w); }},
    {"rightsidebar", [](QWidget *w) -> QWidget * { return new senk::SideBar(false, w); }},
    {"statusbar", [](QWidget *w) -> QWidget * { return new senk::StatusBar(w); }},
    {"centerwidget", [](QWidget *w) -> QWidget * { return new senk::CenterWidget(w); }},
};

// Takes every page out of the stack without showing another one: a page deleted while it is
// the current one would make the stack show (polish, lay out and draw) the next, only for
// that one to be deleted in turn. The pages stay with their parent until their modules go.
void emptyWithoutShowing(QStackedLayout *stack)
{
    while (stack->count() > 1)
        delete stack->takeAt(stack->currentIndex() == 0 ? 1 : 0);
    delete stack->takeAt(0);
}

// Cells beyond this would make the grid allocate rows and columns by the million.
const int MaxCell = 999;

struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
};

// "row,column,row span,column span"; a part that is no number counts as 0 and parts after
// the fourth are ignored. False for fewer than four parts and for cells off the grid.
bool parseCell(const QString &text, Cell *cell)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 4)
        return false;
    *cell = {parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt()};
    auto within = [](int value, int low) { return value >= low && value <= MaxCell; };
    return within(cell->row, 0) && within(cell->column, 0) && within(cell->rowSpan, -1)
        && within(cell->columnSpan, -1);
}

// The theme's font and size zooms (the appearance page's choices), 1 where no theme is
// loaded.
QPair<double, double> currentZooms()
{
    return {doral::m(QStringLiteral("mttheme.font_zoom"))->getDouble(1.0),
            doral::m(QStringLiteral("mttheme.size_zoom"))->getDouble(1.0)};
}

} // namespace

struct Doral::Form
{
    QWidget *centralWidget = nullptr;
    QGridLayout *grid = nullptr;
};

Doral::Doral(QSplashScreen *splash, QObject *parent)
    : senk::BModule(parent)
    , m_mainWindow(new QMainWindow)
    , m_form(new Form)
    , m_splash(splash)
{
    if (engineering::enabled())
        m_hotkey = engineering::createTerminalHotKey();
    m_splashStyle = host::SplashStyle::fromProduct();
    showSplashMessage(tr("Program starting..."));
    doral::resource()->regist(this, QStringLiteral("doral"), true);
    buildForm();
    const host::ProductSection product;
    createUnits(host::ProductSection(product, QStringLiteral("ui")));

    showSplashMessage(tr("Loading submodules..."));
    startSetup();
    retrySplashPicture();
    showSplashMessage(tr("Initializing interface elements..."));
    startInit();
    showSplashMessage(tr("Rendering..."));
    startRender();
    applySize(host::ProductSection(product, QStringLiteral("size")));
    showSplashMessage(tr("Preparing content..."));
    startIdle();
}

Doral::~Doral()
{
    startDetach();
    // The modules, and their pages with them, go after this: closing shows no page.
    if (auto *centre = m_mainWindow->findChild<senk::CenterWidget *>())
        emptyWithoutShowing(centre->stack());
    m_form.reset();
    delete m_hotkey;
    doral::resource()->cancel(this, QStringLiteral("doral"));
}

QString Doral::name() const
{
    return QStringLiteral("doral");
}

QWidget *Doral::wgt()
{
    return m_mainWindow;
}

void Doral::buildForm()
{
    m_mainWindow->setObjectName(QStringLiteral("Doral"));
    m_mainWindow->resize(1024, 640);
    m_form->centralWidget = new QWidget(m_mainWindow);
    m_form->centralWidget->setObjectName(QStringLiteral("centralWidget"));
    m_mainWindow->setCentralWidget(m_form->centralWidget);
    m_mainWindow->setWindowTitle(tr("Doral"));

    m_mainWindow->setObjectName(QStringLiteral("doral"));
    m_mainWindow->setWindowTitle(
        host::ProductSection().toString(QStringLiteral("title"), tr("Doral")));
    m_form->grid = new QGridLayout(m_form->centralWidget);
    m_form->grid->setContentsMargins(0, 0, 0, 0);
    m_form->grid->setSpacing(0);
}

void Doral::createUnits(const host::ProductSection &ui)
{
    for (const UnitKind &kind : UnitKinds) {
        const QString key = QLatin1String(kind.key);
        if (ui.contains(key))
            placeUnit(kind.create(m_mainWindow), m_form->grid, ui.toString(key));
    }
}

void Doral::placeUnit(QWidget *unit, QGridLayout *grid, const QString &cell)
{
    Cell place;
    if (!parseCell(cell, &place)) {
        host::logError(QStringLiteral("parse error for senk param: ") + cell);
        return;
    }
    grid->addWidget(unit, place.row, place.column, place.rowSpan, place.columnSpan);
    // The pages take the room the bars leave: the side bars keep their own width whatever
    // page is shown.
    if (qobject_cast<senk::CenterWidget *>(unit)) {
        grid->setRowStretch(place.row, 1);
        grid->setColumnStretch(place.column, 1);
    }
}

void Doral::applySize(const host::ProductSection &size)
{
    const bool maximized = size.toBool(QStringLiteral("maximized"), false);
    const bool windowed = size.toBool(QStringLiteral("windowed"), true);
    m_productSize = QSize(size.toInt(QStringLiteral("width"), m_mainWindow->width()),
                          size.toInt(QStringLiteral("height"), m_mainWindow->height()));
    m_mainWindow->resize(m_productSize);
    m_zooms = currentZooms();
    if (!windowed)
        m_mainWindow->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (maximized)
        m_mainWindow->setWindowState(Qt::WindowFullScreen);
}

// A larger zoom makes the content need more room than the screen's size, and the window
// grows to it; nothing narrows it again when the zoom comes back, and where no window
// manager runs nobody else can. A theme change leaves the window the size it has (one a
// person gave it, where a window manager runs).
void Doral::afterRender()
{
    // The start sizes the window once its looks are set (applySize).
    if (moduleState() != Idle)
        return;
    const QPair<double, double> zooms = currentZooms();
    if (zooms == m_zooms)
        return;
    m_zooms = zooms;
    // Queued: the theme manager makes every layout measure again once the looks are set.
    QMetaObject::invokeMethod(this, &Doral::fitWindow, Qt::QueuedConnection);
}

// A window manager sizes a full-screen or maximised window.
void Doral::fitWindow()
{
    if (m_mainWindow->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
        return;
    // The least size of the new looks, so that the resize stops there.
    if (QLayout *layout = m_mainWindow->layout())
        layout->activate();
    m_mainWindow->resize(m_productSize);
}

void Doral::showSplashMessage(const QString &text)
{
    if (!m_splash || !m_splash->isVisible())
        return;
    // A widget polishes itself when it first shows (or is measured). The requests widgets
    // post when they are made would polish, here and in the plain style, the pages whose
    // looks come later, and every sheet those looks set then polishes them again.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    m_splash->showMessage(m_splashStyle.decorate(text), m_splashStyle.alignment,
                          m_splashStyle.color);
    // Paint the message before the stage holds the thread.
    QCoreApplication::processEvents();
}

void Doral::retrySplashPicture()
{
    // Module libraries may have published the picture during setup.
    if (!m_splash || !m_splash->pixmap().isNull())
        return;
    QPixmap picture(m_splashStyle.pixmap);
    if (picture.isNull()) {
        host::logError(QStringLiteral("cannot find splash screen pixmap: \"%1\"")
                           .arg(m_splashStyle.pixmap));
        picture.load(host::builtInSplashPixmap());
    }
    m_splash->setPixmap(picture);
    m_splash->show();
}

void Doral::afterSetup()
{
    const QJsonArray entries = host::ProductSection().toArray(QStringLiteral("module"));
    addSubmodules(loadModules(entries, this));
}

QList<senk::BModule *> Doral::loadModules(const QJsonArray &entries, senk::BModule *parent)
{
    QList<senk::BModule *> modules;
    if (!parent)
        return modules;
    for (const QJsonValue &element : entries) {
        if (senk::BModule *module = createModule(element.toObject(), parent))
            modules.append(module);
    }
    return modules;
}

senk::BModule *Doral::createModule(const QJsonObject &entry, senk::BModule *parent)
{
    const QString path = entry.value(QStringLiteral("path")).toString();
    const QString what = QStringLiteral("module file: ") + path;
    host::ModuleLibraries::Entry newModule = nullptr;
    switch (m_entryCache.entry(path, &newModule)) {
    case host::ModuleLibraries::LoadFailed:
        host::logError(what + QStringLiteral(" load failed!"));
        return nullptr;
    case host::ModuleLibraries::NoEntry:
        host::logError(what + QStringLiteral(" has no module entry function!"));
        return nullptr;
    case host::ModuleLibraries::Found:
        break;
    }
    senk::BModule *module = newModule(parent);
    if (!module) {
        host::logError(what + QStringLiteral(" made no module!"));
        return nullptr;
    }
    connect(module, &senk::BModule::loadModule, this, &Doral::addExternalModule);
    module->runToState(parent->moduleState());
    const QJsonValue nested = entry.value(QStringLiteral("submodule"));
    if (nested.isArray())
        module->addSubmodules(loadModules(nested.toArray(), module));
    return module;
}

void Doral::addExternalModule(const QString &module_name, senk::BModule *parent_module)
{
    if (!parent_module) {
        host::logError(QStringLiteral("no parent module for: ") + module_name);
        return;
    }
    const host::ProductSection files(host::ProductSection(), QStringLiteral("file"));
    for (const QString &path : files.keys()) {
        if (path.contains(module_name)) {
            const QJsonObject entry{{QStringLiteral("path"), path}};
            parent_module->addSubmodules(loadModules(QJsonArray{entry}, parent_module));
            return;
        }
    }
}
