/*
 * Exercises ManagerHelper's message, log and resource-alias entry points together with MsgManager,
 * ThemeManager and the qrc path lookup. Message tests either install an auto-answer callback,
 * which stands in place of the modal box, or queue answerNextBox so that a zero-delay timer finds
 * the real modal box once its event loop runs and presses a key or button on it. cleanup clears
 * the auto-answer after each test, so the next test gets a real box again. initTestCase points
 * SettingManager at a file in a temporary directory, so the language settings the alias tests
 * write stay inside it. The alias tests register and then cancel "fixlang" and "themefix", and
 * expect a catalogue from the first and a theme list from the second.
 */
#include <core/regularfile.h>
#include <core/savefile.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>
#include <mestra/msgmanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace mestra;

namespace {
// Closes the next modal box the way a person would, once it is up.
void answerNextBox(std::function<void(QMessageBox *)> answer)
{
    // A zero-delay single shot only fires when an event loop turns, which here is the modal box's
    // own loop, so it must be queued before showMsg is called; by then the box is the active modal
    // widget.
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Inside the lambda QVERIFY only returns from the lambda, so a missing box fails the test
        // and skips the answer.
        QVERIFY(box);
        answer(box);
    });
}
} // namespace

class TestManagerHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void autoAnswerKeepsEveryBoxAway();
    void onlyARealOkIsOk_data();
    void onlyARealOkIsOk();
    void realBoxClosedWithEscapeIsCancel();
    void kindChoosesTheBox_data();
    void kindChoosesTheBox();
    void boxesShowMarkupAsPlainText();
    void throwLogEntersOneRecordPerMessage();
    void aliasBringsItsCatalogueUnlessEnglish_data();
    void aliasBringsItsCatalogueUnlessEnglish();
    void fileReasonsComeInTheLanguageOfTheFirstAlias_data();
    void fileReasonsComeInTheLanguageOfTheFirstAlias();
    void firstAliasWithAThemeListLoadsIt();
    void builtBoxHasNoButtonsYet();

private:
    // Holds the settings file; it lives as long as the test object, so the file path stays valid
    // for every test.
    QTemporaryDir m_dir;
};

void TestManagerHelper::initTestCase()
{
    SettingManager::setFile(m_dir.filePath(QStringLiteral("config.ini")));
}

void TestManagerHelper::cleanup()
{
    // An auto-answer left in place would keep real boxes from appearing in later tests that drive
    // them through answerNextBox.
    ManagerHelper::setAutoAnswer(nullptr);
}

void TestManagerHelper::autoAnswerKeepsEveryBoxAway()
{
    QStringList asked;
    bool modalSeen = false;
    // The callback gets the kind, the text, the offered buttons and the default button; it records
    // kind and text and notes whether any modal widget was up while it ran.
    ManagerHelper::setAutoAnswer([&](const QString &kind, const QString &text,
                                     QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        asked << kind + QLatin1Char('|') + text;
        modalSeen = modalSeen || QApplication::activeModalWidget();
        return QMessageBox::Ok;
    });
    const auto pressed = ManagerHelper::showMsg(QStringLiteral("question"),
                                                QStringLiteral("Are you sure to exit?"),
                                                QMessageBox::Ok | QMessageBox::Cancel,
                                                QMessageBox::Ok);
    QCOMPARE(pressed, QMessageBox::Ok);
    QCOMPARE(asked, QStringList({"question|Are you sure to exit?"}));
    // Proves the callback replaces the box rather than running while one is shown.
    QVERIFY(!modalSeen);
}

void TestManagerHelper::onlyARealOkIsOk_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    // A Cancel passes through and a dismissal stays NoButton, while Yes (not among the offered
    // Ok|Cancel) and Close both come back as NoButton.
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("dismissed") << int(QMessageBox::NoButton) << int(QMessageBox::NoButton);
    QTest::newRow("button not offered") << int(QMessageBox::Yes) << int(QMessageBox::NoButton);
    QTest::newRow("close") << int(QMessageBox::Close) << int(QMessageBox::NoButton);
}

void TestManagerHelper::onlyARealOkIsOk()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    ManagerHelper::setAutoAnswer([answer](const QString &, const QString &,
                                          QMessageBox::StandardButtons,
                                          QMessageBox::StandardButton) {
        return QMessageBox::StandardButton(answer);
    });
    bool okActionRan = false;
    const auto pressed = ManagerHelper::showMsg(QStringLiteral("q"), QStringLiteral("Remove?"),
                                                QMessageBox::Ok | QMessageBox::Cancel,
                                                QMessageBox::Ok);
    // Acts like a caller that only proceeds on Ok; no row answers Ok, so this must never run.
    if (pressed == QMessageBox::Ok)
        okActionRan = true;
    QCOMPARE(int(pressed), result);
    QVERIFY(!okActionRan);
}

void TestManagerHelper::realBoxClosedWithEscapeIsCancel()
{
    QString shownText;
    answerNextBox([&](QMessageBox *box) {
        shownText = box->text();
        // The default button given to showMsg must become the box's default button.
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()),
                 box->button(QMessageBox::Ok));
        // Escape on a box offering Ok and Cancel must come back as Cancel, not as NoButton.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const auto pressed = ManagerHelper::showMsg(QStringLiteral("warning"),
                                                QStringLiteral("Mode transformation?"),
                                                QMessageBox::Ok | QMessageBox::Cancel,
                                                QMessageBox::Ok);
    QCOMPARE(shownText, QStringLiteral("Mode transformation?"));
    QCOMPARE(pressed, QMessageBox::Cancel);
    // And a person pressing Ok gets Ok.
    answerNextBox([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QCOMPARE(ManagerHelper::showMsg(QStringLiteral("q"), QStringLiteral("Sure?"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok),
             QMessageBox::Ok);
}

void TestManagerHelper::kindChoosesTheBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("icon");
    // Short and long kinds give the same icon, "error" gives Critical, and any other kind falls
    // back to Information.
    QTest::newRow("q") << "q" << int(QMessageBox::Question);
    QTest::newRow("question") << "question" << int(QMessageBox::Question);
    QTest::newRow("w") << "w" << int(QMessageBox::Warning);
    QTest::newRow("warning") << "warning" << int(QMessageBox::Warning);
    QTest::newRow("error alarm") << "error" << int(QMessageBox::Critical);
    QTest::newRow("info") << "info" << int(QMessageBox::Information);
    QTest::newRow("anything else") << "notice" << int(QMessageBox::Information);
}

void TestManagerHelper::kindChoosesTheBox()
{
    QFETCH(QString, kind);
    QFETCH(int, icon);
    int shownIcon = -1;
    answerNextBox([&](QMessageBox *box) {
        shownIcon = box->icon();
        // Clicking Ok closes the box, so showMsg returns and the comparison below can run.
        box->button(QMessageBox::Ok)->click();
    });
    ManagerHelper::showMsg(kind, QStringLiteral("text"), QMessageBox::Ok, QMessageBox::Ok);
    QCOMPARE(shownIcon, icon);
}

void TestManagerHelper::boxesShowMarkupAsPlainText()
{
    // An alarm title from the controller goes straight into a box.
    const QString title = QStringLiteral("<b>joint 3</b> <img src=\"/etc/x.png\">");
    // Starts as AutoText, so a box left in automatic detection also fails the PlainText
    // comparison.
    Qt::TextFormat shown = Qt::AutoText;
    answerNextBox([&](QMessageBox *box) {
        shown = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    ManagerHelper::showMsg(QStringLiteral("error"), title, QMessageBox::Ok, QMessageBox::Ok);
    QCOMPARE(shown, Qt::PlainText);
    QWidget parent;
    // A box from buildMsgBox must stay PlainText when its text is set afterwards, not only when it
    // is shown through showMsg.
    QMessageBox *built = MsgManager::buildMsgBox(&parent, MsgManager::Question, QString());
    built->setText(title);
    QCOMPARE(built->textFormat(), Qt::PlainText);
}

void TestManagerHelper::throwLogEntersOneRecordPerMessage()
{
    // The watcher, owned by this test object, follows "cur_hmi_log" under "log"; each valueChanged
    // emission is one log record.
    QSignalSpy entries(doral::resource()->getWatcher(this, QStringLiteral("log"),
                                                     QStringLiteral("cur_hmi_log")),
                       &doral::ResourceWatcher::valueChanged);
    QList<QJsonObject> recorded;
    // The recorder is cleared right after the call, so no later test records into this local list.
    ManagerHelper::setLogRecorder([&](const QJsonObject &r) { recorded.append(r); });
    ManagerHelper::throwLog(this, QStringLiteral("error"), QStringLiteral("No available task"));
    ManagerHelper::setLogRecorder(nullptr);
    QCOMPARE(entries.count(), 1);
    QCOMPARE(recorded.size(), 1);
    // The record given to the recorder must equal the one written to the resource.
    QCOMPARE(QJsonValue(recorded.first()), entries.first().at(0).toJsonValue());
    const QJsonObject record = entries.first().at(0).toJsonValue().toObject();
    QCOMPARE(record.value(QStringLiteral("level")).toString(), QStringLiteral("error"));
    QCOMPARE(record.value(QStringLiteral("title")).toString(),
             QStringLiteral("No available task"));
    // The pop-up is the log module's: no box of our own.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestManagerHelper::aliasBringsItsCatalogueUnlessEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hello");
    // An empty language is treated as Chinese; "en", and a language with no catalogue ("de"),
    // leave the source text.
    QTest::newRow("chinese") << "cn" << QStringLiteral("你好");
    QTest::newRow("empty means chinese") << "" << QStringLiteral("你好");
    QTest::newRow("english") << "en" << QStringLiteral("Hello");
    QTest::newRow("no such catalogue") << "de" << QStringLiteral("Hello");
}

void TestManagerHelper::aliasBringsItsCatalogueUnlessEnglish()
{
    QFETCH(QString, language);
    QFETCH(QString, hello);
    // The language is written before registering, because registration picks the catalogue.
    SettingManager::set(QStringLiteral("language"), language);
    ManagerHelper::registQrcAlias(QStringLiteral("fixlang"));
    QCOMPARE(QCoreApplication::translate("fixture", "Hello"), hello);
    QVERIFY(QrcAliases::names().contains(QStringLiteral("fixlang")));
    ManagerHelper::cancelQrcAlias(QStringLiteral("fixlang"));
    // Cancelling must unload the catalogue again, so the next row starts from untranslated text.
    QCOMPARE(QCoreApplication::translate("fixture", "Hello"), QStringLiteral("Hello"));
    QVERIFY(!QrcAliases::names().contains(QStringLiteral("fixlang")));
}

void TestManagerHelper::fileReasonsComeInTheLanguageOfTheFirstAlias_data()
{
    QTest::addColumn<QString>("failure"); // how the file operation fails
    QTest::addColumn<QString>("reason");
    // Each row picks one way a file operation fails and the Chinese reason it must report.
    QTest::newRow("a save given up") << "save given up" << QStringLiteral("未写入");
    QTest::newRow("a replace given up") << "replace given up" << QStringLiteral("未写入");
    QTest::newRow("a walk meets a FIFO") << "walk" << QStringLiteral("不是普通文件");
    QTest::newRow("a read meets a link") << "read" << QStringLiteral("是符号链接");
}

// The lowest layer's own reasons for a failed file operation come from that layer's
// catalogue, which the first module's alias brings in the person's language and which stays:
// no module library's catalogue needs to carry them.
void TestManagerHelper::fileReasonsComeInTheLanguageOfTheFirstAlias()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    SettingManager::set(QStringLiteral("language"), QStringLiteral("cn"));
    // The alias is registered and at once cancelled; the lowest layer's catalogue is expected to
    // stay loaded, so its reasons remain translated afterwards.
    ManagerHelper::registQrcAlias(QStringLiteral("fixlang"));
    ManagerHelper::cancelQrcAlias(QStringLiteral("fixlang"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.json"));
    QString why;
    if (failure == "save given up") {
        doral::SaveFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        why = out.reason();
    } else if (failure == "replace given up") {
        // The writer returns false, so replaceFile gives up, returns false and fills why.
        QVERIFY(!doral::replaceFile(file, [](QFileDevice *) { return false; }, &why));
    } else if (failure == "walk") {
        // mkfifo must succeed so the tree holds an entry that is not a regular file; the visitor
        // accepts every entry, so only the entry type can stop the walk.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(),
                          0600), 0);
        QString where;
        QVERIFY(!mestra::walkTree(dir.path(), [](const mestra::TreeEntry &) { return true; },
                                  &where, &why));
    } else {
        // The link points at a missing file; with FileLink::Refuse, openRegularFile must fail on
        // the link itself.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), file));
        QFile in(file);
        QVERIFY(!doral::openRegularFile(&in, &why, doral::FileLink::Refuse));
    }
    QCOMPARE(why, reason);
}

void TestManagerHelper::firstAliasWithAThemeListLoadsIt()
{
    // Expects no theme list to be loaded yet; "fixlang" carries none, so only registering
    // "themefix" loads one.
    QVERIFY(!ThemeManager::hasThemes());
    ManagerHelper::registQrcAlias(QStringLiteral("fixlang"));
    QVERIFY(!ThemeManager::hasThemes());
    ManagerHelper::registQrcAlias(QStringLiteral("themefix"));
    QVERIFY(ThemeManager::hasThemes());
    QCOMPARE(ThemeManager::getThemeNames(), QStringList({"default", "win7"}));
    // With both aliases registered, the image resolves under ":/themefix".
    QCOMPARE(ManagerHelper::getQrcPath(QStringLiteral("images"), QStringLiteral(".png"),
                                       QStringLiteral("body"), QStringLiteral("home")),
             QStringLiteral(":/themefix/images/body/home.png"));
    ManagerHelper::cancelQrcAlias(QStringLiteral("themefix"));
    ManagerHelper::cancelQrcAlias(QStringLiteral("fixlang"));
    // The helper's accessors must hand out the managers' own instances.
    QCOMPARE(ManagerHelper::instance()->themeManager(), ThemeManager::instance());
    QCOMPARE(ManagerHelper::instance()->settingManager(), SettingManager::instance());
}

void TestManagerHelper::builtBoxHasNoButtonsYet()
{
    QWidget parent;
    // buildMsgBox only builds the box: parent, text and icon are set, but no buttons are added and
    // the box is not shown.
    QMessageBox *box = MsgManager::buildMsgBox(&parent, MsgManager::Question,
                                               QStringLiteral("save it or not?"));
    QCOMPARE(box->parent(), &parent);
    QCOMPARE(box->text(), QStringLiteral("save it or not?"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QVERIFY(box->buttons().isEmpty());
    QVERIFY(!box->isVisible());
}

QTEST_MAIN(TestManagerHelper)
#include "tst_managerhelper.moc"
