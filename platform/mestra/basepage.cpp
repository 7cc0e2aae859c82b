/*
 * Defers a page's render() until its widget first shows, and enables or disables the page's widget
 * from the controller state kept under "mestra.r". autoUpdate() stores which conditions apply,
 * makes sure the four state nodes exist and connects their changes to updateAvailability(), which
 * applies availability() to wgt(). For rendering, stageRender() holds render() back while a
 * deferral is set and nothing has shown yet; renderForShow(), called from the frame's aboutToShow
 * or a FirstShowWatcher, then runs the waiting render once.
 */
#include "basepage.h"

#include "pageframe.h"

#include <core/doral.h>

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mestra {

namespace {
// Runs shown once, at the first Show event of the widget it watches, and goes.
class FirstShowWatcher : public QObject
{
public:
    // Parented to the widget, so the watcher is deleted with it if it never shows.
    FirstShowWatcher(QWidget *widget, std::function<void()> shown)
        : QObject(widget)
        , m_shown(std::move(shown))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The m_shown check makes a second Show, arriving before deleteLater takes effect, do
        // nothing.
        if (event->type() == QEvent::Show && m_shown) {
            watched->removeEventFilter(this);
            deleteLater();
            // The callback is moved out and the member cleared before the call, so a Show raised
            // from inside the callback finds nothing left to run.
            const std::function<void()> shown = std::move(m_shown);
            m_shown = nullptr;
            shown();
        }
        // Never consumes the event: the widget still receives its Show.
        return false;
    }

private:
    std::function<void()> m_shown;
};

// The controller state leaves the availability rule reads, with the value each has
// before any controller spoke.
struct RobotLeaf {
    const char *path;
    QVariant initial;
};

const QVector<RobotLeaf> &robotLeaves()
{
    static const QVector<RobotLeaf> leaves = {
        {"mestra.r.level", 0},
        {"mestra.r.mode", QString()},
        {"mestra.r.state", QString()},
        {"mestra.r.power", QString()},
    };
    return leaves;
}

// Watching needs the nodes themselves: create them (silently) when nobody has yet.
doral::ModuleObject *robotLeaf(const RobotLeaf &leaf)
{
    const QString path = QString::fromLatin1(leaf.path);
    if (!doral::exists(doral::m(path)))
        doral::ModuleManager::rootMobj()->set(nullptr, path, leaf.initial, false);
    return doral::m(path);
}
} // namespace

BasePage::BasePage(const QString &name, const QString &label, QObject *parent)
    : senk::BModule(parent)
    , m_name(name)
    , m_label(label)
{
    setObjectName(name);
}

void BasePage::renderOnFirstShow(PageFrame *frame)
{
    m_renderOnShow = true;
    connect(frame, &PageFrame::aboutToShow, this, &BasePage::renderForShow);
}

void BasePage::renderWhenShown(QWidget *widget)
{
    // A null or already visible widget sets no deferral, so stageRender() renders at once.
    if (!widget || widget->isVisible())
        return;
    m_renderOnShow = true;
    // The QPointer drops the call if the page is destroyed before the widget shows.
    new FirstShowWatcher(widget, [page = QPointer<BasePage>(this)] {
        if (page)
            page->renderForShow();
    });
}

void BasePage::stageRender()
{
    // Example: after renderWhenShown(), a stage before the widget shows only sets m_renderWaits;
    // renderForShow() later runs render() once, and because m_shown stays true, later stages
    // render directly.
    if (m_renderOnShow && !m_shown) {
        m_renderWaits = true;
        return;
    }
    render();
}

void BasePage::renderForShow()
{
    m_shown = true;
    // A detached page is going (its stack shows the next page as each one goes): nobody
    // looks at it any more.
    if (!m_renderWaits || moduleState() == Detached)
        return;
    m_renderWaits = false;
    render();
}

void BasePage::autoUpdate(bool level, bool mode, bool state, bool power)
{
    m_levelFlag = level;
    m_modeFlag = mode;
    m_stateFlag = state;
    m_powerFlag = power;
    for (const RobotLeaf &leaf : robotLeaves()) {
        // UniqueConnection keeps repeated autoUpdate() calls from connecting a node twice.
        connect(robotLeaf(leaf), &doral::ModuleObject::changed, this, &BasePage::onRobotChanged,
                Qt::UniqueConnection);
    }
    updateAvailability();
}

void BasePage::onRobotChanged()
{
    updateAvailability();
}

bool BasePage::availability(bool level, bool mode, bool state, bool power,
                            const QStringList &states)
{
    const int userLevel = doral::m(QStringLiteral("mestra.r.level"))->getInt(0);
    // Level 0 returns before any flag is looked at.
    if (userLevel == 0)
        return true;
    if (level && userLevel < 2)
        return false;
    // Example: with mode flagged, level 2 and mode "auto", the page is unavailable.
    if (mode && doral::m(QStringLiteral("mestra.r.mode"))->getString() != QLatin1String("manual"))
        return false;
    if (state && !states.contains(doral::m(QStringLiteral("mestra.r.state"))->getString()))
        return false;
    if (power && doral::m(QStringLiteral("mestra.r.power"))->getString() != QLatin1String("off"))
        return false;
    return true;
}

bool BasePage::isAvailable(const QStringList &states) const
{
    return availability(m_levelFlag, m_modeFlag, m_stateFlag, m_powerFlag, states);
}

void BasePage::updateAvailability()
{
    // A page with no widget is left untouched.
    if (QWidget *w = wgt())
        w->setEnabled(isAvailable());
}

} // namespace mestra
