#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QJsonValue;
class QLineEdit;
class QPushButton;

namespace senk {
class EnableButton;
class Spin;
} // namespace senk

namespace plova {

// The basic setup page ("base"): language, start with the desktop session, the address that
// discovery binds to, the workspace folder and the refresh interval of the 3-D view. Each
// setting is written to the station settings the moment it is changed; most take effect at
// the next start, as the page's notes say. A change the settings file cannot take, as a
// start-up entry that cannot be written, is reported in the log pop-up. The page exchanges
// nothing with the controller.
class PLOVA_EXPORT BaseOptionPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    BaseOptionPage(QWidget *parentWidget, QObject *parent = nullptr);

    QComboBox *languageBox() const { return m_cmbLanguage; }
    senk::EnableButton *autoStartSwitch() const { return m_btnEnableAutoStart; }
    QComboBox *ipBox() const { return m_cmbIp; }
    QLineEdit *workspaceEdit() const { return m_edtWorkspace; }
    QPushButton *openWorkspaceButton() const { return m_btnOpenWorkspace; }
    QPushButton *changeWorkspaceButton() const { return m_btnChangeWorkspace; }
    senk::Spin *intervalSpin() const { return m_spnInterval; }

public slots:
    void init() override;

private:
    void buildForm();
    void initLanguage();
    void initAutoStart();
    void initBoundIp();
    void initWorkspace();
    void initInterval();
    void setAutoStart(const QString &name, const QString &programPath, bool on);
    void store(const QString &key, const QJsonValue &value);
    void reportError(const QString &text);
    void chooseWorkspace();

    QComboBox *m_cmbLanguage = nullptr;
    senk::EnableButton *m_btnEnableAutoStart = nullptr;
    QComboBox *m_cmbIp = nullptr;
    QLineEdit *m_edtWorkspace = nullptr;
    QPushButton *m_btnOpenWorkspace = nullptr;
    QPushButton *m_btnChangeWorkspace = nullptr;
    senk::Spin *m_spnInterval = nullptr;
};

} // namespace plova
