#pragma once

// The whole station in a test process: the host module with its main window, over a product
// description that loads the main module library (PLOVA_LIBRARY, the one the test links).

#include "doral.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QWidget>

#include <memory>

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

// The shipped description's window units and the main module, with the window's size.
inline QJsonObject stationProduct(const QSize &size)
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
