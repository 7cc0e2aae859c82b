#pragma once

#include "frame/plovaglobal.h"

#include <senk/bmodule.h>

#include <QPointer>

class QTabWidget;

namespace plova {
class BaseMonitorPage;
}

namespace plova {

// The monitor window: one tab per monitor page (task, IO and, with the 3-D view module, the
// 3-D model), and the node "plova.monitor" with the reference frame of the monitored
// positions. The window is built hidden; the body's quick button shows it over the main
// window.
class PLOVA_EXPORT Monitor : public senk::BModule
{
    Q_OBJECT
public:
    explicit Monitor(QObject *parent = nullptr);
    ~Monitor() override;

    QString name() const override;
    QWidget *wgt() override;

    // The monitor pages in tab order, built in setup. A page of another library joins by
    // registering itself as a resource (see externalPages()) before the monitor's init.
    static QList<BaseMonitorPage *> createPages(QWidget *parentWidget, QObject *parent);

public slots:
    void setup() override;
    void init() override;
    void render() override;

private:
    void addExternalPages();

    // Built without a parent; the quick button may make it a child window of the main
    // window, which then deletes it first.
    QPointer<QWidget> m_form;
    QPointer<QTabWidget> m_tabWgt;
};

} // namespace plova
