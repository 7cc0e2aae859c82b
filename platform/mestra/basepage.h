#pragma once

#include "mestra_global.h"

#include <senk/bmodule.h>

#include <QStringList>

namespace mestra {

class PageFrame;

// A module with a name and a label that can be shown in the side tree; it follows the
// controller state in "mestra.r" for its availability.
//
// Availability rule: at user level 0 (nobody logged in) the page is available; otherwise
// every condition flagged with autoUpdate must hold: level 2 or more, mode "manual",
// state "idle", power "off". The base rule enables or disables wgt(); pages with their own
// rule override updateAvailability().
class MESTRA_EXPORT BasePage : public senk::BModule
{
    Q_OBJECT
public:
    BasePage(const QString &name, const QString &label, QObject *parent = nullptr);

    QString name() const override { return m_name; }
    QString label() const { return m_label; }

    // Stores the four flags and re-runs updateAvailability() now and whenever
    // "mestra.r.level", "mode", "state" or "power" change.
    void autoUpdate(bool level, bool mode, bool state, bool power);
    // The rule with the stored flags; states lists the robot states that count as idle.
    bool isAvailable(const QStringList &states = {QStringLiteral("idle")}) const;
    // The rule for any flags, read from "mestra.r" now.
    static bool availability(bool level, bool mode, bool state, bool power,
                             const QStringList &states = {QStringLiteral("idle")});

    // Puts the page's render() off until widget first shows (its Show event): for a page
    // whose widgets show with a panel they were put in, so that no setVisible of the page's
    // own comes first. The look then comes once the panel is polished and laid out, before
    // its first paint. A widget on the screen already renders at once.
    void renderWhenShown(QWidget *widget);

public slots:
    virtual void updateAvailability();

protected:
    // Puts the page's render() off until frame, the page's widget, first shows: the look of
    // a page nobody opens costs nothing. render() then runs before the frame shows (and
    // before anything below it is polished or laid out); from then on renders (a theme
    // change) run at once again. Node bindings, requests and availability keep their stages.
    void renderOnFirstShow(PageFrame *frame);
    // A widget of the page is about to show (a window of its own may show before the page):
    // runs the render that waits, and makes later ones run at once.
    void renderForShow();
    void stageRender() override;

    bool m_levelFlag = false;
    bool m_modeFlag = false;
    bool m_stateFlag = false;
    bool m_powerFlag = false;

private:
    void onRobotChanged();

    QString m_name;
    QString m_label;
    bool m_renderOnShow = false;
    bool m_shown = false;
    bool m_renderWaits = false;
};

} // namespace mestra
