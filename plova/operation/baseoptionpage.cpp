/*
 * Builds the basic setup form in two columns, option groups on the left and explanatory notes on
 * the right. In init it fills each editor from the station settings and then connects it, so that
 * every later edit is written at once through store. Language, bound address, workspace and
 * refresh interval go to SettingManager keys; the start-up switch instead writes or removes a
 * platform start-up entry. Every failed write ends in reportError, which raises an error log
 * through ManagerHelper. buildForm runs in the constructor, before markAsOperation and init, both
 * of which use the widgets it creates.
 */
#include "baseoptionpage.h"

#include "optionform.h"

#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <os/startupentry.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using mestra::SettingManager;

namespace plova {

namespace {

const QString LanguageKey = QStringLiteral("language");
const QString LocalKey = QStringLiteral("local");
const QString WorkspaceKey = QStringLiteral("workspace");
const QString IntervalKey = QStringLiteral("interval");
// Bounds of the refresh interval spin box. A stored value outside them is shown clamped, because
// QSpinBox clamps setValue: 120 is shown as 90.
const int IntervalMin = 5;
const int IntervalMax = 90;

// A row added below the others of rows.
QHBoxLayout *addRow(QVBoxLayout *rows)
{
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    return row;
}

} // namespace

BaseOptionPage::BaseOptionPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("base"), tr("Basic Setup"), parentWidget, parent)
{
    buildForm();
    setTitle(label());
    // This must follow buildForm, since the workspace button does not exist before it.
    markAsOperation(m_btnOpenWorkspace);
}

void BaseOptionPage::buildForm()
{
    const OptionColumns columns = makeOptionColumns(contentWgt(),
                                                    QStringLiteral("horizontalLayout_7"));

    QGroupBox *language = addOptionGroup(columns.left, QStringLiteral("groupBox_6"),
                                         tr("Language"));
    auto *row = new QHBoxLayout(language);
    m_cmbLanguage = new QComboBox(language);
    m_cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    // Each language is named in its own words, so that a reader of either finds it.
    m_cmbLanguage->addItem(tr("English"));
    m_cmbLanguage->addItem(tr("中文"));
    row->addWidget(m_cmbLanguage);
    row->addStretch(1);

    QGroupBox *startUp = addOptionGroup(columns.left, QStringLiteral("groupBox"),
                                        tr("Start up automatically"));
    row = new QHBoxLayout(startUp);
    m_btnEnableAutoStart = new senk::EnableButton(startUp);
    m_btnEnableAutoStart->setObjectName(QStringLiteral("btnEnableAutoStart"));
    row->addWidget(m_btnEnableAutoStart);
    row->addWidget(new QLabel(tr("Enable"), startUp));
    row->addStretch(1);

    QGroupBox *boundIp = addOptionGroup(columns.left, QStringLiteral("groupBox_4"),
                                        tr("Bound IP"));
    row = new QHBoxLayout(boundIp);
    m_cmbIp = new QComboBox(boundIp);
    m_cmbIp->setObjectName(QStringLiteral("cmbIp"));
    // Index 0 is "Any". initBoundIp appends the machine's IPv4 addresses after it, and an empty
    // address is stored while "Any" is chosen.
    m_cmbIp->addItem(tr("Any"));
    row->addWidget(m_cmbIp);
    row->addStretch(1);

    QGroupBox *workspace = addOptionGroup(columns.left, QStringLiteral("groupBox_2"),
                                          tr("Workspace path"));
    auto *rows = new QVBoxLayout(workspace);
    row = addRow(rows);
    m_edtWorkspace = new QLineEdit(workspace);
    m_edtWorkspace->setObjectName(QStringLiteral("edtWorkspace"));
    m_btnOpenWorkspace = new QPushButton(tr("Open"), workspace);
    m_btnOpenWorkspace->setObjectName(QStringLiteral("btnOpenWorkspace"));
    row->addWidget(m_edtWorkspace, 1);
    row->addWidget(m_btnOpenWorkspace);
    row = addRow(rows);
    m_btnChangeWorkspace = new QPushButton(tr("Change"), workspace);
    m_btnChangeWorkspace->setObjectName(QStringLiteral("btnChangeWorkspace"));
    row->addWidget(m_btnChangeWorkspace);
    row->addStretch(1);

    QGroupBox *graphics = addOptionGroup(columns.left, QStringLiteral("groupBox_3"),
                                         tr("Graphic Performance"));
    row = new QHBoxLayout(graphics);
    row->addWidget(new QLabel(tr("Refresh Interval"), graphics));
    m_spnInterval = new senk::Spin(graphics);
    m_spnInterval->setObjectName(QStringLiteral("spnInterval"));
    m_spnInterval->setRange(IntervalMin, IntervalMax);
    m_spnInterval->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(m_spnInterval);
    row->addStretch(1);

    addOptionNote(columns.right, QStringLiteral("lblNote"), tr("Change Basic Settings"),
                  tr("Most of these configurations are loaded before the application is fully "
                     "started, please restart manually after any modification.")
                      .toHtmlEscaped());
    addOptionNote(columns.right, QStringLiteral("lblNote_2"), tr("Start up"),
                  tr("Enabling this feature will change your computer settings, please make "
                     "sure the operation is not bolcked by firewall or user rights "
                     "unexceptedly.")
                      .toHtmlEscaped());
    addOptionNote(columns.right, QStringLiteral("lblNote_3"), tr("Workspace"),
                  tr("All the project files are saved in this folder, please make sure the "
                     "program has the access permission.")
                      .toHtmlEscaped());
    finishOptionColumns(columns);
}

// Each setting is shown before its editor is connected, so that showing it writes nothing.
void BaseOptionPage::init()
{
    mestra::BaseSettingPage::init();
    initLanguage();
    initAutoStart();
    initBoundIp();
    initWorkspace();
    initInterval();
}

void BaseOptionPage::initLanguage()
{
    // Only the stored value "en" selects English. Any other value, including an empty or missing
    // one, shows the second entry.
    m_cmbLanguage->setCurrentIndex(SettingManager::getStr(LanguageKey) == QLatin1String("en")
                                       ? 0 : 1);
    connect(m_cmbLanguage, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                // Index 0 writes "en" and every other index writes "cn", so choosing the second
                // entry turns any other stored code into "cn".
                store(LanguageKey, index == 0 ? QStringLiteral("en") : QStringLiteral("cn"));
            });
}

void BaseOptionPage::initAutoStart()
{
    // The program path and its entry name are read once here and captured by value, so every
    // toggle of the switch acts on the same entry.
    const QString path = platform::StartupEntry::programPath();
    const QString name = platform::StartupEntry::nameFor(path);
    // The switch shows whether the entry is on for this program path, as read from the system
    // rather than from the settings file.
    m_btnEnableAutoStart->setIsEnabled(platform::StartupEntry(name).isOn(path), false);
    connect(m_btnEnableAutoStart, &senk::EnableButton::enabled, this,
            [this, name, path](bool on) { setAutoStart(name, path, on); });
}

// Writes or removes the entry; when that fails the operator hears why and the switch shows
// what the entry really is.
void BaseOptionPage::setAutoStart(const QString &name, const QString &programPath, bool on)
{
    platform::StartupEntry entry(name);
    // setValue runs when switching on and remove when switching off; if either returns true there
    // is nothing more to do.
    if (on ? entry.setValue(programPath) : entry.remove())
        return;
    const QString text = on ? tr("Cannot start up automatically: the entry %1 cannot be "
                                 "written.")
                            : tr("Cannot stop starting up automatically: the entry %1 cannot "
                                 "be removed.");
    reportError(text.arg(entry.filePath()));
    // Re-reading the entry puts the switch back to the state the system really holds, for example
    // on after a failed removal.
    m_btnEnableAutoStart->setIsEnabled(entry.isOn(programPath), false);
}

void BaseOptionPage::initBoundIp()
{
    const auto addresses = QNetworkInterface::allAddresses();
    // Only IPv4 addresses are offered, appended after "Any" in the order QNetworkInterface lists
    // them.
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            m_cmbIp->addItem(QIcon(), address.toString());
    }
    const QString stored = SettingManager::getObj(LocalKey).value(QLatin1String("ip")).toString();
    const int index = m_cmbIp->findData(stored, Qt::DisplayRole, Qt::MatchCaseSensitive);
    // An index of 0 ("Any") or -1 (not found, as for an address the machine no longer has) leaves
    // "Any" selected. The stored value is not rewritten until the operator chooses.
    if (index > 0)
        m_cmbIp->setCurrentIndex(index);
    connect(m_cmbIp, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // The first entry is translated text, so it is recognised by its index and stored as an
        // empty address.
        const QString ip = m_cmbIp->currentIndex() == 0 ? QString() : text;
        store(LocalKey, QJsonObject{{QStringLiteral("ip"), ip}});
    });
}

void BaseOptionPage::initWorkspace()
{
    // The field shows the setting, but editing the text stores nothing; only the Change button
    // writes it.
    m_edtWorkspace->setText(SettingManager::getStr(WorkspaceKey));
    connect(m_btnOpenWorkspace, &QPushButton::clicked, this, &BaseOptionPage::chooseWorkspace);
    connect(m_btnChangeWorkspace, &QPushButton::clicked, this,
            [this] { store(WorkspaceKey, m_edtWorkspace->text()); });
}

void BaseOptionPage::chooseWorkspace()
{
    // The modal dialog runs its own event loop, during which this page may be deleted. The guard
    // catches that before any member is touched.
    QPointer<BaseOptionPage> self(this);
    const QDir current = QDir::current();
    // The dialog starts in the process's current folder, the same folder the result is made
    // relative to.
    const QString folder = QFileDialog::getExistingDirectory(
        wgt(), tr("Open Path"), current.absolutePath(), QFileDialog::ShowDirsOnly);
    if (!self || folder.isEmpty())
        return;
    // The current folder itself is ".": an empty setting would mean "no workspace".
    const QString relative = current.relativeFilePath(folder);
    m_edtWorkspace->setText(relative.isEmpty() ? QStringLiteral(".") : relative);
}

void BaseOptionPage::initInterval()
{
    // A missing setting reads as 0, which the spin box raises to its minimum of 5. Nothing is
    // written until the value is edited.
    m_spnInterval->setValue(SettingManager::getInt(IntervalKey, 0));
    connect(m_spnInterval, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { store(IntervalKey, value); });
}

// A change the settings file did not take is reported with the system's reason; the editor
// keeps what the operator chose, which holds until the station ends.
void BaseOptionPage::store(const QString &key, const QJsonValue &value)
{
    QString why;
    // On failure, why receives the settings manager's reason; it is read only then.
    if (!SettingManager::set(key, value, &why)) {
        reportError(tr("The setting %1 cannot be saved in %2: %3")
                        .arg(key, SettingManager::file(), why));
    }
}

void BaseOptionPage::reportError(const QString &text)
{
    // Raised at the "error" level, the same level for failed settings and for failed start-up
    // entries.
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

} // namespace plova
