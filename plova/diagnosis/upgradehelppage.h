#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QJsonObject>
#include <QList>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace doral {
class NetworkObject;
class StateObject;
}

namespace plova {

// "Software Upgrade": uploads an upgrade package to the controller's upgrade service,
// exports the controller's data into a local folder, makes and restores a factory backup,
// reboots the controller's computer and erases its configuration, all over the channel
// "upgrade_tcp" (opened and closed by the connection option page only).
//
// Six widgets carry a named state ("enable", "doing", "disable", "finished", "timeout"):
// a widget is enabled exactly while it is "enable"; an operation puts its widget in
// "doing" until its reply ("finished") or its timer ("timeout"), and both pass at once to
// "enable" or "disable" by availability (user level, mode and motor power).
//
// A reply is acted on only while a command it answers is outstanding (sent and not yet
// answered, a timed-out one included); any other reply only reaches the module log. Each
// operation has one timer, restarted by each start and stopped by the reply.
class PLOVA_EXPORT UpgradeHelpPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    UpgradeHelpPage(QWidget *parentWidget, QObject *parent);
    ~UpgradeHelpPage() override;

    // What the file dialog and the folder dialog hand over.
    void choosePackage(const QString &path);
    void chooseExportFolder(const QString &path);

    // How long each operation may stay "doing" (ms).
    struct Timeouts {
        int upload = 600000;
        int exportData = 120000;
        int factoryBackup = 15000;
        int factoryRestore = 15000;
    };
    void setTimeouts(const Timeouts &timeouts);

    // The rewritten zkt copy of the last upload, until its transfer is answered.
    QString tmpPackagePath() const { return m_tmpPackagePath; }
    // The current state of a state widget ("enable", "doing", ...).
    static QString stateOf(QWidget *widget);
    // groupBoxBackup, btnReboot, groupBoxUpgrade, btnEraseConfig, btnBackupFacSettings,
    // btnRestoreFacSettings.
    QList<QWidget *> stateWidgets() const { return m_stateWidgets; }

    // The largest package sent (500 MiB).
    static constexpr qint64 MaxPackageSize = 524288000;

public slots:
    void updateAvailability() override;
    void onPackageSent();
    void onJsonReceived(const QJsonObject &json);
    void onFileReceived(const QString &path);
    void onBtnUpgrade();
    void onBtnExport();
    void onBtnBackupFacSettings();
    void onBtnRestoreFacSettings();
    void onBtnReboot();
    void onBtnEraseConfig();

protected:
    void init() override;

private:
    // A command whose reply is awaited, with the widget that shows it running.
    struct Operation {
        QWidget *widget = nullptr;
        QTimer *timer = nullptr; // null: no time limit
        QString timeoutText;     // the warning when the timer fires while still "doing"
        int outstanding = 0;     // sent and not yet answered
    };

    void buildForm();
    static bool isArchive(const QString &path);
    bool isAvailable(QWidget *widget) const;
    void selectPackage();
    void selectExportFolder();
    void onStateChanged(QWidget *widget, doral::StateObject *entered);
    void onUpgradeTimeout();
    void onOperationTimeout(Operation *operation);
    void setState(QWidget *widget, const QString &state);
    // Starts the operation's "doing" and its timer.
    void start(Operation *operation);
    // Takes a reply for the operation: false (logged) when none of its commands is waiting.
    bool take(Operation *operation, const QString &reply);
    // "finished", and the timer stopped.
    void finish(Operation *operation);
    bool isConnected() const;
    // False, with the warning, when the channel is not connected.
    bool checkConnected();
    bool sendCommand(const QJsonObject &command);
    bool ask(const QString &question) const;
    // Asks; on Ok sends {"cmd": command} when the channel is up. True when it was sent.
    bool confirmAndSend(const QString &question, const QString &command);
    void message(const QString &level, const QString &text);
    void showFor(QLabel *label, const QString &text, QTimer *hide);
    void removeCopy();
    // The upload ended before the service took the package.
    void uploadFailed(const QString &text);
    QStringList checkedCategories(const QList<QCheckBox *> &boxes) const;

    doral::NetworkObject *m_channel = nullptr;
    QTimer *m_upgradeTimer = nullptr;
    QString m_tmpPackagePath;
    QList<QWidget *> m_stateWidgets;

    Operation m_upload;   // "file_transfer"
    Operation m_apply;    // "upgrade"
    Operation m_export;   // a received file
    Operation m_backup;   // "backup_origin"
    Operation m_restore;  // "recover"
    Operation m_erase;    // "erase"

    QTimer *m_sendingHide = nullptr;
    QTimer *m_exportHide = nullptr;

    QGroupBox *m_groupBoxUpgrade = nullptr;
    QLineEdit *m_edtPath = nullptr;
    QPushButton *m_btnOpen = nullptr;
    QList<QCheckBox *> m_upgradeBoxes;
    QPushButton *m_btnUpload = nullptr;
    QLabel *m_lblSendingStatus = nullptr;
    QGroupBox *m_groupBoxBackup = nullptr;
    QList<QCheckBox *> m_exportBoxes;
    QLineEdit *m_edtExportPath = nullptr;
    QPushButton *m_btnOpenExport = nullptr;
    QPushButton *m_btnExport = nullptr;
    QLabel *m_lblExportStatus = nullptr;
    QPushButton *m_btnBackupFacSettings = nullptr;
    QPushButton *m_btnRestoreFacSettings = nullptr;
    QPushButton *m_btnReboot = nullptr;
    QPushButton *m_btnEraseConfig = nullptr;
};

} // namespace plova
