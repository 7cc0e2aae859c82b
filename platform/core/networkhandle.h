#ifndef DORAL_CORE_NETWORKHANDLE_H
#define DORAL_CORE_NETWORKHANDLE_H

#include <core/coreglobal.h>
#include <core/savefile.h>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

namespace doral {

// The receiving side of a channel: it cuts the byte stream into packages and tells what
// arrived. Package type Framed (the default) reads packages of 1 byte kind (1 JSON object,
// 2 file), a 4-byte big-endian body length and the body; a file body is a 2-byte name
// length, the name and the bytes. Package type Raw hands over every block as it comes.
class DORAL_CORE_EXPORT NetworkHandle : public QObject
{
    Q_OBJECT
public:
    enum PackageType { Framed = 0, Raw = 1 };
    enum PackageKind { JsonPackage = 1, FilePackage = 2 };
    // Largest body accepted or sent; bigger lengths are refused before any allocation.
    static constexpr quint32 MaxFileBody = 1u << 30;
    static constexpr quint32 MaxJsonBody = 64u << 20;

    explicit NetworkHandle(QObject *parent = nullptr);
    ~NetworkHandle() override;

    void setPackageType(int type);
    int packageType() const { return m_type; }
    bool isConnected() const { return m_connected; }

    // The bare file name a received name is stored under; empty when refused.
    static QString safeFileName(const QString &remoteName);
    // name, or when a file (or link) of that name is in the working folder already, the
    // first free "stem-N.ext": a received file never replaces one that is there.
    static QString freeFileName(const QString &name);

signals:
    void rawObtained(const QByteArray &bytes);
    void jsonObtained(const QJsonObject &object);
    // path: the bare file name, stored in the working folder.
    void fileObtained(const QString &path);
    // A file package has been handed to the network completely.
    void packageSent();
    void packetError(const QString &text);

private:
    friend class NetworkObject;
    enum Stage { Header, JsonBody, FileName, FileData };

    void setConnected(bool on) { m_connected = on; }
    // Feeds received bytes; false when the stream is broken and must be closed.
    bool feed(const QByteArray &bytes);
    bool readHeader();
    void readJsonBody();
    bool readFileName();
    void readFileData();
    bool fail(const QString &text);
    void dropFile();

    int m_type = Framed;
    bool m_connected = false;
    QByteArray m_buffer;
    Stage m_stage = Header;
    quint32 m_bodyLeft = 0;
    QString m_fileName;
    SaveFile *m_file = nullptr;
};

} // namespace doral

#endif
