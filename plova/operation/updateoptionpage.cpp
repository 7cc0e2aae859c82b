#include "updateoptionpage.h"

#include "optionform.h"

#include <listing.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace plova {

namespace {

// The station's start command as the update program runs it: one string, the program path
// in double quotes so that a path with a space stays one word.
const char *const StartCommand = "\"./doral_program\"";

} // namespace

UpdateOptionPage::UpdateOptionPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("update"), tr("Auto Update (test)"), parentWidget,
                              parent)
    , m_network(new QNetworkAccessManager(this))
    , m_timeout(new QTimer(this))
{
    buildForm();
    setTitle(label());
    markAsOperation(m_btnLoad);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        m_timedOut = true;
        m_reply->abort();
    });
    connect(m_btnLoad, &QPushButton::clicked, this, &UpdateOptionPage::loadUrl);
    connect(m_btnUpdate, &QPushButton::clicked, this, &UpdateOptionPage::updateHMI);
    connect(m_lblContent, &QLabel::linkActivated, this, &UpdateOptionPage::checkLink);
    m_btnUpdate->setEnabled(false);
}

QString UpdateOptionPage::updaterProgram()
{
    const QString overridden = qEnvironmentVariable("PLOVA_UPDATER");
    return overridden.isEmpty()
               ? QCoreApplication::applicationDirPath() + QStringLiteral("/DoralUpdate")
               : overridden;
}

QString UpdateOptionPage::startUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(mestra::SettingManager::getStr(QStringLiteral("update_host"),
                                               QStringLiteral("127.0.0.1")));
    url.setPort(8000);
    url.setPath(QStringLiteral("/Quillo/"));
    return url.toString();
}

void UpdateOptionPage::buildForm()
{
    auto *column = new QVBoxLayout(contentWgt());
    auto *server = new QGroupBox(tr("Server Url"), contentWgt());
    server->setObjectName(QStringLiteral("groupBox_2"));
    m_edtUrl = new QLineEdit(startUrl(), server);
    m_edtUrl->setObjectName(QStringLiteral("edtUrl"));
    m_btnLoad = new QPushButton(tr("Load"), server);
    m_btnLoad->setObjectName(QStringLiteral("btnLoad"));
    auto *row = new QHBoxLayout(server);
    row->addWidget(m_edtUrl, 1);
    row->addWidget(m_btnLoad);
    column->addWidget(server);

    auto *navigation = new QGroupBox(tr("Navigation"), contentWgt());
    navigation->setObjectName(QStringLiteral("grbNavigation"));
    m_btnUpdate = new QPushButton(tr("Update HMI"), navigation);
    m_btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    m_lblContent = new QLabel(navigation);
    m_lblContent->setObjectName(QStringLiteral("lblContent"));
    m_lblContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblContent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Our own markup only: the links taken from the listing, never the server's page.
    m_lblContent->setTextFormat(Qt::RichText);
    m_lblContent->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                          | Qt::LinksAccessibleByKeyboard);
    auto *rows = new QVBoxLayout(navigation);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnUpdate);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    rows->addWidget(m_lblContent, 1);
    column->addWidget(navigation, 1);
}

void UpdateOptionPage::render()
{
    mestra::BaseSettingPage::render();
    m_lblContent->setFixedHeight(mestra::ThemeManager::getSize(1000));
}

// A new load replaces the one under way: only the latest listing is shown.
void UpdateOptionPage::loadUrl()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_lblContent->setText(QStringLiteral("Waiting"));
    m_btnUpdate->setEnabled(false);
    m_body.clear();
    m_timedOut = false;
    QNetworkRequest request(QUrl::fromUserInput(m_edtUrl->text()));
    // A folder named without its final "/" is redirected to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateOptionPage::readListing);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateOptionPage::showListing);
    m_timeout->start(LoadTimeoutMs);
}

void UpdateOptionPage::readListing()
{
    m_body += m_reply->read(ListingLimit - m_body.size());
    if (m_body.size() >= ListingLimit)
        m_reply->abort();
}

// What arrived, as links to what lies below the folder shown; everything else of the page
// (pictures, markup, links elsewhere) is left out.
void UpdateOptionPage::showListing()
{
    m_timeout->stop();
    if (m_body.size() < ListingLimit)
        m_body += m_reply->read(ListingLimit - m_body.size());
    m_folder = m_reply->url().resolved(QUrl(QStringLiteral(".")));
    m_reply->deleteLater();
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    // A listing cut short by the time-out or the size limit shows what arrived; a load that
    // brought nothing, or an error answer, says so: an empty label would read as an empty
    // folder.
    const bool partial = !m_body.isEmpty() && (m_timedOut || m_body.size() >= ListingLimit);
    if (reply->error() != QNetworkReply::NoError && !partial) {
        const QString reason = m_timedOut
                                   ? tr("no answer within %1 seconds").arg(LoadTimeoutMs / 1000)
                                   : reply->errorString();
        m_lblContent->setText(tr("The listing of %1 could not be read: %2")
                                  .arg(reply->request().url().toString(), reason)
                                  .toHtmlEscaped());
        m_lblContent->adjustSize();
        m_btnUpdate->setEnabled(false);
        return;
    }
    const QString folder = m_folder.toString();
    QList<doral_update::ListingLink> below;
    for (doral_update::ListingLink link : doral_update::listingLinks(m_body, m_folder)) {
        const QString target = link.url.toString();
        if (target.startsWith(folder) && target.size() > folder.size()) {
            link.url = QUrl(target.mid(folder.size()));
            below << link;
        }
    }
    m_lblContent->setText(doral_update::listingRichText(below));
    m_lblContent->adjustSize();
    m_btnUpdate->setEnabled(false);
}

void UpdateOptionPage::checkLink(const QString &link)
{
    m_edtUrl->setText(m_folder.toString() + link);
    if (link.endsWith(QLatin1String(".zip")))
        m_btnUpdate->setEnabled(true);
    else
        loadUrl();
}

void UpdateOptionPage::updateHMI()
{
    const QString url = m_edtUrl->text();
    if (!mestra::ManagerHelper::askOk(
            QStringLiteral("q"),
            tr("Are you sure to update HMI with: %1 ?").arg(url.section('/', -1))))
        return;
    const QString program = updaterProgram();
    if (!QProcess::startDetached(program, {url, QLatin1String(StartCommand)})) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Cannot start the update program %1.").arg(program));
        return;
    }
    // The normal way out: every module detaches and saves as at any exit.
    QCoreApplication::exit(0);
}

} // namespace plova
