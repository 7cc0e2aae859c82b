#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QPointer>
#include <QUrl>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTimer;

namespace plova {

// The update page ("update", engineering mode only): browses the folder listing of an update
// server, lets the engineer pick a ".zip" package and hands its address to the update
// program, which installs it and starts the station again; the station then closes.
class PLOVA_EXPORT UpdateOptionPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    // How long a listing may take; what has arrived by then is shown.
    static constexpr int LoadTimeoutMs = 3000;
    // The most of a listing that is read.
    static constexpr qint64 ListingLimit = 1024 * 1024;

    UpdateOptionPage(QWidget *parentWidget, QObject *parent = nullptr);

    // The update program: PLOVA_UPDATER when set (tests point it at a recorder), else
    // "DoralUpdate" beside the station's program.
    static QString updaterProgram();
    // The listing address the page starts with: the host of the setting "update_host"
    // (127.0.0.1 when unset), port 8000, path "/Quillo/".
    static QString startUrl();

public slots:
    void render() override;
    void loadUrl();
    void checkLink(const QString &link);
    void updateHMI();

private:
    void buildForm();
    void readListing();
    void showListing();

    QNetworkAccessManager *m_network = nullptr;
    QLineEdit *m_edtUrl = nullptr;
    QPushButton *m_btnLoad = nullptr;
    QPushButton *m_btnUpdate = nullptr;
    QLabel *m_lblContent = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timeout = nullptr;
    QByteArray m_body;
    bool m_timedOut = false;
    QUrl m_folder; // the folder whose listing is shown, ending in "/"
};

} // namespace plova
