/*
 * Runs the controller upgrade page over one network channel: uploading a package, exporting a
 * backup to a local folder, and the factory backup, restore, reboot and erase commands. Each
 * command is tracked by an Operation, which holds the widget whose state it drives, an optional
 * timeout timer and a count of replies still awaited. start raises the count and enters Doing;
 * take consumes one reply and drops replies nobody asked for; finish stops the timer and enters
 * Finished. onStateChanged enables or disables the widget for each state the state manager enters,
 * and turns Finished and Timeout back into Enable or Disable according to isAvailable. Replies
 * arrive either as JSON (onJsonReceived) or, for exports, as a file (onFileReceived).
 */
#include "upgradehelppage.h"

#include "formnames.h"
#include "upgradepackage.h"

#include "robot/settingform.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/moduleobject.h>
#include <core/networkhandle.h>
#include <core/networkobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <quazip/quazip.h>

namespace plova {

namespace {

// The channel's name, looked up in init, and the remote name each uploaded package is sent under.
const QString Channel = QStringLiteral("upgrade_tcp");
const QString RemoteName = QStringLiteral("./upgrade/tamvo.zip");

// The five states every state widget is registered with in init; onStateChanged maps each of them
// to enabled or disabled.
const QString Enable = QStringLiteral("enable");
const QString Doing = QStringLiteral("doing");
const QString Disable = QStringLiteral("disable");
const QString Finished = QStringLiteral("finished");
const QString Timeout = QStringLiteral("timeout");

// Lines for the library's log file only, never shown to the operator.
void moduleLog(const QString &text)
{
    // Written with the warning prefix and colour to log files under ./log/plova.
    const QChar warning = QLatin1Char('W');
    doral::QFLog(doral::logColour(warning), doral::logPrefix(warning), QString(),
                 QStringLiteral("./log/plova"), QStringLiteral("log"))
        << text;
}

QString compact(const QJsonObject &json)
{
    // One-line JSON, used to log a reply that no outstanding operation takes.
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QLabel *wrapped(QLabel *label, Qt::TextFormat format = Qt::RichText)
{
    // Rich text by default; the few labels whose text must show literally pass Qt::PlainText.
    label->setTextFormat(format);
    label->setWordWrap(true);
    return label;
}

} // namespace

UpgradeHelpPage::UpgradeHelpPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("upgrade"), tr("Software Upgrade"), parentWidget,
                              parent)
    , m_upgradeTimer(new QTimer(this))
    , m_sendingHide(new QTimer(this))
    , m_exportHide(new QTimer(this))
{
    // The form has to exist before the connects below use its buttons and labels.
    buildForm();
    setTitle(label());

    connect(m_btnOpen, &QPushButton::clicked, this, &UpgradeHelpPage::selectPackage);
    connect(m_btnOpenExport, &QPushButton::clicked, this, &UpgradeHelpPage::selectExportFolder);
    connect(m_btnBackupFacSettings, &QPushButton::clicked, this,
            &UpgradeHelpPage::onBtnBackupFacSettings);
    connect(m_btnRestoreFacSettings, &QPushButton::clicked, this,
            &UpgradeHelpPage::onBtnRestoreFacSettings);
    connect(m_btnReboot, &QPushButton::clicked, this, &UpgradeHelpPage::onBtnReboot);
    connect(m_btnEraseConfig, &QPushButton::clicked, this, &UpgradeHelpPage::onBtnEraseConfig);
    // The status labels stay hidden until an upload or export shows them.
    m_lblSendingStatus->hide();
    m_lblExportStatus->hide();

    // Both status labels hide 1 s after showFor starts their timer. The timers are single-shot, so
    // each show hides only once.
    for (QTimer *hide : {m_sendingHide, m_exportHide}) {
        hide->setSingleShot(true);
        hide->setInterval(1000);
    }
    connect(m_sendingHide, &QTimer::timeout, m_lblSendingStatus, &QWidget::hide);
    connect(m_exportHide, &QTimer::timeout, m_lblExportStatus, &QWidget::hide);

    // The upload's timer also bounds the reply that applies the package.
    m_upgradeTimer->setSingleShot(true);
    // The upload and the apply reply share the upgrade group box and m_upgradeTimer. Their timeout
    // texts are empty because m_upgradeTimer is connected to onUpgradeTimeout, not to
    // onOperationTimeout.
    m_upload = {m_groupBoxUpgrade, m_upgradeTimer, QString(), 0};
    m_apply = {m_groupBoxUpgrade, m_upgradeTimer, QString(), 0};
    m_export = {m_groupBoxBackup, new QTimer(this), tr("Export exec time out!"), 0};
    m_backup = {m_btnBackupFacSettings, new QTimer(this),
                tr("Backup Factory Settings exec time out!"), 0};
    m_restore = {m_btnRestoreFacSettings, new QTimer(this),
                 tr("Restore Factory Settings exec time out!"), 0};
    // Erase has no timer and is never passed to start: onBtnEraseConfig only counts the reply, and
    // nothing but that reply ends the operation.
    m_erase = {m_btnEraseConfig, nullptr, QString(), 0};
    // Only these three operations are wired to onOperationTimeout. The lambda captures each
    // member's address, which stays valid as long as the page does.
    for (Operation *operation : {&m_export, &m_backup, &m_restore}) {
        operation->timer->setSingleShot(true);
        connect(operation->timer, &QTimer::timeout, this,
                [this, operation] { onOperationTimeout(operation); });
    }
    // A default Timeouts sets all four intervals; setTimeouts can be called again later to change
    // them.
    setTimeouts(Timeouts());
}

UpgradeHelpPage::~UpgradeHelpPage() = default;

void UpgradeHelpPage::buildForm()
{
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = named(new QWidget(contentWgt()), "UpgradeHelpPage");
    form->resize(635, 778);
    outer->addWidget(form);

    const QString note = QStringLiteral("<p><b>%1</b></p><p>%2</p><p></p><p><b>%3</b></p><p>%4</p>")
                             .arg(tr("Controller Upgrade"),
                                  tr("The version of controller needs to match the HMI version "
                                     "to avoid compatibility problems."),
                                  tr("Controller Backup"),
                                  tr("The controller packs all the needed files and upload to "
                                     "local folder."));
    const SettingColumns columns = settingColumns(form, note);
    named(form->layout(), "horizontalLayout_8");
    named(columns.left, "verticalLayout_4");
    named(columns.note, "label_2");
    // checkedCategories and choosePackage pair box i with key i of upgradepackage::categories(),
    // so these labels must follow that list's order.
    const QStringList categoryLabels = {tr("Interactive Data"), tr("Robot Configuration"),
                                        tr("Controller Log"), tr("Project Data")};

    // Upload.
    m_groupBoxUpgrade = named(new QGroupBox(tr("Controller Upgrade"), form), "groupBoxUpgrade");
    auto *upgrade = named(new QVBoxLayout(m_groupBoxUpgrade), "verticalLayout_2");
    auto *pathRow = named(new QHBoxLayout, "horizontalLayout_4");
    pathRow->addWidget(named(new QLabel(tr("Select package"), m_groupBoxUpgrade), "label"));
    m_edtPath = named(new QLineEdit(m_groupBoxUpgrade), "edtPath");
    m_edtPath->setReadOnly(true);
    pathRow->addWidget(m_edtPath);
    m_btnOpen = operationButton(QStringLiteral("btnOpen"), tr("Open"), m_groupBoxUpgrade);
    pathRow->addWidget(m_btnOpen);
    upgrade->addLayout(pathRow);
    const char *const upgradeNames[] = {"chbUpInteractive", "chbUpConfig", "chbUpLog",
                                        "chbUpProject"};
    for (int i = 0; i < categoryLabels.size(); ++i) {
        m_upgradeBoxes << named(new QCheckBox(categoryLabels.at(i), m_groupBoxUpgrade),
                                upgradeNames[i]);
        upgrade->addWidget(m_upgradeBoxes.constLast());
    }
    upgrade->addWidget(named(
        wrapped(new QLabel(QStringLiteral("<i>%1</i>")
                               .arg(tr("Controller will upgrade and restart immediately after "
                                       "recieving package.")),
                           m_groupBoxUpgrade)),
        "label_6"));
    auto *uploadRow = named(new QHBoxLayout, "horizontalLayout_3");
    m_btnUpload = named(new QPushButton(tr("Upload"), m_groupBoxUpgrade), "btnUpload");
    m_lblSendingStatus = named(new QLabel(tr("Sent sucessfully!"), m_groupBoxUpgrade),
                               "lblSendingStatus");
    uploadRow->addWidget(m_btnUpload);
    uploadRow->addWidget(m_lblSendingStatus);
    uploadRow->addItem(horizontalSpacer());
    upgrade->addLayout(uploadRow);
    columns.left->addWidget(m_groupBoxUpgrade);

    // Export.
    m_groupBoxBackup = named(new QGroupBox(tr("Controller Backup"), form), "groupBoxBackup");
    auto *backup = named(new QVBoxLayout(m_groupBoxBackup), "verticalLayout_3");
    backup->addWidget(named(new QLabel(tr("Backup Options"), m_groupBoxBackup), "label_8"));
    const char *const exportNames[] = {"chbInteractive", "chbConfig", "chbLog", "chbProject"};
    for (int i = 0; i < categoryLabels.size(); ++i) {
        m_exportBoxes << named(new QCheckBox(categoryLabels.at(i), m_groupBoxBackup),
                               exportNames[i]);
        // Export boxes start checked. Upgrade boxes start unchecked and are set by choosePackage
        // from what the package offers.
        m_exportBoxes.constLast()->setChecked(true);
        backup->addWidget(m_exportBoxes.constLast());
    }
    auto *folderRow = named(new QHBoxLayout, "horizontalLayout_6");
    folderRow->addWidget(named(new QLabel(tr("Select folder"), m_groupBoxBackup), "label_7"));
    m_edtExportPath = named(new QLineEdit(m_groupBoxBackup), "edtExportPath");
    m_edtExportPath->setReadOnly(true);
    folderRow->addWidget(m_edtExportPath);
    m_btnOpenExport = operationButton(QStringLiteral("btnOpenExport"), tr("Open"),
                                      m_groupBoxBackup);
    folderRow->addWidget(m_btnOpenExport);
    backup->addLayout(folderRow);
    auto *exportRow = named(new QHBoxLayout, "horizontalLayout_7");
    m_btnExport = named(new QPushButton(tr("Export"), m_groupBoxBackup), "btnExport");
    m_lblExportStatus = named(new QLabel(tr("Saved successfully!"), m_groupBoxBackup),
                              "lblExportStatus");
    // The note names the folder chosen.
    m_lblExportStatus->setTextFormat(Qt::PlainText);
    exportRow->addWidget(m_btnExport);
    exportRow->addWidget(m_lblExportStatus);
    exportRow->addItem(horizontalSpacer());
    backup->addLayout(exportRow);
    columns.left->addWidget(m_groupBoxBackup);

    // Factory settings, reboot and erase.
    auto *factory = named(new QGroupBox(tr("Restore Factory Settings"), form), "groupBox_2");
    auto *grid = named(new QGridLayout(factory), "gridLayout");
    m_btnBackupFacSettings = named(new QPushButton(tr("Backup Factory Settings"), factory),
                                   "btnBackupFacSettings");
    m_btnRestoreFacSettings = named(new QPushButton(tr("Restore Factory Settings"), factory),
                                    "btnRestoreFacSettings");
    m_btnReboot = named(new QPushButton(tr("Reboot Robot"), factory), "btnReboot");
    m_btnEraseConfig = named(new QPushButton(tr("Erase Configuration"), factory),
                             "btnEraseConfig");
    addWhole(grid, m_btnBackupFacSettings, 0, 0);
    grid->addItem(horizontalSpacer(), 0, 1, 1, 2);
    grid->addWidget(named(wrapped(new QLabel(tr("The upgrade program backs up the current "
                                                "state of the controller is factory set for "
                                                "subsequent restoration."),
                                             factory)),
                          "label_3"),
                    1, 0, 1, 3);
    addWhole(grid, m_btnRestoreFacSettings, 2, 0);
    grid->addItem(horizontalSpacer(), 2, 1, 1, 2);
    grid->addWidget(named(wrapped(new QLabel(tr("The upgrade program restores the controller "
                                                "to the factory settings and resets the "
                                                "executable program, configuration file, "
                                                "project and interactive data.Log will be "
                                                "reserved."),
                                             factory)),
                          "label_4"),
                    3, 0, 1, 3);
    addWhole(grid, m_btnReboot, 4, 0);
    grid->addItem(horizontalSpacer(), 4, 1, 1, 2);
    grid->addWidget(named(wrapped(new QLabel(tr("Restart the robot IPC. It is generally used "
                                                "when the factory settings are restored / the "
                                                "controller cannot be started."),
                                             factory),
                                  Qt::PlainText),
                          "label_5"),
                    5, 0, 1, 3);
    addWhole(grid, m_btnEraseConfig, 6, 0);
    grid->addItem(horizontalSpacer(), 6, 1);
    grid->addWidget(named(wrapped(new QLabel(tr("One click erase robot configuration (. "
                                                "rc_cfg), interactive data configuration "
                                                "(interactive_data), but keep user logs."),
                                             factory)),
                          "label_9"),
                    7, 0, 1, 2);
    columns.left->addWidget(factory);
    columns.left->addItem(verticalSpacer());
}

void UpgradeHelpPage::init()
{
    autoUpdate(true, true, false, true);

    // The channel is only looked up here. isConnected treats a missing channel as not connected,
    // but the handlers that send use m_channel directly, so init has to run before them.
    m_channel = doral::net(Channel);
    doral::NetworkHandle *handle = m_channel->handle();
    connect(handle, &doral::NetworkHandle::packageSent, this, &UpgradeHelpPage::onPackageSent);
    connect(handle, &doral::NetworkHandle::jsonObtained, this, &UpgradeHelpPage::onJsonReceived);
    connect(handle, &doral::NetworkHandle::fileObtained, this, &UpgradeHelpPage::onFileReceived);
    // Packet errors from the channel reach the operator as error messages.
    connect(handle, &doral::NetworkHandle::packetError, this,
            [this](const QString &text) { message(QStringLiteral("error"), text); });

    connect(m_upgradeTimer, &QTimer::timeout, this, &UpgradeHelpPage::onUpgradeTimeout);
    connect(m_btnUpload, &QPushButton::clicked, this, &UpgradeHelpPage::onBtnUpgrade);
    connect(m_btnExport, &QPushButton::clicked, this, &UpgradeHelpPage::onBtnExport);

    // The six widgets whose enabled state the state manager drives; updateAvailability walks this
    // list.
    m_stateWidgets = {m_groupBoxBackup,   m_btnReboot,           m_groupBoxUpgrade,
                      m_btnEraseConfig,   m_btnBackupFacSettings, m_btnRestoreFacSettings};
    doral::StateManager *states = doral::state();
    for (QWidget *widget : qAsConst(m_stateWidgets)) {
        states->regist(widget, {Enable, Doing, Disable, Finished, Timeout}, true,
                       doral::StateManager::LinkNext);
        // onStateChanged gets only the entered state; the state that was left is not used.
        connect(states->watcher(widget), &doral::StateWatcher::changed, this,
                [this, widget](doral::StateObject *, doral::StateObject *entered) {
                    onStateChanged(widget, entered);
                });
    }
    // Sets the first states from the robot's current level, mode and power.
    updateAvailability();
}

void UpgradeHelpPage::setTimeouts(const Timeouts &timeouts)
{
    m_upgradeTimer->setInterval(timeouts.upload);
    m_export.timer->setInterval(timeouts.exportData);
    m_backup.timer->setInterval(timeouts.factoryBackup);
    m_restore.timer->setInterval(timeouts.factoryRestore);
}

QString UpgradeHelpPage::stateOf(QWidget *widget)
{
    // The name of the widget's current state in the state manager; the Doing checks compare
    // against it.
    return doral::state()->current(widget)->name();
}

bool UpgradeHelpPage::isAvailable(QWidget *widget) const
{
    // "stopped" means the mode is not "auto" and the power is not "on". Upgrade and reboot need
    // level 0, or level 2 or above while stopped: level 2 in manual mode with power off passes,
    // and the same with power on does not. Backup needs only level 2 or above; erase and restore
    // need level 2 or above and stopped; factory backup needs exactly level 3 and stopped. Any
    // other widget is unavailable.
    const int level = doral::m(QStringLiteral("mestra.r.level"))->getInt(0);
    const bool stopped = doral::m(QStringLiteral("mestra.r.mode"))->getString()
                             != QLatin1String("auto")
                         && doral::m(QStringLiteral("mestra.r.power"))->getString()
                                != QLatin1String("on");
    if (widget == m_groupBoxUpgrade || widget == m_btnReboot)
        return level == 0 || (level >= 2 && stopped);
    if (widget == m_groupBoxBackup)
        return level >= 2;
    if (widget == m_btnEraseConfig || widget == m_btnRestoreFacSettings)
        return level >= 2 && stopped;
    if (widget == m_btnBackupFacSettings)
        return level == 3 && stopped;
    return false;
}

void UpgradeHelpPage::updateAvailability()
{
    for (QWidget *widget : qAsConst(m_stateWidgets)) {
        // An unavailable widget is disabled even while its operation runs. An available widget
        // that is in Doing keeps that state, so a running operation is not re-enabled.
        if (!isAvailable(widget))
            setState(widget, Disable);
        else if (stateOf(widget) != Doing)
            setState(widget, Enable);
    }
}

void UpgradeHelpPage::setState(QWidget *widget, const QString &state)
{
    doral::state()->change(widget, state);
}

void UpgradeHelpPage::onStateChanged(QWidget *widget, doral::StateObject *entered)
{
    // A null entered state gives an empty name, which matches none of the branches and changes
    // nothing.
    const QString name = entered ? entered->name() : QString();
    // Finished and Timeout are passing states: entering either moves the widget straight on to
    // Enable or Disable, so the end of an operation re-enables the widget only if the robot still
    // allows it.
    if (name == Enable)
        widget->setEnabled(true);
    else if (name == Doing || name == Disable)
        widget->setEnabled(false);
    else if (name == Finished || name == Timeout)
        setState(widget, isAvailable(widget) ? Enable : Disable);
}

void UpgradeHelpPage::selectPackage()
{
    const QString path = QFileDialog::getOpenFileName(wgt(), tr("Open upgrade package"),
                                                      QDir::currentPath(),
                                                      tr("Package (*.zip *.zkt)"));
    if (!path.isEmpty())
        choosePackage(path);
}

void UpgradeHelpPage::choosePackage(const QString &path)
{
    // The path is kept relative to the working folder, and that relative form is what is checked,
    // shown and later sent.
    const QString relative = QDir::current().relativeFilePath(path);
    upgradepackage::Header header;
    QString why;
    bool analysed = false;
    // A missing file gets its own message. A header that cannot be read, or has an invalid type,
    // only goes to the module log. All three cases then end in the same "analyse failed" message.
    if (!QFileInfo(relative).isFile()) {
        message(QStringLiteral("error"), tr("file %1 can not open!").arg(relative));
    } else if (!upgradepackage::readHeader(relative, &header, &why)) {
        moduleLog(why);
    } else if (!upgradepackage::isValidType(header)) {
        moduleLog(QStringLiteral("file protocol is invalid."));
    } else {
        analysed = true;
    }
    // A failed analysis returns before anything is written, so the path field and the boxes keep
    // their earlier content.
    if (!analysed) {
        message(QStringLiteral("error"), tr("analyse file %1 failed!").arg(relative));
        return;
    }
    m_edtPath->setText(relative);
    const QStringList offered = upgradepackage::offeredCategories(header);
    const QStringList keys = upgradepackage::categories();
    // Box i maps to key i: categories the package offers are enabled and checked, and the others
    // are disabled and unchecked.
    for (int i = 0; i < m_upgradeBoxes.size(); ++i) {
        const bool on = offered.contains(keys.at(i));
        m_upgradeBoxes.at(i)->setEnabled(on);
        m_upgradeBoxes.at(i)->setChecked(on);
    }
}

void UpgradeHelpPage::selectExportFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        wgt(), tr("Open Path"), QDir::current().absolutePath(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        chooseExportFolder(folder);
}

void UpgradeHelpPage::chooseExportFolder(const QString &path)
{
    // The working folder itself is ".", not an empty (unchosen) path.
    const QString relative = QDir::current().relativeFilePath(path);
    m_edtExportPath->setText(relative.isEmpty() ? QStringLiteral(".") : relative);
}

QStringList UpgradeHelpPage::checkedCategories(const QList<QCheckBox *> &boxes) const
{
    // The keys of the checked boxes in category order; empty when no box is checked.
    QStringList chosen;
    const QStringList keys = upgradepackage::categories();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i)->isChecked())
            chosen << keys.at(i);
    }
    return chosen;
}

void UpgradeHelpPage::onBtnUpgrade()
{
    if (!checkConnected())
        return;
    const QString path = m_edtPath->text();
    QFile package(path);
    // The file is opened and closed only to prove it can be read before any copy is made.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !package.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("error"), tr("file %1 can not open!").arg(path));
        return;
    }
    package.close();

    // Only the header is read: a zip package is sent as it is, a zkt package as a copy
    // with the operator's categories in its header, written in chunks beside it.
    QString sendPath = path;
    upgradepackage::Header header;
    QString why;
    const bool readable = upgradepackage::readHeader(path, &header, &why);
    // A header that cannot be read also takes this branch, and then stops at the empty newHeader
    // below with the reader's reason in the log.
    if (!readable || !header.zip) {
        const QString copy = upgradepackage::copyPathFor(path);
        const QByteArray newHeader =
            readable ? upgradepackage::rewrittenHeader(header, checkedCategories(m_upgradeBoxes))
                     : QByteArray();
        if (newHeader.isEmpty()) {
            moduleLog(readable ? QStringLiteral("%1: header too long").arg(path) : why);
            message(QStringLiteral("error"), tr("Recombine file %1 failed!").arg(copy));
            return;
        }
        // Checked on the size the copy will have, before anything is written.
        if (newHeader.size() + QFileInfo(path).size() - header.size() > MaxPackageSize) {
            message(QStringLiteral("warning"),
                    tr("Uploading file size cannot exceed %1M!").arg(500));
            return;
        }
        if (!upgradepackage::writeCopy(path, header, newHeader, copy, &why)) {
            message(QStringLiteral("error"), why);
            message(QStringLiteral("error"), tr("Recombine file %1 failed!").arg(copy));
            return;
        }
        // A copy left from an earlier upload is deleted before the new one is recorded, so only
        // one copy is tracked at a time.
        removeCopy();
        m_tmpPackagePath = copy;
        sendPath = copy;
    }
    if (!QFileInfo(sendPath).isFile()) {
        message(QStringLiteral("warning"),
                tr("No valid package found in path \"%1\"!").arg(sendPath));
        return;
    }
    // This also bounds a zip package, which is sent as it is and skipped the size check above.
    if (QFileInfo(sendPath).size() > MaxPackageSize) {
        message(QStringLiteral("warning"), tr("Uploading file size cannot exceed %1M!").arg(500));
        return;
    }

    // Stopping the hide timer keeps a hide still pending from an earlier send from removing
    // "Sending...".
    m_sendingHide->stop();
    m_lblSendingStatus->setText(tr("Sending..."));
    m_lblSendingStatus->show();
    // If the send cannot start, the copy is removed and the method returns before any operation is
    // started.
    if (!m_channel->sendFilePackage(sendPath, RemoteName, false)) {
        uploadFailed(tr("File transfer failed!"));
        return;
    }
    // The upload waits for its file_transfer reply under m_upgradeTimer. The apply reply
    // ("upgrade") is counted now, so it is taken whenever it comes.
    start(&m_upload);
    ++m_apply.outstanding;
    m_btnUpload->setText(tr("Waiting for response..."));
}

void UpgradeHelpPage::uploadFailed(const QString &text)
{
    // The copy goes with the failure; removeCopy does nothing if none was made.
    removeCopy();
    m_lblSendingStatus->hide();
    message(QStringLiteral("error"), text);
}

void UpgradeHelpPage::onPackageSent()
{
    // Only shows the note for 1 s; the upload stays Doing until the file_transfer reply or the
    // timeout.
    showFor(m_lblSendingStatus, tr("Sent sucessfully!"), m_sendingHide);
}

void UpgradeHelpPage::onUpgradeTimeout()
{
    m_upgradeTimer->stop();
    // The copy goes now; a late "file_transfer" reply is still taken.
    removeCopy();
    // Timeout moves on to Enable or Disable in onStateChanged. m_upload.outstanding is left as it
    // is, which is why a late file_transfer reply is still taken.
    setState(m_groupBoxUpgrade, Timeout);
    m_btnUpload->setText(tr("Upload"));
    message(QStringLiteral("error"), tr("Upgrade process timeout!"));
}

void UpgradeHelpPage::onOperationTimeout(Operation *operation)
{
    // The "Exporting..." label goes whether or not the widget is still Doing.
    if (operation == &m_export)
        m_lblExportStatus->hide();
    // A widget that is no longer Doing, for example one updateAvailability made Disable, gets no
    // timeout message and no state change.
    if (stateOf(operation->widget) != Doing)
        return;
    message(QStringLiteral("warning"), operation->timeoutText);
    setState(operation->widget, Timeout);
}

void UpgradeHelpPage::start(Operation *operation)
{
    // One awaited reply per start, so two starts before any reply make two replies acceptable.
    ++operation->outstanding;
    setState(operation->widget, Doing);
    // Starting a running timer begins its interval anew, so a second upload gets a full timeout.
    if (operation->timer)
        operation->timer->start();
}

bool UpgradeHelpPage::take(Operation *operation, const QString &reply)
{
    // A reply beyond the count is logged with its content and dropped, so a repeated or unasked
    // reply changes no state.
    if (operation->outstanding <= 0) {
        moduleLog(QStringLiteral("upgrade service: %1 answers nothing asked; ignored").arg(reply));
        return false;
    }
    --operation->outstanding;
    return true;
}

void UpgradeHelpPage::finish(Operation *operation)
{
    // Erase has no timer, so for it finish only sets the state.
    if (operation->timer)
        operation->timer->stop();
    setState(operation->widget, Finished);
}

void UpgradeHelpPage::onJsonReceived(const QJsonObject &json)
{
    const QString info = QStringLiteral("info");
    const QString error = QStringLiteral("error");
    const QString ok = QStringLiteral("ok");
    // Under "s" only file_transfer is read. Other content under "s", or a file_transfer when no
    // upload is outstanding, is ignored.
    if (json.contains(QLatin1String("s"))) {
        const QJsonObject s = json.value(QLatin1String("s")).toObject();
        if (!s.contains(QLatin1String("file_transfer")) || !take(&m_upload, compact(json)))
            return;
        const bool sent = s.value(QLatin1String("file_transfer")).toBool(false);
        finish(&m_upload);
        // The temporary copy is not needed any more once the controller has answered.
        removeCopy();
        m_btnUpload->setText(tr("Upload"));
        if (sent) {
            message(info, tr("File transfer succeeded!"));
        } else {
            // A package that did not arrive is not applied either.
            m_apply.outstanding = qMax(0, m_apply.outstanding - 1);
            message(error, tr("File transfer failed!"));
        }
        return;
    }
    // One object may answer several commands.
    const QString backup = QStringLiteral("backup_origin");
    // Each key is checked separately and take consumes only its own operation's count, so one
    // object holding backup_origin and erase ends both operations.
    if (json.contains(backup) && take(&m_backup, compact(json))) {
        // Any value other than "ok" counts as a failure, including a value that is not a string
        // (it reads as empty).
        if (json.value(backup).toString() == ok)
            message(info, tr("Backup factory settings success!"));
        else
            message(error, tr("Backup factory settings failed!"));
        finish(&m_backup);
    }
    const QString recover = QStringLiteral("recover");
    if (json.contains(recover) && take(&m_restore, compact(json))) {
        if (json.value(recover).toString() == ok)
            message(info, tr("Recover factory settings success!"));
        else
            message(error, tr("Recover factory settings failed!"));
        finish(&m_restore);
        // The operator accepted the reboot with the restore; the reply came over the
        // channel, so it is not asked whether the channel is up.
        m_channel->writeJsonPackage({{QStringLiteral("cmd"), QStringLiteral("reboot")}});
    }
    const QString erase = QStringLiteral("erase");
    if (json.contains(erase) && take(&m_erase, compact(json))) {
        if (json.value(erase).toString() == ok)
            message(info, tr("Erase configuration success!"));
        else
            message(error, tr("Erase configuration failed!"));
        finish(&m_erase);
    }
    const QString upgrade = QStringLiteral("upgrade");
    if (json.contains(upgrade) && take(&m_apply, compact(json))) {
        // Finishes on the shared upgrade group box; the file_transfer reply may already have
        // finished it.
        finish(&m_apply);
        m_btnUpload->setText(tr("Upload"));
        if (json.value(upgrade).toString() == ok) {
            message(info, tr("Upgrade successfully!"));
            // The reboot is sent only after a successful upgrade and the operator's yes.
            if (ask(tr("Are you sure to reboot the controller?")))
                m_channel->writeJsonPackage({{QStringLiteral("cmd"), QStringLiteral("reboot")}});
        } else {
            message(error, tr("Upgrade failed!"));
        }
    }
}

void UpgradeHelpPage::onFileReceived(const QString &path)
{
    // The channel stored the file in the working folder; only its bare name is used, so a
    // name the service chose cannot lead out of the export folder.
    const QString folder = m_edtExportPath->text();
    // With no export folder chosen, or no export outstanding, the file stays where the channel
    // stored it and only the log records this.
    if (folder.isEmpty() || !take(&m_export, QStringLiteral("file %1").arg(path))) {
        moduleLog(QStringLiteral("received file %1 left where it was stored").arg(path));
        return;
    }
    // The operation is finished before the checks, so a rejected file still ends the export.
    finish(&m_export);
    // What arrived is kept only as an archive in the export folder: anything else, or a copy
    // that cannot be made, is removed and said so.
    const QString name = QFileInfo(path).fileName();
    // For example, folder "backup" and a received path "tmp/x.zip" give the target "backup/x.zip".
    const QString target = folder + QLatin1Char('/') + name;
    QString failure;
    // The checks run in this order: the file is an archive, the target is free (an existing file
    // or a dangling link both refuse), the folder can be made, and the copy succeeds.
    if (!isArchive(path))
        failure = tr("The controller's export %1 is no archive: nothing was saved.").arg(name);
    else if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        failure = tr("The export was not saved: %1 already exists.").arg(target);
    else if (!QDir().mkpath(folder) || !mestra::copyFile(path, target, false))
        failure = tr("The export could not be saved to %1.").arg(target);
    // Past this point the received file is removed in every case, whether it was saved or not.
    QFile::remove(path);
    if (!failure.isEmpty()) {
        moduleLog(QStringLiteral("file copy from %1 to %2 failed.").arg(path, folder));
        // A pending hide is stopped and the label hidden, so a failure leaves no "Exporting..."
        // text behind.
        m_exportHide->stop();
        m_lblExportStatus->hide();
        message(QStringLiteral("error"), failure);
        return;
    }
    showFor(m_lblExportStatus, tr("Export sucessfully to \"%1\"!").arg(folder), m_exportHide);
}

// A zip archive whose list of entries can be read.
bool UpgradeHelpPage::isArchive(const QString &path)
{
    // Nothing is extracted: the entry count is only read to see that the listing succeeds. A file
    // that opens as a zip but fails that read is rejected.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    const bool listed = zip.getEntriesCount() >= 0 && zip.getZipError() == UNZ_OK;
    zip.close();
    return listed;
}

void UpgradeHelpPage::onBtnExport()
{
    // Checked before the connection, so with the power on nothing is sent and no connection
    // warning shows.
    if (doral::m(QStringLiteral("mestra.r.power"))->getString() == QLatin1String("on")) {
        mestra::ManagerHelper::showMsg(QStringLiteral("w"),
                                       tr("Backup data requires the robot to power down first!"),
                                       QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    if (!checkConnected())
        return;
    // An empty path means no folder was chosen; chooseExportFolder writes "." for the working
    // folder, so that case is not empty.
    if (m_edtExportPath->text().isEmpty()) {
        message(QStringLiteral("warning"), tr("Export path is empty. Can not export file!"));
        return;
    }
    const QJsonArray chosen = QJsonArray::fromStringList(checkedCategories(m_exportBoxes));
    // The checked keys go as an array under "export", which is empty if no box is checked. The
    // export ends with a received file, not with a JSON reply.
    if (!sendCommand({{QStringLiteral("export"), chosen}}))
        return;
    m_exportHide->stop();
    m_lblExportStatus->setText(tr("Exporting..."));
    m_lblExportStatus->show();
    // Started only after the send succeeded, so a failed send leaves the widget's state untouched.
    start(&m_export);
}

void UpgradeHelpPage::onBtnBackupFacSettings()
{
    // The factory backup asks no question before sending.
    if (checkConnected()
        && sendCommand({{QStringLiteral("cmd"), QStringLiteral("backup_origin")}}))
        start(&m_backup);
}

void UpgradeHelpPage::onBtnRestoreFacSettings()
{
    // The restore's reply also sends the reboot in onJsonReceived, so the question mentions the
    // reboot.
    if (confirmAndSend(tr("Pay attention to save project data before restore.Do you want to "
                          "restore factory settings actually?Controller will reboot after "
                          "restore."),
                       QStringLiteral("recover")))
        start(&m_restore);
}

void UpgradeHelpPage::onBtnReboot()
{
    // Reboot is not tracked: there is no Operation, no state change and no awaited reply.
    confirmAndSend(tr("Do you want to reboot actually?"), QStringLiteral("reboot"));
}

void UpgradeHelpPage::onBtnEraseConfig()
{
    // No "doing": the button stays as it is until the reply.
    if (confirmAndSend(tr("Do you want to erase configuration actually?"),
                       QStringLiteral("erase")))
        ++m_erase.outstanding;
}

bool UpgradeHelpPage::confirmAndSend(const QString &question, const QString &command)
{
    // Evaluated left to right: a refused question sends nothing and shows no connection warning.
    return ask(question) && checkConnected()
           && sendCommand({{QStringLiteral("cmd"), command}});
}

bool UpgradeHelpPage::isConnected() const
{
    // Before init there is no channel, which counts as not connected.
    return m_channel && m_channel->handle()->isConnected();
}

bool UpgradeHelpPage::checkConnected()
{
    if (isConnected())
        return true;
    message(QStringLiteral("warning"), tr("Connection with upgrade server is not establised!"));
    return false;
}

bool UpgradeHelpPage::sendCommand(const QJsonObject &command)
{
    // A failed write shows the same warning as a missing connection.
    if (m_channel->writeJsonPackage(command))
        return true;
    message(QStringLiteral("warning"), tr("Connection with upgrade server is not establised!"));
    return false;
}

bool UpgradeHelpPage::ask(const QString &question) const
{
    return mestra::ManagerHelper::askOk(QStringLiteral("q"), question);
}

void UpgradeHelpPage::message(const QString &level, const QString &text)
{
    mestra::ManagerHelper::throwLog(this, level, text);
}

void UpgradeHelpPage::showFor(QLabel *label, const QString &text, QTimer *hide)
{
    label->setText(text);
    label->show();
    // Restarting the hide timer gives each show a full second.
    hide->start();
}

void UpgradeHelpPage::removeCopy()
{
    // With no copy tracked, because none was made or it was already removed, the call does
    // nothing, so repeated calls are harmless.
    if (m_tmpPackagePath.isEmpty())
        return;
    QFile::remove(m_tmpPackagePath);
    m_tmpPackagePath.clear();
}

} // namespace plova
