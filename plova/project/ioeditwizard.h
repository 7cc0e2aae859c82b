#pragma once

#include "basewizard.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace doral {
class ModuleObject;
}
namespace senk {
class Spin;
}

namespace plova {

// The step that edits the IO signal in "plova.project.io._edit": name, description, the IO
// device it lives on, its type and its ports. The types offered and the highest port follow
// the device as the controller reports it in "plova.robot.io.device_list". Next checks the
// name and, for an output, that no port is driven by another output of the project on the
// same device or by a system output, then writes the fields into "_edit".
//
// A signal whose device the controller does not report (offline, device gone) keeps its
// device, type and ports until the operator chooses a device.
class PLOVA_EXPORT IoEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    IoEditWizard(BaseGuidePage *owner, QWidget *parent);

public slots:
    void refreshType();
    void refreshMax();
    bool next() override;
    bool previous() override;

private:
    void buildForm();
    void fillDevices();
    void refillDevices();
    void load();
    doral::ModuleObject *device() const;
    int deviceNumber() const;
    bool isOutput() const;
    bool isDigital() const;
    int portCount(bool output) const;
    bool checkPorts(int first, int last);
    void report(const QString &text);

    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
    QComboBox *m_cmbBoard = nullptr;
    QLabel *m_lblBoardType = nullptr;
    QLabel *m_lblBoardInputPort = nullptr;
    QLabel *m_lblBoardOutputPort = nullptr;
    QComboBox *m_cmbType = nullptr;
    QLabel *m_lblStart = nullptr;
    QLabel *m_lblEnd = nullptr;
    senk::Spin *m_spnStart = nullptr;
    senk::Spin *m_spnEnd = nullptr;
    bool m_storedBoard = false; // the signal's device is not reported: keep what it has
    int m_board = 0;
};

} // namespace plova
