#include "bodytb.h"

#include "bodystatusbar.h"
#include "modulenode.h"

#include <QHash>

namespace plova {

namespace {

struct StateIcon {
    const char *state;
    const char *suffix;
};

// The robot states as the controller spells them, and the icon each one shows.
const StateIcon StateIcons[] = {
    {"error", "error"},
    {"idle", "idle"},
    {"jogging", "jog_move"},
    {"dynamic_identing", "dynamic_ident"},
    {"load_identing", "dynamic_ident"},
    {"dragging", "drag"},
    {"force_controling", "start"},
    {"program_running", "start"},
    {"collabration_state", "collaboration"},
    {"demo", "demo_stop"},
    {"demo_running", "demo_stop"},
};

const QHash<QString, QString> &stateIconTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> icons;
        for (const StateIcon &entry : StateIcons)
            icons.insert(QLatin1String(entry.state), QLatin1String(entry.suffix));
        return icons;
    }();
    return table;
}

} // namespace

BodyTB::BodyTB(QObject *parent)
    : senk::BModule(parent)
{
    bindModuleNode(this);
    // The tool, work object and quick button of the last run come back before the controller
    // answers; without a cache file the template's values stand.
    importModuleCache(this);
}

QString BodyTB::name() const
{
    return QStringLiteral("body");
}

QString BodyTB::stateIconSuffix(const QString &state)
{
    return stateIconTable().value(state, QStringLiteral("start"));
}

BodyStatusBar *BodyTB::statusBar() const
{
    return m_statusBar;
}

void BodyTB::init()
{
    m_statusBar = new BodyStatusBar(this);
}

void BodyTB::render()
{
    if (m_statusBar)
        m_statusBar->render();
}

void BodyTB::detach()
{
    exportModuleCache(this);
    if (m_statusBar)
        m_statusBar->detach();
}

} // namespace plova
