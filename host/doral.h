#pragma once

#include "modulelibraries.h"
#include "splashstyle.h"

#include <senk/bmodule.h>

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QSize>

#include <memory>

class QGridLayout;
class QMainWindow;
class QSplashScreen;

namespace host {
class ProductSection;
}

namespace platform {
class HotKey;
}

// The host program's own module: the root of the module tree and the owner of the main
// window. Its construction starts the whole station: main window and window units, module
// libraries, then setup, init, render and idle through the tree, with a splash message
// before each stage. Destruction detaches the tree.
class Doral : public senk::BModule
{
    Q_OBJECT
public:
    // splash is null when the splash is disabled. Returns with the whole tree idle.
    explicit Doral(QSplashScreen *splash, QObject *parent = nullptr);
    ~Doral() override;

    QString name() const override;
    // The main window. It lives until the process ends.
    QWidget *wgt() override;
    // Loads the module libraries of the product description's "module" list.
    void afterSetup() override;
    // After the looks were set again for a new font or size zoom on the running station,
    // the window goes back to the description's size, or to the least its content takes.
    void afterRender() override;

    // Creates the module of each entry ({"path", "submodule"}) with parent as its parent,
    // brought to parent's stage, with its nested modules below it. The caller adopts the
    // returned modules.
    QList<senk::BModule *> loadModules(const QJsonArray &entries, senk::BModule *parent);

public slots:
    // A module asks for one more library: the first "file" key (sorted) that contains
    // module_name is loaded below parent_module.
    void addExternalModule(const QString &module_name, senk::BModule *parent_module);

private:
    struct Form;

    senk::BModule *createModule(const QJsonObject &entry, senk::BModule *parent);
    void buildForm();
    void createUnits(const host::ProductSection &ui);
    void placeUnit(QWidget *unit, QGridLayout *grid, const QString &cell);
    void applySize(const host::ProductSection &size);
    void fitWindow();
    void showSplashMessage(const QString &text);
    void retrySplashPicture();

    QMainWindow *m_mainWindow;
    // The window's size from the product description (or the default).
    QSize m_productSize;
    // The font and size zooms the window was last sized for.
    QPair<double, double> m_zooms;
    std::unique_ptr<Form> m_form;
    host::ModuleLibraries m_entryCache;
    platform::HotKey *m_hotkey = nullptr;
    QSplashScreen *m_splash;
    host::SplashStyle m_splashStyle;
};
