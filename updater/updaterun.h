#ifndef DORAL_UPDATE_UPDATERUN_H
#define DORAL_UPDATE_UPDATERUN_H

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace doral_update {

// One update run: download the package into "<program>/update/package.zip", verify it, unpack
// it into "update/new", swap its top folder into the program folder (undone on failure), and
// start the given command. Every step reports a line for the run page.
class UpdateRun : public QObject
{
    Q_OBJECT
public:
    // Asked when the package can be verified neither by signature nor by checksum; only true
    // (Ok) installs it.
    using Confirm = std::function<bool(const QString &question)>;
    // Starts the command detached in the program folder; false when it could not start.
    using Starter = std::function<bool(const QString &command, const QString &folder)>;

    UpdateRun(QNetworkAccessManager *network, const QString &programDir, QObject *parent = nullptr);

    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setStarter(Starter starter) { m_starter = std::move(starter); }
    // Longest time without a byte before a transfer is given up (not a cap on the whole).
    void setTransferTimeout(int ms) { m_timeout = ms; }

    bool isRunning() const { return m_running; }
    QString programDir() const { return m_program; }
    QString updateDir() const;

    static bool startDetached(const QString &command, const QString &folder);

public slots:
    void start(const QUrl &package, const QString &startCommand);

signals:
    void message(const QString &line);
    void progress(int value);
    // success: the update is in place; started: the start command was launched.
    void finished(bool success, bool started);

private:
    void onPackageFinished();
    void verify();
    void onSignature(const QByteArray &body, bool ok);
    void onChecksum(const QByteArray &body, bool ok);
    void install();
    void end(bool success, const QString &line, bool started = false);
    QNetworkReply *get(const QUrl &url);
    void fetchSmall(const QUrl &url, qint64 limit,
                    std::function<void(const QByteArray &, bool)> done);
    QString packagePath() const;

    QNetworkAccessManager *m_network;
    QString m_program;
    Confirm m_confirm;
    Starter m_starter;
    int m_timeout = 30000;
    bool m_running = false;
    QUrl m_package;
    QString m_command;
    QFile m_file;
    bool m_writeFailed = false;
    QPointer<QNetworkReply> m_reply;
};

} // namespace doral_update

#endif // DORAL_UPDATE_UPDATERUN_H
