// The basic setup page with its own config.ini and autostart folder: each setting is shown
// from the store without writing it back, and written the moment the operator changes it;
// the autostart entry follows the switch and a failure to change it is reported. Also the
// option module's pages and their order.

#include "../../filesizelimit.h"

#include "operation/baseoptionpage.h"
#include "operation/option.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/sidetree.h>
#include <mestra/stationlog.h>
#include <os/startupentry.h>
#include <senk/centerwidget.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

using mestra::SettingManager;
using platform::StartupEntry;
using plova::BaseOptionPage;

namespace {

// The settings file as text: "nothing written" means it did not change.
QByteArray settingsText()
{
    // A file that cannot be opened, such as one never written, reads as an empty array. A file
    // absent both before and after therefore compares equal.
    QFile file(SettingManager::file());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next folder dialog: chooses folder, or cancels when it is empty.
void answerFolderDialog(const QString &folder)
{
    // The dialog is modal and runs its own loop inside the button click, so it can only be
    // answered from a timer. The timer polls every 10 ms until a QFileDialog is the active modal
    // widget, then stops and deletes itself. It has no parent, so nothing else removes it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, folder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        // Opening the folder with nothing selected in it chooses the folder itself.
        dialog->setDirectory(folder);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
}

} // namespace

// Each test works in its own temporary folder with its own config.ini and config home. Every
// StationLog record is captured, so a test can check what the page reported.
class TestBaseOptionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languageIsShownAndWritten_data();
    void languageIsShownAndWritten();
    void autoStartFollowsTheSwitch_data();
    void autoStartFollowsTheSwitch();
    void autoStartFailureIsReported_data();
    void autoStartFailureIsReported();
    void boundIpIsShownAndWritten_data();
    void boundIpIsShownAndWritten();
    void intervalIsShownAndWritten_data();
    void intervalIsShownAndWritten();
    void workspaceIsChosenAndStoredOnChange_data();
    void workspaceIsChosenAndStoredOnChange();
    void changeNotSavedIsReported_data();
    void changeNotSavedIsReported();
    void optionModuleListsItsPages();

private:
    void startPage();
    // Sits under the config home that init points at the temporary folder. The failure tests block
    // this folder to make writing the entry fail.
    QString autostartFolder() const { return m_dir->filePath("config/autostart"); }
    StartupEntry entry() const
    {
        // Rebuilt on each call from the program's own path, so it names the same entry the page
        // reads and writes.
        return StartupEntry(StartupEntry::nameFor(StartupEntry::programPath()));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BaseOptionPage> m_page;
    // Every StationLog record since the last init. A test that expects silence checks that this
    // list is empty.
    QVector<QJsonObject> m_records;
};

void TestBaseOptionPage::initTestCase()
{
    // Installed once for the whole run. The recorder captures this test object, which outlives
    // every test function.
    mestra::StationLog::setRecorder([this](const QJsonObject &r) { m_records.append(r); });
}

void TestBaseOptionPage::init()
{
    // init runs before every data row, so each row starts with a fresh folder, settings file and
    // empty record list.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Redirects the config home into the temporary folder, so autostart entries are written there
    // and not into the user's real config.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
    SettingManager::setFile(m_dir->filePath("config.ini"));
    // Each row starts from "en" unless the row stores its own language.
    SettingManager::set("language", "en");
    m_records.clear();
}

void TestBaseOptionPage::cleanup()
{
    m_page.reset();
    // The read-only rows leave the autostart folder without write permission, and the temporary
    // folder could not be removed with it. Owner rights are restored first. Where the folder does
    // not exist, the result of this call is ignored.
    QFile::setPermissions(autostartFolder(), QFile::ReadOwner | QFile::WriteOwner
                                                 | QFile::ExeOwner);
    m_dir.reset();
}

void TestBaseOptionPage::startPage()
{
    // The page has no parent. Running it to Idle loads every editor from the store.
    m_page = std::make_unique<BaseOptionPage>(nullptr);
    m_page->runToState(senk::BModule::Idle);
}

// Only the exact string "en" selects index 0 (English). A missing value, another language and "EN"
// all select index 1. chosen is the other index, and written is the code stored for it.
void TestBaseOptionPage::languageIsShownAndWritten_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("en") << QJsonValue("en") << 0 << 1 << "cn";
    QTest::newRow("cn") << QJsonValue("cn") << 1 << 0 << "en";
    QTest::newRow("none") << QJsonValue() << 1 << 0 << "en";
    QTest::newRow("other") << QJsonValue("fr") << 1 << 0 << "en";
    QTest::newRow("upper case") << QJsonValue("EN") << 1 << 0 << "en";
}

void TestBaseOptionPage::languageIsShownAndWritten()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(QString, written);
    SettingManager::set("language", stored);
    // Captured after the stored value is set, so the later comparison proves that loading the page
    // wrote nothing back.
    const QByteArray before = settingsText();
    startPage();
    QCOMPARE(m_page->languageBox()->currentIndex(), shown);
    QCOMPARE(m_page->languageBox()->itemText(0), QString("English"));
    // The second item is the Chinese name, so it is built from UTF-8.
    QCOMPARE(m_page->languageBox()->itemText(1), QString::fromUtf8("中文"));
    QCOMPARE(settingsText(), before);
    m_page->languageBox()->setCurrentIndex(chosen);
    QCOMPARE(SettingManager::getStr("language"), written);
}

// "upper" stores this program's path in upper case. The row checks that the match against this
// program is case-sensitive, so that entry shows the switch off.
void TestBaseOptionPage::autoStartFollowsTheSwitch_data()
{
    QTest::addColumn<QString>("stored"); // "ours", a path, or empty for no entry
    QTest::addColumn<bool>("shown");
    QTest::newRow("no entry") << "" << false;
    QTest::newRow("this program") << "ours" << true;
    QTest::newRow("another program") << "/opt/other/doral_program" << false;
    QTest::newRow("this program in other case") << "upper" << false;
}

void TestBaseOptionPage::autoStartFollowsTheSwitch()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    const QString path = StartupEntry::programPath();
    // The entry is prepared before the page starts, because the page reads it when it reaches
    // Idle.
    if (stored == "ours")
        QVERIFY(entry().setValue(path));
    else if (stored == "upper")
        QVERIFY(entry().setValue(path.toUpper()));
    else if (!stored.isEmpty())
        QVERIFY(entry().setValue(stored));
    startPage();
    senk::EnableButton *button = m_page->autoStartSwitch();
    QCOMPARE(button->getIsEnabled(), shown);

    // Each switch writes the entry anew: on holds this program, off removes whatever is there.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(button, Qt::Key_Space);
        const bool on = button->getIsEnabled();
        QCOMPARE(on, (i == 0) != shown);
        QCOMPARE(entry().value(), on ? path : QString());
        QCOMPARE(QFile::exists(entry().filePath()), on);
    }
    // Successful writes of the entry log nothing.
    QVERIFY(m_records.isEmpty());
}

void TestBaseOptionPage::autoStartFailureIsReported_data()
{
    // "file" puts a plain file where the autostart folder should be. "read-only" leaves the folder
    // without write permission. stored says whether an entry of this program exists before the
    // page starts.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("stored");
    QTest::newRow("autostart is a file, switching on") << "file" << false;
    QTest::newRow("folder not writable, switching on") << "read-only" << false;
    QTest::newRow("folder not writable, switching off") << "read-only" << true;
}

void TestBaseOptionPage::autoStartFailureIsReported()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, stored);
    // Root ignores permission bits, so a read-only folder would not make the write fail.
    if (obstacle == "read-only" && geteuid() == 0)
        QSKIP("permissions do not hold for root");
    // Written before the folder is blocked, so the "switching off" row has an entry to remove.
    if (stored)
        QVERIFY(entry().setValue(StartupEntry::programPath()));
    QVERIFY(QDir().mkpath(m_dir->filePath("config")));
    if (obstacle == "file") {
        // Opening for writing creates an empty file under the folder's name, so no entry can be
        // made inside it.
        QFile file(autostartFolder());
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(autostartFolder()));
        // Read and execute only: the entry can still be read, but nothing in the folder can be
        // created or removed.
        QVERIFY(QFile::setPermissions(autostartFolder(), QFile::ReadOwner | QFile::ExeOwner));
    }
    startPage();
    senk::EnableButton *button = m_page->autoStartSwitch();
    QCOMPARE(button->getIsEnabled(), stored);
    QTest::keyClick(button, Qt::Key_Space);
    // Exactly one error record, and its title names the entry's file.
    QCOMPARE(m_records.size(), 1);
    QCOMPARE(m_records.constFirst().value("level").toString(), QString("error"));
    QVERIFY(m_records.constFirst().value("title").toString().contains(entry().filePath()));
    // The switch shows what the entry really is.
    QCOMPARE(button->getIsEnabled(), stored);
}

void TestBaseOptionPage::boundIpIsShownAndWritten_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("absent") << QJsonValue() << "Any";
    QTest::newRow("any") << QJsonValue(QJsonObject{{"ip", ""}}) << "Any";
    QTest::newRow("loopback") << QJsonValue(QJsonObject{{"ip", "127.0.0.1"}}) << "127.0.0.1";
    QTest::newRow("address gone") << QJsonValue(QJsonObject{{"ip", "192.0.2.44"}}) << "Any";
    QTest::newRow("not an object") << QJsonValue("127.0.0.1") << "Any";
}

void TestBaseOptionPage::boundIpIsShownAndWritten()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, shown);
    SettingManager::set("local", stored);
    const QByteArray before = settingsText();
    startPage();
    QComboBox *box = m_page->ipBox();
    QStringList ipv4;
    // The expected list is this host's IPv4 addresses in allAddresses order. The box holds "Any"
    // first, then one item per address, so its last item is the last address. At least one IPv4
    // address, such as loopback, must exist.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            ipv4 << address.toString();
    }
    QCOMPARE(box->count(), ipv4.size() + 1);
    QCOMPARE(box->itemText(box->count() - 1), ipv4.constLast());
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(settingsText(), before);

    // Another entry, then "Any" again.
    box->setCurrentIndex(box->currentIndex() == 0 ? box->findText("127.0.0.1") : 0);
    const QString chosen = box->currentIndex() == 0 ? QString() : box->currentText();
    QCOMPARE(SettingManager::getObj("local"), QJsonObject({{"ip", chosen}}));
    // A second change in the other direction, so both writing an address and writing "Any" are
    // covered.
    box->setCurrentIndex(box->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(SettingManager::getObj("local").value("ip").toString(),
             box->currentIndex() == 0 ? QString() : box->currentText());
}

void TestBaseOptionPage::intervalIsShownAndWritten_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("shown");
    // A missing or non-numeric value shows the minimum of 5. A stored 500 is clamped to the
    // maximum of 90.
    QTest::newRow("none: the minimum") << QJsonValue() << 5;
    QTest::newRow("stored") << QJsonValue(18) << 18;
    QTest::newRow("above the range") << QJsonValue(500) << 90;
    QTest::newRow("not a number") << QJsonValue("fast") << 5;
}

void TestBaseOptionPage::intervalIsShownAndWritten()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, shown);
    SettingManager::set("interval", stored);
    const QByteArray before = settingsText();
    startPage();
    senk::Spin *spin = m_page->intervalSpin();
    QCOMPARE(spin->value(), shown);
    QCOMPARE(spin->minimum(), 5);
    QCOMPARE(spin->maximum(), 90);
    QCOMPARE(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QCOMPARE(settingsText(), before);
    // 40 is picked unless the spin already shows 40, so the value really changes and the page
    // writes it.
    spin->setValue(shown == 40 ? 41 : 40);
    QCOMPARE(SettingManager::getInt("interval"), spin->value());
}

void TestBaseOptionPage::workspaceIsChosenAndStoredOnChange_data()
{
    // chosen is relative to the test's "run" folder, and the edit then shows the folder relative
    // to it. "ws/a" stays "ws/a", the run folder itself shows ".", and a sibling shows
    // "../outside". Cancelling keeps "./stored".
    QTest::addColumn<QString>("chosen"); // below the current folder; "" cancels
    QTest::addColumn<QString>("shown");
    QTest::newRow("cancelled") << "" << "./stored";
    QTest::newRow("inside") << "ws/a" << "ws/a";
    QTest::newRow("the current folder") << "." << ".";
    QTest::newRow("outside") << "../outside" << "../outside";
}

void TestBaseOptionPage::workspaceIsChosenAndStoredOnChange()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    // The page works relative to the current folder; this test's is a folder of its own.
    const QString current = m_dir->filePath("run");
    QVERIFY(QDir().mkpath(current + "/ws/a"));
    QVERIFY(QDir().mkpath(m_dir->filePath("outside")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current));
    SettingManager::set("workspace", "./stored");
    startPage();
    QCOMPARE(m_page->workspaceEdit()->text(), QString("./stored"));

    // The dialog gets the absolute, cleaned path, or an empty string to make it cancel.
    answerFolderDialog(chosen.isEmpty() ? QString()
                                        : QDir::cleanPath(QDir(current).filePath(chosen)));
    // The click returns only after the timer has answered the modal dialog.
    m_page->openWorkspaceButton()->click();
    // The current folder is restored before any check. A failing QCOMPARE returns at once and
    // would otherwise leave the process in the temporary folder.
    QDir::setCurrent(before);
    QCOMPARE(m_page->workspaceEdit()->text(), shown);
    // Nothing is stored before "Change".
    QCOMPARE(SettingManager::getStr("workspace"), QString("./stored"));
    m_page->changeWorkspaceButton()->click();
    QCOMPARE(SettingManager::getStr("workspace"), shown);
    // The open button carries the "func" property value "operation".
    QCOMPARE(m_page->openWorkspaceButton()->property("func").toString(), QString("operation"));
}

void TestBaseOptionPage::changeNotSavedIsReported_data()
{
    // One row per editor; each row makes that editor write once under the size limit.
    QTest::addColumn<QString>("editor");
    QTest::newRow("language") << "language";
    QTest::newRow("bound IP") << "ip";
    QTest::newRow("workspace") << "workspace";
    QTest::newRow("interval") << "interval";
}

// A change the settings file cannot take (its disk refuses more than 1000 bytes) leaves the
// file as it was, and the log pop-up says so with the reason.
void TestBaseOptionPage::changeNotSavedIsReported()
{
    QFETCH(QString, editor);
    // The 5000-character padding makes config.ini larger than the 1000-byte limit set later. Any
    // rewrite of the file under that limit fails.
    SettingManager::set("padding", QString(5000, 'p'));
    startPage();
    // Captured after startPage, so only the write made under the limit is compared.
    const QByteArray before = settingsText();
    {
        // Scoped by the braces, so the limit holds only for the single change and is gone before
        // the file is read back.
        FileSizeLimit limit(1000);
        if (editor == "language")
            m_page->languageBox()->setCurrentIndex(1);
        else if (editor == "ip")
            m_page->ipBox()->setCurrentIndex(m_page->ipBox()->findText("127.0.0.1"));
        else if (editor == "workspace")
            m_page->changeWorkspaceButton()->click();
        else
            m_page->intervalSpin()->setValue(40);
    }
    QCOMPARE(settingsText(), before);
    QCOMPARE(m_records.size(), 1);
    QCOMPARE(m_records.constFirst().value("level").toString(), QString("error"));
    const QString title = m_records.constFirst().value("title").toString();
    // The title must name the settings file and give the system's message for EFBIG, the error a
    // write past the file size limit fails with.
    QVERIFY2(title.contains(SettingManager::file())
                 && title.contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(title));
}

void TestBaseOptionPage::optionModuleListsItsPages()
{
    // The CenterWidget exists before the option module, and the base page's widget ends up
    // parented to it.
    QWidget window;
    senk::CenterWidget centre(&window);
    plova::Option option;
    // Init only: this is enough for the defaults to be set and the pages to be listed.
    option.runToState(senk::BModule::Init);
    // The default TCP port "5050" is set at Init.
    QCOMPARE(doral::m("plova.option.server_info.tcp_port")->getString(), QString("5050"));
    QCOMPARE(mestra::SideTree::instance()->pageKeys("option"),
             (QStringList{"option.connection", "option.base", "option.appearance",
                          "option.file_ctrl"}));
    // Submodule 1 is the basic setup page, matching "option.base" in second place in the side
    // tree.
    auto *base = qobject_cast<BaseOptionPage *>(option.submodules().value(1));
    QVERIFY(base);
    QCOMPARE(base->wgt()->parentWidget(), &centre);
    QCOMPARE(base->title(), QString("Basic Setup"));
    // The module is detached before the window and centre widget on the stack are destroyed.
    option.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestBaseOptionPage)
#include "tst_baseoptionpage.moc"
