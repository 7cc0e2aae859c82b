#pragma once

#include "plovaglobal.h"

#include <senk/bmodule.h>

#include <QPointer>

namespace plova {

class BodyStatusBar;

// The body of the main window: the always-visible controls of the top menu and the status
// bar, and the node "plova.body" (current tool, current work object, quick button), which
// outlives the run through its cached copy.
class PLOVA_EXPORT BodyTB : public senk::BModule
{
    Q_OBJECT
public:
    explicit BodyTB(QObject *parent = nullptr);

    QString name() const override;

    // The suffix of the theme icon "state_<suffix>" (group "body") that shows a robot state
    // of "mestra.r.state"; "start" for a state the station does not know.
    static QString stateIconSuffix(const QString &state);

    // The status bar row; null before init.
    BodyStatusBar *statusBar() const;

public slots:
    void init() override;
    void render() override;
    void detach() override;

private:
    QPointer<BodyStatusBar> m_statusBar;
};

} // namespace plova
