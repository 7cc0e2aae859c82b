#include "demo.h"

#include "frame/modulenode.h"

namespace plova {

namespace {
// The demonstrations the controller offers, as the template lists them.
const char *const Demonstrations[] = {
    QT_TRANSLATE_NOOP("plova::Demo", "Multiple Solution Demo"),
    QT_TRANSLATE_NOOP("plova::Demo", "Obstacle Avoidance 1"),
    QT_TRANSLATE_NOOP("plova::Demo", "Obstacle Avoidance 2"),
    QT_TRANSLATE_NOOP("plova::Demo", "Ordinary Redundant Motion"),
    QT_TRANSLATE_NOOP("plova::Demo", "Collision Detection Demo"),
    QT_TRANSLATE_NOOP("plova::Demo", "High Impedance"),
    QT_TRANSLATE_NOOP("plova::Demo", "Low Impedance"),
};
} // namespace

Demo::Demo(QObject *parent)
    : mestra::BasePage(QStringLiteral("demo"), tr("Demo"), parent)
{
    bindModuleNode(this);
    for (const char *demo : Demonstrations)
        m_displayNames.insert(QLatin1String(demo), tr(demo));
}

QString Demo::displayName(const QString &demo) const
{
    return m_displayNames.value(demo, demo);
}

} // namespace plova
