#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QVector>

class QDoubleSpinBox;

namespace senk {
class EnableButton;
}

namespace plova {

// What the safety setting pages share: each edits the node "plova.robot.<item>", asks the
// controller with "safety.<item>.get_params" and hands its edits back through the node's
// "_set" request ("safety.<item>.set_params", sent by the robot module's binding, never by
// the page). A logged-in user needs level 2, the manual mode and the idle state; the motor
// power does not matter. Pages save automatically.
class PLOVA_EXPORT SafetyRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    SafetyRobotPage(const QString &name, const QString &label, const QString &item,
                    QWidget *centre, QObject *module);

    QString item() const { return m_item; }

public slots:
    void init() override;
    void loadFromRC() override;

protected:
    static constexpr int Joints = 7;

    // Entry i of list into field i, 0 where the list has no entry; entries past the fields
    // are not read. Each field clamps to its range.
    static void showJoints(const QVariant &list, const QVector<QDoubleSpinBox *> &fields);
    // The fields' values, first field first, as doubles.
    static QVariantList jointValues(const QVector<QDoubleSpinBox *> &fields);
    // Shows a state of the controller on a switch: no signal, so no edit.
    static void showSwitch(senk::EnableButton *button, bool on);

private:
    QString m_item;
};

} // namespace plova
