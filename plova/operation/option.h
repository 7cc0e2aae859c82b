#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

namespace plova {

// The options module: the station's own settings (as opposed to the robot's), with the node
// "plova.option". Its pages are setting pages in the window's centre, listed in its side
// tree; it has no widget of its own.
class PLOVA_EXPORT Option : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Option(QObject *parent = nullptr);

public slots:
    void setup() override;
    void init() override;
};

} // namespace plova
