/*
 * Test helpers for the updater. StaticServer runs Python's http.server as a child process on a
 * free loopback port and learns the port from its first line of output. RawServer is an in-process
 * QTcpServer that answers every request in one fixed broken way, and answers requests for .sha256
 * and .sig files with 404. makeZip has the test's Python script build packages. treeDigest turns a
 * folder into sorted text of paths and SHA-256 hashes, so two trees can be compared as byte
 * arrays.
 */
#ifndef TESTS_UPDATER_UPDATEFIXTURE_H
#define TESTS_UPDATER_UPDATEFIXTURE_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Python's static file server on 127.0.0.1 with a free port, serving one folder.
class StaticServer
{
public:
    explicit StaticServer(const QString &folder)
    {
        // Merging the channels lets the port announcement be read whichever stream it is printed
        // on.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                         QStringLiteral("0"), QStringLiteral("--bind"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder});
        static const QRegularExpression port(QStringLiteral("port (\\d+)"));
        QByteArray first;
        // Reads until a whole line has arrived, or until 60 s pass with no new output. If python3
        // never starts, first stays empty, the match fails and m_port ends up 0.
        while (!first.contains('\n') && m_process.waitForReadyRead(60000))
            first += m_process.readAll();
        m_port = port.match(QString::fromUtf8(first)).captured(1).toInt();
    }
    ~StaticServer()
    {
        m_process.kill();
        // Waits up to 5 s so the killed child is reaped before the QProcess is destroyed.
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString url(const QString &path) const
    {
        // path is inserted as given, so it should not begin with a slash.
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
    }

private:
    QProcess m_process;
    int m_port = 0;
};

// A server that answers one way, whatever is asked: for bodies that break off, stall, trickle or
// redirect.
class RawServer : public QTcpServer
{
public:
    enum Mode { Truncated, Stall, Slow, RedirectToFile };
    RawServer(Mode mode, const QByteArray &body) : m_mode(mode), m_body(body)
    {
        // Listens on loopback on a port the OS chooses; url() reads it back through serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several queued connections, so all of them
            // are drained.
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }
    // Used only in Slow mode: the body goes out in slowSteps pieces, one every slowInterval ms, so
    // about 800 ms in all with the defaults.
    int slowSteps = 8;
    int slowInterval = 100;

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // readyRead can fire several times per connection. Nothing is sent until the end of the
        // headers is seen, and the "answered" property keeps a socket from being answered twice.
        if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray requestLine = request.left(request.indexOf("\r\n"));
        // The request line looks like "GET /x.zip.sha256 HTTP/1.1". The trailing space matches
        // only when the suffix ends the path.
        if (requestLine.contains(".sha256 ") || requestLine.contains(".sig ")) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // Content-Length always announces the whole body, so Truncated and Stall deliver fewer
        // bytes than they promise.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: "
            + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n";
        switch (m_mode) {
        case Truncated:
            // A 1000-byte body sends 500 bytes, then closes.
            socket->write(head + m_body.left(m_body.size() / 2));
            socket->disconnectFromHost();
            break;
        case Stall:
            socket->write(head + m_body.left(10)); // then nothing, connection kept
            break;
        case Slow: {
            socket->write(head);
            // The timer is parented to the socket, so it is deleted along with the socket.
            auto *timer = new QTimer(socket);
            // The counter is shared so that every run of the copied lambda sees how much has
            // already been sent.
            auto sent = std::make_shared<int>(0);
            // Ceiling division: 1000 bytes over 8 steps gives 125 per piece. 1001 bytes gives 126,
            // leaving a last piece of 119. For an empty body the piece is 0, and the first tick
            // closes at once.
            const int piece = (m_body.size() + slowSteps - 1) / slowSteps;
            connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent, piece] {
                socket->write(m_body.mid(*sent, piece));
                *sent += piece;
                if (*sent >= m_body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(slowInterval);
            break;
        }
        case RedirectToFile:
            // Redirects to a local file: URL instead of another http one.
            socket->write("HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            break;
        }
    }
    Mode m_mode;
    QByteArray m_body;
};

// Writes a package of the given case with the test's zip script.
inline bool makeZip(const QString &out, const QString &kind)
{
    // If DORAL_TEST_SOURCE_DIR is unset, the path becomes just "/makezip.py".
    const QString script = QString::fromLocal8Bit(qgetenv("DORAL_TEST_SOURCE_DIR"))
        + QStringLiteral("/makezip.py");
    // Only exit code 0 counts as success. A python3 that cannot start (-2) or that crashes (-1)
    // gives false.
    return QProcess::execute(QStringLiteral("python3"), {script, out, kind}) == 0;
}

// A digest of a folder tree: every path with its kind and content, in order; the updater's
// own "update" folder is left out.
inline QByteArray treeDigest(const QString &folder)
{
    QStringList lines;
    // Hidden and System are included so that dotfiles and special entries count as well.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(path);
        // The iterator still descends into "update", but every entry under it is dropped here.
        if (relative == QLatin1String("update") || relative.startsWith(QLatin1String("update/")))
            continue;
        QByteArray content;
        // Only regular files are hashed. A file that cannot be opened gets an empty hash, the same
        // as a folder.
        if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                content = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                              .toHex();
        }
        // Each line reads "<relative path> <64 hex digits>" for a file, or "<path>/ " for a
        // folder.
        lines << relative + (info.isDir() ? QStringLiteral("/") : QString())
                + QLatin1Char(' ') + QString::fromLatin1(content);
    }
    // Sorting removes any dependence on the order in which the iterator walks the tree.
    lines.sort();
    return lines.join(QLatin1Char('\n')).toUtf8();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    // Creates any missing parent folders first. Returns false on a failed open or a short write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Returns an empty array on failure, which cannot be told apart from an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif // TESTS_UPDATER_UPDATEFIXTURE_H
