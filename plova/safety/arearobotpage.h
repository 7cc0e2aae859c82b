#pragma once

#include "safetyrobotpage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace plova {

// The safe area page: one box given by its limits (the arm inside or outside it) or a list
// of planes, each a point, a normal and a side, and what the controller does at the border,
// the collaboration action or a stop. The three-point tool measures three positions of the
// arm and turns them into the point and normal of the selected plane. An area switched on
// with the collaboration action needs the collaboration function on.
class PLOVA_EXPORT AreaRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    AreaRobotPage(QWidget *centre, QObject *module);
    ~AreaRobotPage() override;

public slots:
    void render() override;
    bool loadForm() override;
    bool saveForm() override;

    void getPoint();
    void calcPlane();

private:
    void buildForm();
    QGroupBox *buildAreaSettings(QWidget *form);
    QGroupBox *buildBox(QWidget *form);
    QGroupBox *buildPlanes(QWidget *form);
    QGroupBox *buildCurrentPlane(QWidget *form);

    void showType(int type);
    void lockGroups(bool on);
    void appendPlane(const QVariantMap &plane);
    void addPlane();
    void removePlane();
    void showCurrentPlane(int row);
    bool planesFromTable(QVariantList *planes);
    bool refuse(const QString &message);

    senk::EnableButton *m_btnEnable = nullptr;
    QGroupBox *m_settings = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_action = nullptr;
    QGroupBox *m_box = nullptr;
    QRadioButton *m_inside = nullptr;
    QRadioButton *m_outside = nullptr;
    QVector<QDoubleSpinBox *> m_limits; // x min, x max, y min, y max, z min, z max
    QGroupBox *m_planes = nullptr;
    QTableWidget *m_table = nullptr;
    QGroupBox *m_current = nullptr;
    QLabel *m_currentName = nullptr;
    QRadioButton *m_currentPlus = nullptr;
    QRadioButton *m_currentMinus = nullptr;
    QVector<QPushButton *> m_points;
};

} // namespace plova
