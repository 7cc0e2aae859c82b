/*
 * Builds the connection settings page. A discovery box lays out cards for the controllers found on
 * the network, and two service boxes let the operator type an address for the controller or the
 * upgrade service and then connect or disconnect. A search (detect) clears the cards, asks the
 * controller manager to detect and opens a single-shot window. Controller answers arrive through
 * the detect command's model object and become cards at once; upgrade services are collected by
 * disk serial and get cards only when the window ends, and only if no controller card carries that
 * serial. init wires all of this and must run after construction, which builds only the widgets
 * and the timer.
 */
#include "connectionoptionpage.h"

#include "optionform.h"

#include "frame/buttontext.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllerinput.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/sidetree.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

using mestra::ControllerManager;
using mestra::ManagerHelper;
using mestra::SettingManager;
using mestra::ThemeManager;

namespace plova {

namespace {

const QString DetectCommand = QStringLiteral("system.controller.detect");
const QString UpgradeChannel = QStringLiteral("upgrade_tcp");
const QString DiscoveryChannel = QStringLiteral("rc_udp");
const QString ServerKey = QStringLiteral("server");
const QString UpgradeServerKey = QStringLiteral("upgrade_server");
const QString PictureGroup = QStringLiteral("option");
const QString UnknownPicture = QStringLiteral("unknown");
// Shown in the address fields while no connection was ever made.
const QString DefaultAddress = QStringLiteral("127.0.0.1");

ControllerManager *manager()
{
    return ControllerManager::instance();
}

void debugLine(const QString &text)
{
    doral::QLog(QLatin1String(doral::LogColour::Debug), doral::logPrefix(QLatin1Char('d')))
        << text;
}

QString settingIp(const QString &key)
{
    // An absent key or an absent "ip" gives an empty string.
    return SettingManager::getObj(key).value(QLatin1String("ip")).toString();
}

// "server" and "upgrade_server" hold normalised addresses; a card's address is compared in
// the same form.
bool isAddressOf(const QString &key, const QString &address)
{
    // An empty normalised address never matches, so a card with no address is never taken for the
    // connected controller, even when the setting is empty too.
    const QString normalised = mestra::addressText(QJsonValue(address));
    return !normalised.isEmpty() && mestra::addressText(QJsonValue(settingIp(key))) == normalised;
}

struct ServiceBox
{
    QLineEdit *address = nullptr;
    QLabel *state = nullptr;
    QPushButton *connect = nullptr;
};

// "Address" and its field, "State" and its label, then the connect button.
ServiceBox addServiceBox(QVBoxLayout *column, const QString &objectName, const QString &title,
                         const QString &suffix)
{
    QGroupBox *box = addOptionGroup(column, objectName, title);
    auto *grid = new QGridLayout(box);
    ServiceBox service;
    service.address = new QLineEdit(box);
    service.address->setObjectName(QStringLiteral("edt") + suffix);
    service.state = new QLabel(ConnectionOptionPage::tr("Disconnected"), box);
    // Plain text, so an address read from the settings is never taken for markup.
    service.state->setTextFormat(Qt::PlainText);
    service.connect = new QPushButton(ConnectionOptionPage::tr("Connect"), box);
    grid->addWidget(new QLabel(ConnectionOptionPage::tr("Address"), box), 0, 0);
    grid->addWidget(service.address, 0, 1);
    grid->addWidget(new QLabel(ConnectionOptionPage::tr("State"), box), 1, 0);
    grid->addWidget(service.state, 1, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(service.connect);
    row->addStretch(1);
    grid->addLayout(row, 2, 0, 1, 2);
    return service;
}

QString connectedText(const QString &key)
{
    const QJsonObject server = SettingManager::getObj(key);
    // A missing port is shown as 0.
    return ConnectionOptionPage::tr("Connected to [%1:%2]")
        .arg(server.value(QLatin1String("ip")).toString())
        .arg(server.value(QLatin1String("port")).toInt(0));
}

} // namespace

ConnectionOptionPage::ConnectionOptionPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("connection"), tr("Connection"), parentWidget,
                              parent)
    , m_detectWindow(new QTimer(this))
{
    buildForm();
    setTitle(label());
    // Shown only while a search window is open.
    m_lblDetecting->hide();
    // Cards go in a two-column grid with equal stretch, the layout that placeCard fills.
    m_robotsGrid = new QGridLayout(m_wgtRobots);
    m_robotsGrid->setContentsMargins(0, 0, 0, 0);
    m_robotsGrid->setColumnStretch(0, 1);
    m_robotsGrid->setColumnStretch(1, 1);
    // One window per search: detect starts it, and endDetectWindow runs once when it expires.
    m_detectWindow->setSingleShot(true);
    m_detectWindow->setInterval(DetectWindowMs);
    connect(m_detectWindow, &QTimer::timeout, this, &ConnectionOptionPage::endDetectWindow);
}

void ConnectionOptionPage::buildForm()
{
    const OptionColumns columns = makeOptionColumns(contentWgt(),
                                                    QStringLiteral("horizontalLayout"));

    QGroupBox *detection = addOptionGroup(columns.left, QStringLiteral("groupBox"),
                                          tr("Robot Service Detection"));
    auto *rows = new QVBoxLayout(detection);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    row->addWidget(new QLabel(tr("Bound IP:"), detection));
    m_lblLocalIp = new QLabel(tr("Unknown"), detection);
    m_lblLocalIp->setObjectName(QStringLiteral("lblLocalIp"));
    row->addWidget(m_lblLocalIp);
    row->addStretch(1);
    row = new QHBoxLayout;
    rows->addLayout(row);
    m_btnDetect = new QPushButton(tr("Seach Available Robots"), detection);
    m_btnDetect->setObjectName(QStringLiteral("btnDetect"));
    m_lblDetecting = new QLabel(tr("Detecting..."), detection);
    m_lblDetecting->setObjectName(QStringLiteral("lblDetecting"));
    QFont italic = m_lblDetecting->font();
    italic.setItalic(true);
    m_lblDetecting->setFont(italic);
    row->addWidget(m_btnDetect);
    row->addWidget(m_lblDetecting);
    row->addStretch(1);
    m_wgtRobots = new QWidget(detection);
    m_wgtRobots->setObjectName(QStringLiteral("wgtRobots"));
    rows->addWidget(m_wgtRobots);

    const ServiceBox controller = addServiceBox(columns.left, QStringLiteral("groupBox_3"),
                                                tr("Controller Service"), QStringLiteral("IP"));
    m_edtIP = controller.address;
    m_lblConnectionState = controller.state;
    m_lblConnectionState->setObjectName(QStringLiteral("lblConnectionState"));
    m_btnConnectRC = controller.connect;
    m_btnConnectRC->setObjectName(QStringLiteral("btnConnectRC"));
    const ServiceBox upgrade = addServiceBox(columns.left, QStringLiteral("groupBox_2"),
                                             tr("Upgrade Service"), QStringLiteral("UpgradeIP"));
    m_edtUpgradeIP = upgrade.address;
    m_lblUpgradeConnectionState = upgrade.state;
    m_lblUpgradeConnectionState->setObjectName(QStringLiteral("lblUpgradeConnectionState"));
    m_btnConnectUpgradeServer = upgrade.connect;
    m_btnConnectUpgradeServer->setObjectName(QStringLiteral("btnConnectUpgradeServer"));

    // The link target "option.base" is what init hands to the option node of the side tree when
    // the link is activated; "base" is the name the basic setup page is created with.
    const QString link = QStringLiteral(
        "<a href=\"option.base\"><span style=\"text-decoration: underline; color:#0000ff;\">"
        "%1</span></a>");
    m_lblNote = addOptionNote(
        columns.right, QStringLiteral("lblNote"), tr("Robot Service Detection"),
        tr("System will detect any prepared robot with valid conntion to bound IP, you can ")
                .toHtmlEscaped()
            + link.arg(tr("click here to change bound IP").toHtmlEscaped())
            + tr(", this operation will take effect after restart.").toHtmlEscaped());
    // Without mouse interaction on links, the label would not emit linkActivated.
    m_lblNote->setTextInteractionFlags(Qt::TextBrowserInteraction);
    addOptionNote(columns.right, QStringLiteral("lblNote_2"), tr("Controller Service"),
                  tr("Each robot starts an independent controller service after every "
                     "hardware prepared.")
                      .toHtmlEscaped());
    addOptionNote(columns.right, QStringLiteral("lblNote_3"), tr("Upgrade Service"),
                  tr("The upgrade service keeps running, so that the contoller program can be "
                     "upgraded at any time.")
                      .toHtmlEscaped());
    finishOptionColumns(columns);
}

QString ConnectionOptionPage::pictureName(const QString &robotType)
{
    // Anchored at both ends, so the whole name must consist of lower-case letters, digits or
    // underscores.
    static const QRegularExpression plainName(QStringLiteral("\\A[a-z0-9_]+\\z"));
    const QString lower = robotType.toLower();
    QString name = UnknownPicture;
    if (lower.startsWith(QLatin1String("plova")))
        name = QString(lower).remove(QStringLiteral("zent"));
    else if (lower.startsWith(QLatin1String("qz")))
        name = QStringLiteral("qz");
    // The type comes from any peer on the network and names a resource.
    return plainName.match(name).hasMatch() ? name : UnknownPicture;
}

QString ConnectionOptionPage::cardText(const QString &type, const QString &version,
                                       const QString &address, const QString &alias)
{
    // Every part comes from the network, so each is HTML-escaped before it joins the rich-text
    // card.
    const QString separator = QStringLiteral(" \u00b7 ");
    QString line;
    if (!type.isEmpty())
        line += type.toHtmlEscaped() + separator;
    if (!version.isEmpty())
        line += version.toHtmlEscaped() + separator;
    // Type "T", version "1.0" and no alias give one paragraph, "T · 1.0 · addr". An empty type or
    // version is left out together with its separator.
    line += address.isEmpty() ? tr("Unknown").toHtmlEscaped() : address.toHtmlEscaped();
    QString text = QStringLiteral("<p>%1</p>").arg(line);
    if (!alias.isEmpty())
        text += QStringLiteral("<p>%1</p>").arg(alias.toHtmlEscaped());
    return text;
}

void ConnectionOptionPage::init()
{
    mestra::BaseSettingPage::init();
    connectController();
    connectUpgradeChannel();
    showLocalAddress();
    // The link's target is written into the model object at the option node, with this page as the
    // writer.
    connect(m_lblNote, &QLabel::linkActivated, this, [this](const QString &link) {
        doral::ModuleManager::rootMobj()->set(this, mestra::SideTree::pageNodePath(
                                                        QStringLiteral("option")),
                                              link);
    });
    connectDiscovery();
    // toString's default applies when "ip" is absent or not a string, so a station that never
    // connected shows DefaultAddress.
    m_edtIP->setText(SettingManager::getObj(ServerKey)
                         .value(QLatin1String("ip")).toString(DefaultAddress));
    m_edtUpgradeIP->setText(SettingManager::getObj(UpgradeServerKey)
                                .value(QLatin1String("ip")).toString(DefaultAddress));
    // The connect buttons are wired last, after the fields hold their first values.
    connect(m_btnConnectRC, &QPushButton::clicked, this, &ConnectionOptionPage::connectTyped);
    connect(m_btnConnectUpgradeServer, &QPushButton::clicked, this,
            &ConnectionOptionPage::connectTypedUpgrade);
}

void ConnectionOptionPage::connectController()
{
    connect(manager(), &ControllerManager::rcConnected, this, [this] {
        // The state text and the field are read back from the "server" setting rather than from
        // what was typed.
        m_lblConnectionState->setText(connectedText(ServerKey));
        m_btnConnectRC->setText(tr("Disconnect"));
        m_edtIP->setText(settingIp(ServerKey));
    });
    connect(manager(), &ControllerManager::rcDisconnected, this, [this] {
        m_lblConnectionState->setText(tr("Disconnected"));
        // The address field keeps its text, so the last address stays ready for the next connect.
        m_btnConnectRC->setText(tr("Connect"));
    });
}

void ConnectionOptionPage::connectUpgradeChannel()
{
    manager(); // registers the channel
    doral::NetworkObject *channel = doral::net(UpgradeChannel);
    // A channel without a socket gets no state updates on the upgrade labels; the JSON handler
    // below is connected either way.
    if (QAbstractSocket *socket = channel->socket()) {
        connect(socket, &QAbstractSocket::connected, this,
                &ConnectionOptionPage::onUpgradeServerConnected);
        connect(socket, &QAbstractSocket::disconnected, this,
                &ConnectionOptionPage::onUpgradeServerDisconnected);
    }
    // Every JSON package from the upgrade channel passes through occupiedCheck.
    connect(channel->handle(), &doral::NetworkHandle::jsonObtained, this,
            &ConnectionOptionPage::occupiedCheck);
}

void ConnectionOptionPage::connectDiscovery()
{
    connect(m_btnDetect, &QPushButton::clicked, this, &ConnectionOptionPage::detect);
    // This model object holds the answer to the detect command. addRc turns each change of it into
    // a new card or a refreshed one, read from the object itself with no upgrade JSON.
    doral::ModuleObject *answer = manager()->notifyMobj(DetectCommand);
    // Direct: the card is there as soon as the answer is.
    connect(answer, &doral::ModuleObject::changed, this,
            [this, answer] { addRc(answer, QJsonObject()); }, Qt::DirectConnection);
    // Upgrade services are only collected here; their cards wait for endDetectWindow.
    connect(manager(), &ControllerManager::upgradeServerDetected, this,
            &ConnectionOptionPage::addUpgrade);
}

// The address the discovery socket is bound to; it may be bound only once a search starts.
void ConnectionOptionPage::showLocalAddress()
{
    doral::NetworkObject *channel = doral::net()->get(DiscoveryChannel);
    QAbstractSocket *socket = channel ? channel->socket() : nullptr;
    // An unbound socket leaves the label as it was, which is "Unknown" before the first search.
    if (socket && socket->state() == QAbstractSocket::BoundState)
        m_lblLocalIp->setText(socket->localAddress().toString());
}

void ConnectionOptionPage::detect()
{
    // A click during a search, whether in the manager's detection or the page's window, is
    // ignored, so cards are not cleared while a search is running.
    if (manager()->isDetecting() || m_detectWindow->isActive())
        return;
    clearRc();
    m_lblDetecting->show();
    manager()->startDetecting();
    // Read after startDetecting, since the socket may become bound only once a search starts.
    showLocalAddress();
    m_detectWindow->start();
}

// Upgrade services that no controller card stands for get a card of their own.
void ConnectionOptionPage::endDetectWindow()
{
    m_lblDetecting->hide();
    // m_upgrades is keyed by disk serial, and m_serials holds the serial of each controller card.
    // An upgrade service whose machine already has a controller card is therefore skipped.
    for (auto it = m_upgrades.cbegin(); it != m_upgrades.cend(); ++it) {
        if (!m_serials.contains(it.key()))
            addRc(doral::ModuleManager::emptyMobj(), it.value());
    }
}

QFrame *ConnectionOptionPage::cardAt(int row, int column) const
{
    QLayoutItem *item = m_robotsGrid->itemAtPosition(row, column);
    // Null when the cell is empty or holds something other than a QFrame.
    return item ? qobject_cast<QFrame *>(item->widget()) : nullptr;
}

void ConnectionOptionPage::clearRc()
{
    // The per-card connections made in buildCard have a card button as receiver, so they end once
    // the cards are deleted.
    mestra::clearWgtContent(m_wgtRobots);
    // addRc keeps m_cards, m_serials and m_cardCount in step by index, so all of them are reset
    // together.
    m_cardCount = 0;
    m_serials.clear();
    m_upgrades.clear();
    m_cards.clear();
}

void ConnectionOptionPage::addUpgrade(QJsonObject json)
{
    // Every detected service is logged, including those dropped below.
    debugLine(QStringLiteral("n: ")
              + QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    const QJsonValue serial = json.value(QLatin1String("disk_serial_number"));
    // A service that sends no serial cannot be keyed and is ignored.
    if (serial.isUndefined())
        return;
    const QString key = serial.toString();
    // Once MaxUpgradeServers entries are held, a new serial is dropped, while a serial already
    // held still replaces its entry.
    if (!m_upgrades.contains(key) && m_upgrades.size() >= MaxUpgradeServers) {
        debugLine(QStringLiteral("upgrade service dropped: %1 are shown already")
                      .arg(MaxUpgradeServers));
        return;
    }
    m_upgrades.insert(key, json);
}

void ConnectionOptionPage::addRc(doral::ModuleObject *rc_mobj, QJsonObject upgrade_json)
{
    // A controller answer gives its first listed address; upgrade JSON gives the ip of the first
    // entry of its eth array.
    const QString address = upgrade_json.isEmpty()
        ? rc_mobj->rmobj(QStringLiteral("addr_list.#0"))->getString()
        : upgrade_json.value(QLatin1String("eth")).toArray().first().toObject()
              .value(QLatin1String("ip")).toString();
    const QString rcSerial = rc_mobj->cmobj(QStringLiteral("disk_serial_number"))->getString();
    // For an upgrade card the key serial comes from the upgrade JSON. m_serials always gets
    // rcSerial, the serial read from the controller model object.
    const QString serial = upgrade_json.isEmpty()
        ? rcSerial
        : upgrade_json.value(QLatin1String("disk_serial_number")).toString();

    // The same controller answering again refreshes its card where it stands.
    for (int i = 0; i < m_cards.size(); ++i) {
        Card &card = m_cards[i];
        // A card is refreshed only when both serial and address match; the same serial at a new
        // address gets a new card.
        if (!card.frame || card.serial != serial || card.address != address)
            continue;
        QFrame *old = card.frame;
        m_robotsGrid->removeWidget(old);
        // The old frame is hidden at once, and deleted later from the event loop rather than
        // inside this call.
        old->hide();
        old->deleteLater();
        card.frame = buildCard(rc_mobj, address);
        // The new frame takes the old one's index, so it lands in the same grid cell.
        placeCard(card.frame, i);
        m_serials[i] = rcSerial;
        return;
    }
    // Only new cards count against MaxCards; the refreshes above are never dropped.
    if (m_cardCount >= MaxCards) {
        debugLine(QStringLiteral("controller card dropped: %1 are shown already").arg(MaxCards));
        return;
    }
    QFrame *frame = buildCard(rc_mobj, address);
    placeCard(frame, m_cardCount);
    // m_cards, m_serials and m_cardCount grow together, so index m_cardCount is the card's
    // position in each of them.
    m_cards.append({frame, serial, address});
    m_serials.append(rcSerial);
    ++m_cardCount;
}

QFrame *ConnectionOptionPage::buildCard(doral::ModuleObject *rc, const QString &address)
{
    auto *card = new QFrame(m_wgtRobots);
    card->setObjectName(QStringLiteral("wgtRobotCard"));
    card->setFrameShape(QFrame::Box);
    card->setFrameShadow(QFrame::Sunken);
    auto *grid = new QGridLayout(card);
    grid->setSpacing(ThemeManager::getSize(9));

    const QString type = rc->cmobj(QStringLiteral("robot_type"))->getString();
    QString picture = pictureName(type);
    // A type that passes pictureName but has no icon in the "option" group still falls back to the
    // unknown picture.
    if (ThemeManager::iconPath(PictureGroup, picture).isEmpty())
        picture = UnknownPicture;
    auto *image = new QLabel(card);
    image->setObjectName(QStringLiteral("lblPicture"));
    image->setProperty("picture", picture);
    image->setScaledContents(true);
    image->setFixedSize(ThemeManager::getSize(200), ThemeManager::getSize(200));
    image->setPixmap(ThemeManager::getIconPixmap(PictureGroup, picture));
    grid->addWidget(image, 0, 0, Qt::AlignCenter);

    auto *text = new QLabel(cardText(type, rc->cmobj(QStringLiteral("version"))->getString(),
                                     address, rc->cmobj(QStringLiteral("alias"))->getString()),
                            card);
    text->setObjectName(QStringLiteral("lblText"));
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    grid->addWidget(text, 1, 0, Qt::AlignCenter);

    auto *row = new QHBoxLayout;
    auto *button = new QPushButton(tr("Connect"), card);
    button->setObjectName(QStringLiteral("btnConnect"));
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
    grid->addLayout(row, 2, 0);

    const QString occupied = rc->cmobj(QStringLiteral("occupied_addr"))->getString();
    // An occupied controller gets a disabled button showing the occupant's address and no
    // connections, so its card never follows connect or disconnect.
    if (!occupied.isEmpty()) {
        button->setText(buttonText(tr("Occupied by: %1").arg(occupied)));
        button->setEnabled(false);
        return card;
    }
    connect(button, &QPushButton::clicked, this, [this, address] { connectCard(address); });
    // These connections use the button as receiver, so they end with the card.
    connect(manager(), &ControllerManager::rcConnected, button, [button, address] {
        // Only the card whose address matches the stored server address turns to Disconnect.
        if (isAddressOf(ServerKey, address))
            button->setText(tr("Disconnect"));
    });
    connect(manager(), &ControllerManager::rcDisconnected, button, [button] {
        // Disabled buttons belong to occupied controllers and keep their occupied text.
        if (button->isEnabled())
            button->setText(tr("Connect"));
    });
    return card;
}

// Two cards to a row, left to right and top to bottom.
void ConnectionOptionPage::placeCard(QFrame *card, int index)
{
    // Index 3 goes to row 1, column 1; index 4 starts row 2 in column 0.
    m_robotsGrid->addWidget(card, index / 2, index % 2);
}

void ConnectionOptionPage::connectCard(const QString &address)
{
    if (!manager()->isConnected()) {
        // The controller and its upgrade service at the same address.
        manager()->connectToRC(address, address);
        return;
    }
    // A click on another card while connected only warns; the current link is kept.
    if (!isAddressOf(ServerKey, address)) {
        ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                tr("Please disconnect current robot"));
        return;
    }
    // A click on the connected card disconnects, after the project check.
    if (mayDisconnect())
        manager()->disconnectFromRC();
}

// Unbuilt changes of the project are lost to the controller when the link ends: ask first.
bool ConnectionOptionPage::mayDisconnect()
{
    KNHelper *helper = KNHelper::instance();
    // With no project helper, or with a built project, nothing would be lost, so no question is
    // asked.
    if (!helper || helper->isBuilt())
        return true;
    return ManagerHelper::askOk(QStringLiteral("warning"),
                                tr("Project has changed, are you sure to disconnect from "
                                   "robot controller?"));
}

void ConnectionOptionPage::connectTyped()
{
    // The same button toggles: while connected it disconnects, otherwise it connects to the typed
    // address.
    if (manager()->isConnected()) {
        if (mayDisconnect())
            manager()->disconnectFromRC();
        return;
    }
    const QString address = m_edtIP->text().trimmed();
    if (address.isEmpty()) {
        ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                tr("Please enter the address of the controller."));
        return;
    }
    // An empty upgrade address is passed; the upgrade box has its own button.
    manager()->connectToRC(address, QString());
}

void ConnectionOptionPage::connectTypedUpgrade()
{
    doral::NetworkObject *channel = doral::net(UpgradeChannel);
    // Toggles like connectTyped, but on the upgrade channel alone and without the project check.
    if (channel->isConnected()) {
        channel->tryDisconnectFromHost();
        return;
    }
    const QString address = m_edtUpgradeIP->text().trimmed();
    if (address.isEmpty()) {
        ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                tr("Please enter the address of the upgrade service."));
        return;
    }
    // The controller address is passed empty, the mirror of connectTyped.
    manager()->connectToRC(QString(), address);
}

void ConnectionOptionPage::occupiedCheck(const QJsonObject &package)
{
    // Only a package whose "connect" field is "fail" is acted on; every other package is ignored.
    if (package.value(QLatin1String("connect")).toString() != QLatin1String("fail"))
        return;
    // The link is dropped before the error is shown.
    doral::net(UpgradeChannel)->tryDisconnectFromHost();
    ManagerHelper::throwLog(this, QStringLiteral("error"),
                            tr("Upgrade Server connection is already occupied!"));
}

void ConnectionOptionPage::onUpgradeServerConnected()
{
    m_btnConnectUpgradeServer->setText(tr("Disconnect"));
    // As in the controller box, the state and the field are read from the "upgrade_server"
    // setting.
    m_lblUpgradeConnectionState->setText(connectedText(UpgradeServerKey));
    m_edtUpgradeIP->setText(settingIp(UpgradeServerKey));
}

void ConnectionOptionPage::onUpgradeServerDisconnected()
{
    m_btnConnectUpgradeServer->setText(tr("Connect"));
    // The field keeps its last address, as in the controller box.
    m_lblUpgradeConnectionState->setText(tr("Disconnected"));
}

} // namespace plova
