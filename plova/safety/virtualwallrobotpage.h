#pragma once

#include "safetyrobotpage.h"

class QComboBox;
class QGroupBox;

namespace plova {

// The virtual wall page: a sphere or a cuboid that limits where the end flange may go while
// the operator drags the arm. The operator switches the wall on only while drag works in
// Cartesian space; type, centre and border are edited while the wall is off. The page stays
// usable while the arm is being dragged, so that the wall can be set up by hand.
class PLOVA_EXPORT VirtualWallRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    VirtualWallRobotPage(QWidget *centre, QObject *module);
    ~VirtualWallRobotPage() override;

public slots:
    void init() override;
    void updateAvailability() override;
    bool loadForm() override;
    bool saveForm() override;

    void refreshBorder(int index);

private:
    void buildForm();
    QGroupBox *buildWall(QWidget *form);
    QGroupBox *buildCentre(QWidget *form);
    QGroupBox *buildBorder(QWidget *form);
    QString currentType() const;
    void onSwitch(bool on);
    void onStateReported();
    void takeCurrentPosition();
    void lockGroups(bool on);

    senk::EnableButton *m_btnEnable = nullptr;
    QComboBox *m_type = nullptr;
    QGroupBox *m_centreBox = nullptr;
    QGroupBox *m_borderBox = nullptr;
    QVector<QDoubleSpinBox *> m_centre; // x, y, z
    QVector<QDoubleSpinBox *> m_border; // x, y, z of a cuboid
    QDoubleSpinBox *m_radius = nullptr;
    QWidget *m_cuboidRow = nullptr;
    QWidget *m_sphereRow = nullptr;
};

} // namespace plova
