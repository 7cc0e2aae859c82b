/*
 * Runs one update end to end as a chain of callbacks: start recovers any interrupted swap and
 * streams the package to disk, onPackageFinished checks the download, verify fetches either a
 * signature or a checksum beside it, and install unpacks and swaps the files in before launching
 * the start command. Each stage either hands on to the next or calls end, which closes the file,
 * clears m_running and emits finished. m_running keeps a second start from overlapping one in
 * progress.
 */
#include "updaterun.h"

#include "packageextractor.h"
#include "packageverifier.h"
#include "programswap.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

namespace doral_update {

namespace {
const char *const Signature = ".sig";
const char *const Checksum = ".sha256";
// Cap for the signature and checksum bodies; a larger reply is aborted.
const qint64 SmallFileLimit = 64 * 1024;

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl withSuffix(const QUrl &url, const char *suffix)
{
    QUrl result(url);
    result.setPath(url.path() + QLatin1String(suffix));
    return result;
}
} // namespace

UpdateRun::UpdateRun(QNetworkAccessManager *network, const QString &programDir, QObject *parent)
    : QObject(parent), m_network(network), m_program(QDir::cleanPath(programDir)),
      m_starter(&UpdateRun::startDetached)
{
}

QString UpdateRun::updateDir() const { return m_program + QStringLiteral("/update"); }

QString UpdateRun::packagePath() const { return updateDir() + QStringLiteral("/package.zip"); }

bool UpdateRun::startDetached(const QString &command, const QString &folder)
{
    // splitCommand honours quotes: "\"./app\" -x" gives the program ./app and the argument -x;
    // folder becomes the working directory.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments, folder);
}

QNetworkReply *UpdateRun::get(const QUrl &url)
{
    QNetworkRequest request(url);
    // Redirects are followed only to web addresses (never to file: or other schemes).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    // With the user-verified policy a redirect waits until redirectAllowed is emitted, so the
    // handler below decides each hop.
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isWebScheme(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

void UpdateRun::start(const QUrl &package, const QString &startCommand)
{
    if (m_running)
        return;
    m_running = true;
    m_package = package;
    m_command = startCommand;
    emit progress(0);
    emit message(QStringLiteral("正在下载：%1").arg(package.toString()));

    // An update that was cut short leaves its journal: put the old version back first.
    ProgramSwap swap(m_program, updateDir());
    // Recovery has to come before the update folder is deleted below, because the journal and
    // previous/ live inside it.
    if (swap.hasJournal()) {
        if (!swap.recover())
            return end(false, QStringLiteral("恢复原版本失败"));
        emit message(QStringLiteral("上次升级未完成，已恢复原版本"));
    }
    if (!isWebScheme(package))
        return end(false, QStringLiteral("下载失败"));
    if (QFileInfo::exists(updateDir()) && !QDir(updateDir()).removeRecursively())
        return end(false, QStringLiteral("写入文件失败"));
    m_file.setFileName(packagePath());
    if (!QDir().mkpath(updateDir()) || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return end(false, QStringLiteral("写入文件失败"));
    m_writeFailed = false;

    // The body goes to the disk as it arrives: a package is never held in memory whole.
    QNetworkReply *reply = get(package);
    reply->setReadBufferSize(1024 * 1024); // the network waits while the disk catches up
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const QByteArray chunk = reply->readAll();
        // After the first short write the rest is dropped; the abort makes finished fire, and
        // onPackageFinished reports the write failure.
        if (!m_writeFailed && m_file.write(chunk) != chunk.size()) {
            m_writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is -1 or 0 when the size is unknown; otherwise 512 KiB of 2 MiB shows 25.
        if (total > 0)
            emit progress(int(received * 100 / total));
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateRun::onPackageFinished);
}

void UpdateRun::onPackageFinished()
{
    // The reply is taken out of m_reply before deleteLater, and stays readable until control
    // returns to the event loop.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const QByteArray rest = reply->readAll();
    if (!m_writeFailed && m_file.write(rest) != rest.size())
        m_writeFailed = true;
    const qint64 written = m_file.size();
    m_file.close();
    if (m_writeFailed)
        return end(false, QStringLiteral("写入文件失败"));
    // A body shorter than announced is a failed download, even when the server closed cleanly.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // An empty body fails even without a length header, and a length that differs from the bytes
    // written fails as well.
    if (reply->error() != QNetworkReply::NoError
        || (length.isValid() && length.toLongLong() != written) || written == 0)
        return end(false, QStringLiteral("下载失败"));
    emit progress(100);
    emit message(QStringLiteral("下载成功"));
    verify();
}

void UpdateRun::fetchSmall(const QUrl &url, qint64 limit,
                           std::function<void(const QByteArray &, bool)> done)
{
    QNetworkReply *reply = get(url);
    // The body is shared by the two handlers so both append to the same buffer.
    auto body = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, limit] {
        body->append(reply->readAll());
        if (body->size() > limit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, body, limit, done] {
        reply->deleteLater();
        body->append(reply->readAll());
        // An abort for size ends in an error, so ok is false for any reply over the limit.
        done(*body, reply->error() == QNetworkReply::NoError && body->size() <= limit);
    });
}

void UpdateRun::verify()
{
    emit message(QStringLiteral("正在校验"));
    // The key file's presence decides the path: with it, only a signature can pass and no checksum
    // is tried.
    if (QFileInfo::exists(m_program + QStringLiteral("/update-key.pem"))) {
        fetchSmall(withSuffix(m_package, Signature), SmallFileLimit,
                   [this](const QByteArray &body, bool ok) { onSignature(body, ok); });
        return;
    }
    fetchSmall(withSuffix(m_package, Checksum), SmallFileLimit,
               [this](const QByteArray &body, bool ok) { onChecksum(body, ok); });
}

void UpdateRun::onSignature(const QByteArray &body, bool ok)
{
    QString error;
    if (!ok || !verifySignature(packagePath(), body, m_program + QStringLiteral("/update-key.pem"),
                                &error))
        return end(false, QStringLiteral("校验失败"));
    install();
}

void UpdateRun::onChecksum(const QByteArray &body, bool ok)
{
    if (ok) {
        // sha256FromSumText gives 32 raw bytes, compared with the file's raw digest; an unreadable
        // package gives an empty digest and fails.
        const QByteArray expected = sha256FromSumText(body);
        if (expected.isEmpty() || expected != fileSha256(packagePath()))
            return end(false, QStringLiteral("校验失败"));
        return install();
    }
    // Neither key nor checksum: install only when the operator says so, knowing it is unchecked.
    const QString question =
        QStringLiteral("无法校验升级包（没有签名，也没有校验和）：%1\n仍要安装吗？")
            .arg(m_package.toString());
    // With no confirm callback set, the unchecked package is refused.
    if (!m_confirm || !m_confirm(question))
        return end(false, QStringLiteral("已取消升级"));
    install();
}

void UpdateRun::install()
{
    emit message(QStringLiteral("正在解压"));
    PackageExtractor extractor;
    const QString unpacked = updateDir() + QStringLiteral("/new");
    if (!extractor.extract(packagePath(), unpacked))
        return end(false, QStringLiteral("解压失败：%1").arg(extractor.errorString()));
    const QString top = extractor.topFolder(unpacked);
    if (top.isEmpty())
        return end(false, QStringLiteral("解压失败：%1").arg(extractor.errorString()));

    emit message(QStringLiteral("正在拷贝"));
    ProgramSwap swap(m_program, updateDir());
    // apply undoes its own failure; a journal still present means that undo did not finish, and
    // the next start's recover tries again.
    if (!swap.apply(unpacked + QLatin1Char('/') + top)) {
        const QString failed = swap.errorString();
        emit message(swap.hasJournal() ? QStringLiteral("拷贝失败，恢复原版本失败")
                                       : QStringLiteral("拷贝失败，已恢复原版本"));
        return end(false, failed);
    }
    // previous/ has to leave the update folder before that folder is deleted just below.
    swap.keepPrevious();

    emit message(QStringLiteral("删除缓存"));
    QDir(updateDir()).removeRecursively();
    if (m_command.isEmpty())
        return end(true, QStringLiteral("升级成功"));
    emit message(QStringLiteral("正在启动"));
    // The command runs from the program folder; only a successful launch reports started, which
    // the wizard takes as the cue to exit.
    if (!m_starter || !m_starter(m_command, m_program))
        return end(false, QStringLiteral("启动失败：%1").arg(m_command));
    end(true, QString(), true);
}

void UpdateRun::end(bool success, const QString &line, bool started)
{
    // A failure after the package file was opened can leave it open; closing here covers every
    // path.
    if (m_file.isOpen())
        m_file.close();
    if (!line.isEmpty())
        emit message(line);
    // m_running is cleared before finished is emitted, so a slot may start another run.
    m_running = false;
    emit finished(success, started);
}

} // namespace doral_update
