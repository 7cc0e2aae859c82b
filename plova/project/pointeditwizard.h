#pragma once

#include "basewizard.h"

#include <QVector>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace doral {
class ModuleObject;
}
namespace senk {
class DoubleSpin;
}

namespace plova {

// The step that edits the point in "plova.project.point._edit": name, description, joint or
// Cartesian target, the seven joints, the Cartesian pose with both orientation forms, the
// configuration data and the six external axes. "Refresh Pos" fills the value fields with
// the robot's current position, asked for the body's current tool and work object.
//
// Next writes only what changed: name, description and property, and the value fields the
// operator typed into, the controller converted or the robot's position refreshed. A value
// the step did not change keeps its stored number exactly, even one beyond its field's
// range (the step warns about those when it opens). When the operator typed an orientation,
// the controller converts it into the other form before anything is stored, so that the
// record never carries an Euler angle and a quaternion that disagree; without that answer
// Next refuses.
class PLOVA_EXPORT PointEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    PointEditWizard(BaseGuidePage *owner, QWidget *parent);
    ~PointEditWizard() override;

    // How long an asked robot position is waited for; a later answer is ignored.
    static constexpr int PositionWindowMs = 500;

public slots:
    bool next() override;
    bool previous() override;

private:
    enum class Orientation { None, Euler, Quaternion };

    void buildForm();
    void load();
    // Sets the fields of one part of a point ("cartesian" or "joint") from node; refreshed:
    // the robot's position, which Next stores exactly as the controller gave it.
    void loadPart(const doral::ModuleObject *node, const char *part, bool refreshed);
    void loadCartesian(const doral::ModuleObject *cartesian, bool refreshed = false);
    void loadJoint(const doral::ModuleObject *joint, bool refreshed = false);
    void setField(int index, double value, bool changed);
    void onEdited(int index);
    // The number a field stands for: what the step changed, else the stored one.
    double valueOf(int index) const;
    bool convertOrientation();
    void writeRecord();
    void requestPosition();
    void takePosition();
    void positionFailed(bool answered);
    void warnBeyondRange();
    void report(const QString &level, const QString &text);

    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QRadioButton *m_rdbCart = nullptr;
    QRadioButton *m_rdbJoint = nullptr;
    QRadioButton *m_rdbEuler = nullptr;
    QRadioButton *m_rdbQuaternion = nullptr;
    QWidget *m_grbJoint = nullptr;
    QWidget *m_grbPos = nullptr;
    QWidget *m_grbConf = nullptr;
    QWidget *m_wgtEuler = nullptr;
    QWidget *m_wgtQuaternion = nullptr;
    QVector<senk::DoubleSpin *> m_spins;           // one per field of the field table
    QVector<double> m_stored;                      // the record's numbers when opened
    QVector<std::optional<double>> m_changed;      // what Next writes
    Orientation m_typed = Orientation::None;       // the form the operator typed last
    bool m_filling = false;
    QTimer *m_positionTimer = nullptr;
};

} // namespace plova
