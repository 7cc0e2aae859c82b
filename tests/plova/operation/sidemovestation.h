#pragma once

// The move side panel as the station shows it: a window holding the right side bar, in
// which the panel's module places itself, driven through its stages to idle. The cache of
// an earlier panel is removed first unless kept.

#include "operation/sidemove.h"

#include <mestra/qrcpaths.h>
#include <senk/sidebar.h>

#include <QFile>
#include <QHBoxLayout>
#include <QWidget>

struct SideMoveStation {
    QWidget window;
    senk::SideBar *bar = new senk::SideBar(false, &window);
    mutable plova::SideMove move;

    explicit SideMoveStation(bool keepCache = false)
    {
        if (!keepCache)
            QFile::remove(cachePath());
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(new QWidget(&window), 1);
        layout->addWidget(bar);
        move.runToState(senk::BModule::Idle);
        window.resize(640, 720);
        window.show();
    }
    ~SideMoveStation() { move.runToState(senk::BModule::Detached); }

    static QString cachePath()
    {
        return mestra::getCachePath(QStringLiteral("sidemove"), QStringLiteral("plova"));
    }
    template <typename T>
    T *find(const QString &name) const
    {
        return move.wgt()->findChild<T *>(name);
    }
    template <typename T>
    QList<T *> findAll(const QString &name) const
    {
        return move.wgt()->findChildren<T *>(name);
    }
};
