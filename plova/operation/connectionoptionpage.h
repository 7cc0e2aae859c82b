#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace doral {
class ModuleObject;
}

namespace plova {

// The connection page ("connection"): finds the controllers on the network and connects the
// station to one of them, or to a typed address, and connects the upgrade service beside a
// controller. The controller manager makes, keeps and drops the connections; the page
// starts discovery, shows each answer as a card (picture, a line of text, a connect
// button) and follows the manager's connected and disconnected signals.
class PLOVA_EXPORT ConnectionOptionPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    // Cards and upgrade services a discovery may show: a flood of answers from one peer
    // cannot grow the page without bound.
    static constexpr int MaxCards = 64;
    static constexpr int MaxUpgradeServers = 64;
    static constexpr int DetectWindowMs = 1000;

    ConnectionOptionPage(QWidget *parentWidget, QObject *parent = nullptr);

    // The picture of a robot type: "plova…" without "zent", "qz…", else "unknown"; a name
    // with characters other than [a-z0-9_] is "unknown".
    static QString pictureName(const QString &robotType);
    // The card's rich text, every part from the network escaped: type, version and address
    // joined by " · " (the address "Unknown" when empty), then the alias in a paragraph of
    // its own.
    static QString cardText(const QString &type, const QString &version, const QString &address,
                            const QString &alias);

    int cardCount() const { return m_cardCount; }
    QWidget *robotsWidget() const { return m_wgtRobots; }
    // The card at a place of the grid, null when there is none.
    QFrame *cardAt(int row, int column) const;
    QPushButton *detectButton() const { return m_btnDetect; }
    QLabel *detectingLabel() const { return m_lblDetecting; }
    QLabel *localIpLabel() const { return m_lblLocalIp; }
    QLineEdit *controllerEdit() const { return m_edtIP; }
    QLabel *controllerStateLabel() const { return m_lblConnectionState; }
    QPushButton *controllerButton() const { return m_btnConnectRC; }
    QLineEdit *upgradeEdit() const { return m_edtUpgradeIP; }
    QLabel *upgradeStateLabel() const { return m_lblUpgradeConnectionState; }
    QPushButton *upgradeButton() const { return m_btnConnectUpgradeServer; }
    QLabel *detectionNote() const { return m_lblNote; }

public slots:
    void init() override;
    void addRc(doral::ModuleObject *rc_mobj, QJsonObject upgrade_json);
    void clearRc();
    void addUpgrade(QJsonObject json);
    void onUpgradeServerConnected();
    void onUpgradeServerDisconnected();

private:
    struct Card
    {
        QPointer<QFrame> frame;
        QString serial;
        QString address;
    };

    void buildForm();
    void connectController();
    void connectUpgradeChannel();
    void connectDiscovery();
    void showLocalAddress();
    void detect();
    void endDetectWindow();
    QFrame *buildCard(doral::ModuleObject *rc, const QString &address);
    void placeCard(QFrame *card, int index);
    void connectCard(const QString &address);
    void connectTyped();
    void connectTypedUpgrade();
    bool mayDisconnect();
    void occupiedCheck(const QJsonObject &package);

    QLabel *m_lblLocalIp = nullptr;
    QPushButton *m_btnDetect = nullptr;
    QLabel *m_lblDetecting = nullptr;
    QWidget *m_wgtRobots = nullptr;
    QGridLayout *m_robotsGrid = nullptr;
    QLineEdit *m_edtIP = nullptr;
    QLabel *m_lblConnectionState = nullptr;
    QPushButton *m_btnConnectRC = nullptr;
    QLineEdit *m_edtUpgradeIP = nullptr;
    QLabel *m_lblUpgradeConnectionState = nullptr;
    QPushButton *m_btnConnectUpgradeServer = nullptr;
    QLabel *m_lblNote = nullptr;
    QTimer *m_detectWindow = nullptr;

    int m_cardCount = 0;
    QStringList m_serials;
    QHash<QString, QJsonObject> m_upgrades;
    QVector<Card> m_cards;
};

} // namespace plova
