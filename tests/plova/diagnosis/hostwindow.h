#pragma once

// The host module of the log tests: a main window with the units the station places
// (top menu, left side bar, centre, status bar), registered as "doral" as the host program
// registers itself, so that the log pop-up finds its window and the status bar.

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <senk/bmodule.h>
#include <senk/centerwidget.h>
#include <senk/sidebar.h>
#include <senk/statusbar.h>
#include <senk/topmenu.h>

#include <QGridLayout>
#include <QMainWindow>

class HostWindow : public senk::BModule
{
public:
    HostWindow()
    {
        doral::resource()->regist(this, QStringLiteral("doral"));
        auto *central = new QWidget(&m_window);
        m_window.setCentralWidget(central);
        auto *grid = new QGridLayout(central);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        topMenu = new senk::TopMenu(&m_window);
        sideBar = new senk::SideBar(true, &m_window);
        centre = new senk::CenterWidget(&m_window);
        statusBar = new senk::StatusBar(&m_window);
        statusBar->setMinimumHeight(42);
        grid->addWidget(topMenu, 0, 0, 1, 2);
        grid->addWidget(sideBar, 1, 0);
        grid->addWidget(centre, 1, 1);
        grid->addWidget(statusBar, 2, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
        m_window.resize(1024, 640);
    }
    ~HostWindow() override { doral::resource()->cancel(this, QStringLiteral("doral")); }

    QString name() const override { return QStringLiteral("doral"); }
    QWidget *wgt() override { return &m_window; }
    QMainWindow *window() { return &m_window; }

    senk::TopMenu *topMenu;
    senk::SideBar *sideBar;
    senk::CenterWidget *centre;
    senk::StatusBar *statusBar;

private:
    QMainWindow m_window;
};
