/*
 * Provides the update wizard: a browsing page that fetches web listings, shows their links and
 * lets a .zip address be chosen along with an optional start command, and a run page that shows an
 * UpdateRun's messages and progress. UpdateWizard starts the run when the run page is entered with
 * a package chosen since the last run, and refuses to close or cancel while one is in progress.
 * Once the run reports the command launched, the application exits a second later.
 */
#include "updatewizard.h"

#include "updaterun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace doral_update {

namespace {
// A listing reply is aborted once it passes 1 MiB, and at most that much of it is read.
const qint64 ListingLimit = 1024 * 1024;
const int TransferTimeout = 30000;
const char *const DefaultListing = "http://127.0.0.1:8000/Quillo/";
// Quoted so splitCommand keeps the command as one word.
const char *const DefaultCommand = "\"./doral_program\"";
} // namespace

SelectPage::SelectPage(QNetworkAccessManager *network, QWidget *parent)
    : QWizardPage(parent), m_network(network)
{
    setTitle(QStringLiteral("检查更新"));
    setObjectName(QStringLiteral("SelectPage"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    btnBack = new QPushButton(QStringLiteral("←"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    edtUrl = new QLineEdit(QLatin1String(DefaultListing), this);
    edtUrl->setObjectName(QStringLiteral("edtUrl"));
    horizontalLayout->addWidget(btnBack);
    horizontalLayout->addWidget(edtUrl);
    verticalLayout->addLayout(horizontalLayout);

    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 543, 2000);
    auto *verticalLayout2 = new QVBoxLayout(contents);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    lblWeb = new QLabel(QStringLiteral("Waiting..."), contents);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setMinimumSize(0, 2000);
    lblWeb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWeb->setTextFormat(Qt::RichText);
    lblWeb->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    verticalLayout2->addWidget(lblWeb);
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);

    auto *horizontalLayout2 = new QHBoxLayout;
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    chbCmd = new QCheckBox(QStringLiteral("完成后自动运行文件并退出"), this);
    chbCmd->setObjectName(QStringLiteral("chbCmd"));
    chbCmd->setChecked(true);
    edtCmd = new QLineEdit(QLatin1String(DefaultCommand), this);
    edtCmd->setObjectName(QStringLiteral("edtCmd"));
    horizontalLayout2->addWidget(chbCmd);
    horizontalLayout2->addWidget(edtCmd);
    verticalLayout->addLayout(horizontalLayout2);
    // m_command takes the edit's text here and at each toggle of the check box; an unchecked box
    // leaves it empty, so nothing is started.
    m_command = edtCmd->text();

    connect(edtUrl, &QLineEdit::returnPressed, this, &SelectPage::browse);
    connect(lblWeb, &QLabel::linkActivated, this, &SelectPage::followLink);
    connect(chbCmd, &QCheckBox::toggled, this,
            [this](bool checked) { m_command = checked ? edtCmd->text() : QString(); });
    connect(btnBack, &QPushButton::clicked, this, &SelectPage::back);
}

void SelectPage::browse()
{
    const QString url = edtUrl->text();
    lblWeb->setText(QStringLiteral("Waiting"));
    if (m_listing) {
        // Disconnecting first keeps the aborted reply's finished signal from reaching showListing
        // and overwriting the new page.
        m_listing->disconnect(this);
        m_listing->abort();
        m_listing = nullptr;
    }
    // A .zip address is taken as the package itself and not fetched; completeChanged has the
    // wizard re-check the page, and packageChosen marks the package as new for the run page.
    if (url.endsWith(QLatin1String(".zip"))) {
        m_package = QUrl(url);
        lblWeb->setTextFormat(Qt::PlainText);
        lblWeb->setText(QStringLiteral("选择包：%1").arg(url.mid(url.lastIndexOf(QLatin1Char('/')) + 1)));
        emit completeChanged();
        emit packageChosen();
        return;
    }
    // Any other address clears the chosen package before it is loaded.
    m_package = QUrl();
    emit completeChanged();
    m_history.append(url);
    // fromUserInput adds a scheme to bare input, so "example.org/list" becomes an http address;
    // anything not http or https shows an empty page.
    const QUrl address = QUrl::fromUserInput(url);
    if (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")) {
        lblWeb->setText(QString());
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeout);
    m_listing = m_network->get(request);
    QNetworkReply *reply = m_listing;
    // Only so much of a listing is read: the page shows links, not whatever a server sends.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // received counts what has arrived so far; past the limit the reply is aborted, and
        // finished still fires and shows what was read.
        if (received > ListingLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { showListing(reply, url); });
}

void SelectPage::showListing(QNetworkReply *reply, const QString &url)
{
    reply->deleteLater();
    if (reply == m_listing)
        m_listing = nullptr;
    // read caps the body at the limit even when more was buffered before the abort.
    const QByteArray body = reply->read(ListingLimit);
    lblWeb->setTextFormat(Qt::RichText);
    // The final address after redirects is the base for the links; the typed text is used only
    // when that is invalid.
    lblWeb->setText(listingRichText(listingLinks(body, reply->url().isValid() ? reply->url()
                                                                            : QUrl(url))));
}

void SelectPage::followLink(const QString &link)
{
    // Our list holds resolved web addresses only.
    edtUrl->setText(link);
    browse();
}

void SelectPage::back()
{
    const QString previous = m_history.back();
    if (previous.isEmpty())
        return;
    edtUrl->setText(previous);
    browse();
}

UpdateWizard::UpdateWizard(QNetworkAccessManager *network, const QString &programDir,
                           QWidget *parent)
    : QWizard(parent), m_network(network), m_run(new UpdateRun(network, programDir, this))
{
    resize(800, 500);
    // The box is modal and its default is Cancel, so pressing Enter alone does not install an
    // unchecked package.
    m_run->setConfirm([this](const QString &question) {
        // Plain text: the question names the package's address.
        QMessageBox box(QMessageBox::Question, windowTitle(), question,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    });
    connect(this, &QWizard::currentIdChanged, this, &UpdateWizard::onPageChanged);
    // The buttons come back whether or not the run succeeded; a launched command ends this program
    // after one second, with exit code 0.
    connect(m_run, &UpdateRun::finished, this, [this](bool, bool started) {
        setRunning(false);
        if (started)
            QTimer::singleShot(1000, qApp, [] { QCoreApplication::exit(0); });
    });
}

void UpdateWizard::addSelectPage()
{
    m_select = new SelectPage(m_network);
    addPage(m_select);
    // Choosing a .zip marks a new package, so entering the run page starts it.
    connect(m_select, &SelectPage::packageChosen, this, [this] { m_newPackage = true; });
}

void UpdateWizard::addExecPage()
{
    m_exec = new QWizardPage;
    m_exec->setObjectName(QStringLiteral("ExecPage"));
    m_exec->setTitle(QStringLiteral("开始升级"));
    auto *verticalLayout = new QVBoxLayout(m_exec);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_text = new QTextBrowser(m_exec);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    m_progress = new QProgressBar(m_exec);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(24);
    verticalLayout->addWidget(m_text);
    verticalLayout->addWidget(m_progress);
    m_execId = addPage(m_exec);
    connect(m_run, &UpdateRun::message, this, &UpdateWizard::appendMessage);
    connect(m_run, &UpdateRun::progress, m_progress, &QProgressBar::setValue);
}

// One paragraph per message, as plain text: a message carries the package's address, the
// command or a file name of the package, which QTextBrowser::append would take for markup
// where it looks like it. The view follows the end as append makes it do.
void UpdateWizard::appendMessage(const QString &line)
{
    QScrollBar *bar = m_text->verticalScrollBar();
    // The position is read before inserting, since new text raises the maximum; the view follows
    // the end only when it was already there.
    const bool atEnd = bar->value() >= bar->maximum();
    QTextDocument *document = m_text->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // The first message goes into the empty first block; each later one gets a new block.
    if (!document->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void UpdateWizard::setPackage(const QUrl &url, const QString &command)
{
    m_package = url;
    m_command = command;
    // For a wizard without a browsing page: the package and command are given directly, and the
    // next visit to the run page starts them.
    m_newPackage = true;
}

void UpdateWizard::onPageChanged(int id)
{
    // Returning to the browsing page reloads the address in its edit.
    if (m_select && page(id) == m_select) {
        m_select->browse();
        return;
    }
    if (id != m_execId || m_run->isRunning())
        return;
    // The browsing page's choice replaces any package set by setPackage.
    if (m_select) {
        m_package = m_select->package();
        m_command = m_select->command();
    }
    // A finished run starts again only for a package chosen since.
    if (!m_newPackage || !m_package.isValid())
        return;
    // Cleared before starting, so leaving and re-entering the run page does not run the same
    // package twice.
    m_newPackage = false;
    setRunning(true);
    m_run->start(m_package, m_command);
}

void UpdateWizard::setRunning(bool running)
{
    // During a run Finish, Cancel and, when there is a browsing page, Back are disabled; they are
    // enabled again when it finishes.
    for (WizardButton which : {BackButton, FinishButton, CancelButton}) {
        // Without a browsing page there is nothing to go back to.
        if (which == BackButton && !m_select)
            continue;
        if (QAbstractButton *b = button(which))
            b->setEnabled(!running);
    }
}

void UpdateWizard::reject()
{
    if (m_run->isRunning())
        return; // a run that has begun to replace files is never left half done
    QWizard::reject();
}

void UpdateWizard::closeEvent(QCloseEvent *event)
{
    // Closing the window is refused while a run is active, just as reject is.
    if (m_run->isRunning()) {
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

} // namespace doral_update
