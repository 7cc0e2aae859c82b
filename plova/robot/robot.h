#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QVector>

class QWidget;

namespace mestra {
class BaseSettingPage;
}

namespace plova {

// The robot settings module: owner of "plova.robot", one child node per group of controller
// settings, each tied to its controller requests by its "_get" and "_set" entries. It has no
// widget of its own: its setting pages, in three groups of its side tree, show in the centre
// unit, and every page reloads from the controller on each connection.
class PLOVA_EXPORT Robot : public mestra::BasePage
{
    Q_OBJECT
public:
    // Makes one page of the module, parented to the centre unit and the module.
    using PageFactory = mestra::BaseSettingPage *(*)(QWidget *centre, Robot *module);
    struct PageRow {
        const char *group;
        PageFactory create;
    };
    // The pages in side-tree order, each naming its group ("basic", "safe", "comm").
    static const QVector<PageRow> &pageTable();

    explicit Robot(QObject *parent = nullptr);

    // "plova.robot.soft_limit.enable" as the controller confirmed it: while a change is on
    // its way the controller's last word counts. The program and demo starts ask this.
    static bool softLimitOn();

public slots:
    void setup() override;
    void init() override;
    void afterInit() override;
    void beforeDetach() override;

private:
    void reloadPages();
    void forgetPassword();
};

} // namespace plova
