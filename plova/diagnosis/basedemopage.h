#pragma once

#include "frame/plovaglobal.h"

#include <senk/bmodule.h>

#include <QPointer>

namespace plova {

// The base of every demonstration page (the impedance page here, the obstacle-avoidance page
// of the 3-D view module): a module with one page widget and the introduction of the
// demonstration it shows. The demo module picks a page by the ending of its name
// ("impedance", "obstacle_avoidance"), hands it the chosen demonstration with setDemo() and
// reads introduction() right after.
class PLOVA_EXPORT BaseDemoPage : public senk::BModule
{
    Q_OBJECT
public:
    explicit BaseDemoPage(QObject *parent = nullptr);
    // Leaves the page widget to the container that adopted it.
    ~BaseDemoPage() override;

    QString name() const override = 0;
    QWidget *wgt() override;
    QString introduction() const;
    // Shows the named demonstration; a subclass sets the introduction before it returns. The
    // base shows nothing.
    virtual void setDemo(const QString &demo);

signals:
    void introductionChanged();

protected:
    void render() override;

    QString m_introduction;

private:
    // Created without a parent; the demo module's stacked widget adopts and owns it.
    QPointer<QWidget> m_page;
};

} // namespace plova
