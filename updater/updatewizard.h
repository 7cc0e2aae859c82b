/*
 * Declares the update program's wizard window. SelectPage fetches a server's package listing
 * through a shared QNetworkAccessManager and keeps the links it has visited in a UrlHistory. It
 * also holds the chosen package URL and an optional command. UpdateWizard builds its pages on
 * request, holds an UpdateRun, and stores its own package URL and command, which setPackage sets.
 */
#ifndef DORAL_UPDATE_UPDATEWIZARD_H
#define DORAL_UPDATE_UPDATEWIZARD_H

#include "listing.h"

#include <QUrl>
#include <QWizard>
#include <QWizardPage>

// Forward declarations keep the widget and network headers out of every file that includes this
// one.
class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTextBrowser;

namespace doral_update {

class UpdateRun;

// The browsing page: a server's package listing, shown as our own list of its links.
class SelectPage : public QWizardPage
{
    Q_OBJECT
public:
    SelectPage(QNetworkAccessManager *network, QWidget *parent = nullptr);
    // The wizard keeps Next/Finish disabled until a valid package URL has been chosen, since
    // QWizard asks isComplete for this.
    bool isComplete() const override { return m_package.isValid(); }

    QUrl package() const { return m_package; }
    QString command() const { return m_command; }
    const UrlHistory &history() const { return m_history; }

    // These widgets are public so that code outside the page can reach them directly.
    QPushButton *btnBack = nullptr;
    QLineEdit *edtUrl = nullptr;
    QLabel *lblWeb = nullptr;
    QCheckBox *chbCmd = nullptr;
    QLineEdit *edtCmd = nullptr;

public slots:
    void browse();
    void followLink(const QString &link);
    void back();

signals:
    void packageChosen();

private:
    void showListing(QNetworkReply *reply, const QString &url);

    QNetworkAccessManager *m_network;
    UrlHistory m_history;
    QUrl m_package;
    QString m_command;
    QNetworkReply *m_listing = nullptr;
};

// The update program's window: browsing page (when started without a package) and run page.
class UpdateWizard : public QWizard
{
    Q_OBJECT
public:
    UpdateWizard(QNetworkAccessManager *network, const QString &programDir,
                 QWidget *parent = nullptr);

    void addSelectPage();
    void addExecPage();
    void setPackage(const QUrl &url, const QString &command);

    SelectPage *selectPage() const { return m_select; }
    QTextBrowser *textBrowser() const { return m_text; }
    QProgressBar *progressBar() const { return m_progress; }
    UpdateRun *run() const { return m_run; }

    // Both cancelling and closing the window are routed through the wizard's own handling instead
    // of QWizard's defaults.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onPageChanged(int id);
    void setRunning(bool running);
    void appendMessage(const QString &line);

    QNetworkAccessManager *m_network;
    UpdateRun *m_run;
    SelectPage *m_select = nullptr;
    QWizardPage *m_exec = nullptr;
    int m_execId = -1;
    QTextBrowser *m_text = nullptr;
    QProgressBar *m_progress = nullptr;
    QUrl m_package;
    QString m_command;
    bool m_newPackage = false;
};

} // namespace doral_update

#endif // DORAL_UPDATE_UPDATEWIZARD_H
