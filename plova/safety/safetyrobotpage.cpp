#include "safetyrobotpage.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <senk/enablebutton.h>

#include <QDoubleSpinBox>

namespace plova {

SafetyRobotPage::SafetyRobotPage(const QString &name, const QString &label, const QString &item,
                                 QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(name, label, centre, module)
    , m_item(item)
{
}

void SafetyRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.") + m_item);
    autoUpdate(true, true, true, false);
}

void SafetyRobotPage::loadFromRC()
{
    mestra::ControllerManager::instance()->request(
        QStringLiteral("safety.%1.get_params").arg(m_item));
}

void SafetyRobotPage::showJoints(const QVariant &list, const QVector<QDoubleSpinBox *> &fields)
{
    const QVariantList values = list.toList();
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setValue(i < values.size() ? values.at(i).toDouble() : 0.0);
}

QVariantList SafetyRobotPage::jointValues(const QVector<QDoubleSpinBox *> &fields)
{
    QVariantList values;
    for (const QDoubleSpinBox *field : fields)
        values << field->value();
    return values;
}

void SafetyRobotPage::showSwitch(senk::EnableButton *button, bool on)
{
    button->setIsEnabled(on, false);
}

} // namespace plova
