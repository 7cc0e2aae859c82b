#pragma once

#include "frame/plovaglobal.h"
#include "project/basewizard.h"

#include <QJsonObject>

class QLabel;
class QPushButton;
class QRadioButton;

namespace senk {
class DoubleSpin;
}

namespace plova {

// The step that sets the payload of the tool in "plova.project.tool._edit": mass, centre of
// gravity, inertia axes and moments. In the page's "load" step the controller's load
// identification can run (its state "load_identing" locks the page's buttons, also when
// the step opens during a run) and its result can be taken over; in "input_load" the
// operator types the values. Next writes the form into the record's "load".
class PLOVA_EXPORT LoadWizard : public BaseWizard
{
    Q_OBJECT
public:
    LoadWizard(BaseGuidePage *owner, QWidget *parent);
    ~LoadWizard() override;

public slots:
    bool next() override;
    bool previous() override;
    bool cancel() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void startOrStop();
    void followState(const QString &state);
    void takeResult();
    // The form from a load ({"mass", "moment", "pose"}); missing fields read 0.
    void fill(const QJsonObject &load);
    QString pageState() const;

    QRadioButton *m_rdbEuler = nullptr;
    QWidget *m_wgtEuler = nullptr;
    QWidget *m_wgtQuaternion = nullptr;
    QPushButton *m_btnStart = nullptr;
    QLabel *m_lblStart = nullptr;
    QLabel *m_lblStartDuration = nullptr;
    senk::DoubleSpin *m_mass = nullptr;
    senk::DoubleSpin *m_centre[3] = {};
    senk::DoubleSpin *m_euler[3] = {};
    senk::DoubleSpin *m_quaternion[4] = {};
    senk::DoubleSpin *m_moment[3] = {};
};

} // namespace plova
