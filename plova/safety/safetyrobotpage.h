#pragma once

#include "robot/deferredformpage.h"

#include <QVector>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;

namespace senk {
class DoubleSpin;
class EnableButton;
} // namespace senk

namespace plova {

// What the safety setting pages share: each edits the node "plova.robot.<item>", asks the
// controller with "safety.<item>.get_params" and hands its edits back through the node's
// "_set" request ("safety.<item>.set_params", sent by the robot module's binding, never by
// the page). A logged-in user needs level 2, the manual mode and the idle state; the motor
// power does not matter. Pages save automatically.
class PLOVA_EXPORT SafetyRobotPage : public DeferredFormPage
{
    Q_OBJECT
public:
    SafetyRobotPage(const QString &name, const QString &label, const QString &item,
                    QWidget *centre, QObject *module);

    QString item() const { return m_item; }

public slots:
    void init() override;
    void loadFromRC() override;

public:
    static constexpr int Joints = 7;

    // Entry i of list into field i, 0 where the list has no entry; entries past the fields
    // are not read. Each field clamps to its range.
    static void showJoints(const QVariant &list, const QVector<QDoubleSpinBox *> &fields);
    // The fields' values, first field first, as doubles.
    static QVariantList jointValues(const QVector<QDoubleSpinBox *> &fields);
    // Shows a state of the controller on a switch: no signal, so no edit.
    static void showSwitch(senk::EnableButton *button, bool on);

    // Form pieces. A number field: 6 decimals, no step arrows, the given range, value 0.
    static senk::DoubleSpin *numberField(const QString &name, double minimum, double maximum,
                                         QWidget *parent);
    static QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent);
    // A main switch named "btnEnable" with the label beside it, in a row of box.
    static senk::EnableButton *switchRow(QWidget *box, const QString &openText,
                                         const QString &labelName = QStringLiteral("label"));
    // Two columns, 7 to 3: left on the left and a word-wrapped rich-text note named
    // "lblNote" on the right, each ending in a stretch. Returns the note.
    static QLabel *twoColumns(QWidget *form, QLayout *left, const QString &noteHtml);

protected:
    // The form's widget, named after its description, filling contentWgt().
    QWidget *newForm(const QString &name);

    // The arm's position (x, y, z in mm) from "motion.move.get_pos". No answer, an error, a
    // time-out or an answer without three numbers in "position" is warned about and gives
    // false: a position never made up of zeros.
    bool readRobotPosition(double xyz[3]);

private:
    QString m_item;
};

} // namespace plova
