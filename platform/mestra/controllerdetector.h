#pragma once

#include "mestra_global.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVector>

class QUdpSocket;

namespace mestra {

// Discovery of controllers and upgrade services over UDP, on the process's channel
// "rc_udp". When the first search starts, the socket binds to the setting "local".ip (absent: loopback; empty: any IPv4
// address) and port "detect_port" (default 5052). start() sends {"t":"detect"} to every
// target and opens a window of kWindowMs; answers to that socket count only while it is
// open (anything else is dropped):
//   {"t":"rc","data":{...}}      -> controllerFound(checked data)
//   {"t":"upgrade","data":{...}} -> upgradeServerFound(checked announcement)
// Targets: the setting "detect_targets" ([{"ip", "port"}], port default 5053) when present;
// else the broadcast address of the interface that holds "local".ip, and 127.0.0.1 while
// that setting is absent, empty or a loopback address.
class MESTRA_CORE_EXPORT ControllerDetector : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowMs = 1000;
    static constexpr quint16 kDefaultLocalPort = 5052;
    static constexpr quint16 kDefaultControllerPort = 5053;

    struct Target {
        QHostAddress address;
        quint16 port = kDefaultControllerPort;
    };

    explicit ControllerDetector(QObject *parent = nullptr);

    // Registers the channel (once per process); false when there is none. The socket stays
    // unbound until the first search.
    bool setUp();
    // Binds the socket when it is not yet (a failed bind is logged and sends nothing), sends
    // the discovery datagram to every target and opens the 1000 ms window.
    void start();
    bool isDetecting() const { return m_window.isActive(); }
    QUdpSocket *socket() const;

    static QHostAddress localAddress();
    static QVector<Target> targets();

signals:
    void controllerFound(const QJsonObject &data);
    void upgradeServerFound(const QJsonObject &announcement);
    void rejected(const QString &reason);

private:
    bool bind();
    void onDatagram(const QByteArray &datagram);

    QTimer m_window;
};

} // namespace mestra
