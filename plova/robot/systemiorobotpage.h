#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QStringList>
#include <QVector>

class QComboBox;

namespace plova {

// The system IO page: assigns the controller's default digital signals to the seven system
// inputs (a signal makes the robot act) and the six system outputs (the controller reports
// a state on it), in "plova.robot.system_io". The choices follow the controller's signal
// details; saving is automatic.
//
// A save writes only what the user changed: every other position goes back as the node
// holds it, so an assignment the page cannot offer (details not answered yet, a signal
// that is no default digital one) is not wiped by an edit of another position. The
// "Emergency Reset" input is hidden but kept.
class PLOVA_EXPORT SystemIoRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static constexpr int Inputs = 7;
    static constexpr int Outputs = 6;

    SystemIoRobotPage(QWidget *centre, QObject *module);

    QStringList inputChoices() const { return m_inputChoices; }
    QStringList outputChoices() const { return m_outputChoices; }

public slots:
    void init() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;
    void refreshChoices();

private:
    void buildForm();
    static void select(const QVector<QComboBox *> &combos, const QVariant &names,
                       const QStringList &choices);
    // first: the index of the list's first combo box in m_edited.
    QVariantList saved(const QVector<QComboBox *> &combos, const QString &key, int first) const;

    QVector<QComboBox *> m_inputs;
    QVector<QComboBox *> m_outputs;
    QStringList m_inputChoices;
    QStringList m_outputChoices;
    // Per combo box: the user picked another signal since the last load.
    QVector<bool> m_edited;
};

} // namespace plova
