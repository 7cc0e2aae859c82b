#ifndef RCSIM_DETECTIONRESPONDER_H
#define RCSIM_DETECTIONRESPONDER_H

#include <QJsonObject>
#include <QObject>
#include <QUdpSocket>
#include <QVector>

#include <functional>

namespace rcsim {

// Answers discovery datagrams: {"t":"detect"} is answered to its sender with one datagram
// per message of the source ({"t":"rc","data":{...}}, {"t":"upgrade","data":{...}}), taken
// fresh for every answer.
class DetectionResponder : public QObject
{
    Q_OBJECT

public:
    using Source = std::function<QVector<QJsonObject>()>;

    explicit DetectionResponder(Source source, QObject *parent = nullptr);

    bool bind(const QHostAddress &address, quint16 port);
    void close();
    quint16 port() const;
    QString errorString() const;

signals:
    void detected(const QHostAddress &sender, quint16 senderPort);
    void rejected(const QString &reason);

private:
    void readPending();
    void answer(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);

    Source m_source;
    QUdpSocket m_socket;
};

} // namespace rcsim

#endif // RCSIM_DETECTIONRESPONDER_H
