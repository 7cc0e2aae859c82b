// The body parameters page against the controller simulator: the import of a parameter
// file, the automatic save that sends exactly what the controller sent except what was
// changed, the refusals before the controller's answer, and who may edit.

#include "robotpagesession.h"

#include "robot/bodyparamsrobotpage.h"

#include <senk/doublespin.h>

#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The page reads its 28 values with kGet when it starts and saves them with kSet; the tests count
// kSet requests to tell whether anything was written.
const QString kGet = QStringLiteral("robot.body.get_DH_params");
const QString kSet = QStringLiteral("robot.body.set_DH_params");
// The warning title expected each time an edit or an import is refused because no usable answer to
// kGet has arrived.
const QString kNotRead =
    QStringLiteral("The body parameters have not been read from the controller yet: nothing "
                   "was changed.");

// Maps a flat index from 0 to 27 to the spin box's object name, four entries per axis. For
// example, index 10 gives 10/4+1 = 3 and 10%4+1 = 3, so "dspnAxis_3_3". Index 27 gives
// "dspnAxis_7_4".
QString fieldName(int index)
{
    return QStringLiteral("dspnAxis_%1_%2").arg(index / 4 + 1).arg(index % 4 + 1);
}

// "1,2,...,28" with the separator given, entries as numbered from 1.
QString numbered(const QString &separator)
{
    QStringList parts;
    for (int i = 1; i <= 28; ++i)
        parts << QString::number(i);
    // Entry n holds the number n, so after a good import field(i) must show i + 1.
    return parts.join(separator);
}

// Builds an answer of 28 entries where only the third entry of each axis (index % 4 == 2) is
// nonzero and holds 100 plus its index. Index 2 gives 102 and index 26 gives 126; every other
// entry is 0.
QJsonArray seeded()
{
    QJsonArray values;
    for (int i = 0; i < 28; ++i)
        values.append(i % 4 == 2 ? 100.0 + i : 0.0);
    return values;
}

} // namespace

class TestBodyParamsRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsShowTheControllersValues();
    void importReplacesAllOrNothing_data();
    void importReplacesAllOrNothing();
    void untouchedEntriesGoBackAsSent();
    void nothingIsWrittenBeforeTheAnswer_data();
    void nothingIsWrittenBeforeTheAnswer();
    void availability_data();
    void availability();

private:
    // Looks the spin box up by object name inside the page's widget, so a renamed field comes back
    // null.
    senk::DoubleSpin *field(int index) const
    {
        return m_page->wgt()->findChild<senk::DoubleSpin *>(fieldName(index));
    }
    bool startWith(const QJsonObject &answer, bool dropped = false);
    void importText(const QString &text);

    // m_chosen is what the replaced file chooser returns; an empty string plays the part of a
    // cancelled dialog.
    RobotPageSession m_session;
    plova::BodyParamsRobotPage *m_page = nullptr;
    QTemporaryDir m_dir;
    QString m_chosen;
};

void TestBodyParamsRobotPage::initTestCase()
{
    m_session.prepare();
    QVERIFY(m_dir.isValid());
    // The chooser gives m_chosen only for the exact caption, folder and filter the import is
    // expected to use. Any other call gets an empty path, the same as the cancelled row.
    plova::BodyParamsRobotPage::setFileChooser(
        [this](const QString &caption, const QString &dir, const QString &filter) {
            if (caption != "Import File" || dir != "/" || filter != "txt(*txt)")
                return QString();
            return m_chosen;
        });
}

void TestBodyParamsRobotPage::init()
{
    // Every test starts from the seeded answer on an enabled page; tests that need another answer
    // restart the page themselves.
    QVERIFY(startWith({{"DH_params", seeded()}}));
}

void TestBodyParamsRobotPage::cleanup()
{
    m_session.stop();
}

bool TestBodyParamsRobotPage::startWith(const QJsonObject &answer, bool dropped)
{
    // Starts the page at level 3. The set-up stores the answer the simulator gives for kGet, and
    // with dropped set the simulator never answers it. The result is true only when the page
    // exists and its widget is enabled.
    m_page = m_session.start<plova::BodyParamsRobotPage>(
        3, [answer, dropped](rcsim::Simulator *sim) {
            sim->model()->store(kGet, answer);
            sim->setDropped(kGet, dropped);
        });
    return m_page && m_page->wgt()->isEnabled();
}

void TestBodyParamsRobotPage::importText(const QString &text)
{
    // Each call truncates and rewrites the same dh.txt as UTF-8 and points the chooser at it
    // before clicking Import.
    m_chosen = m_dir.filePath("dh.txt");
    QFile file(m_chosen);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    // The checks after the click read the fields without waiting, so the import is expected to
    // complete within the click itself.
    m_page->wgt()->findChild<QPushButton *>("btnImport")->click();
}

void TestBodyParamsRobotPage::fieldsShowTheControllersValues()
{
    QCOMPARE(field(2)->value(), 102.0);
    QCOMPARE(field(27)->value(), 0.0);
    QStringList editable;
    for (int i = 0; i < 28; ++i) {
        if (field(i)->isEnabled())
            editable << fieldName(i);
    }
    // At level 3 only the four fields at index 2, 10, 18 and 26 take edits.
    QCOMPARE(editable, (QStringList{"dspnAxis_1_3", "dspnAxis_3_3", "dspnAxis_5_3",
                                    "dspnAxis_7_3"}));
    // Entries default to a range of ±100000, while the first entry of axes 3 and 4 (index 8 and
    // 12) reaches ±999999.
    QCOMPARE(field(0)->minimum(), -100000.0);
    QCOMPARE(field(8)->minimum(), -999999.0);  // link length of axis 3
    QCOMPARE(field(12)->maximum(), 999999.0);  // link length of axis 4
    QCOMPARE(field(13)->maximum(), 100000.0);
}

void TestBodyParamsRobotPage::importReplacesAllOrNothing_data()
{
    QTest::addColumn<QString>("text"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("error");

    QTest::newRow("commas") << numbered(",") + "\n" << true << "";
    QTest::newRow("full-width commas") << numbered(QString(QChar(0xFF0C))) << true << "";
    QTest::newRow("mixed, blanks and a second line")
        << numbered(" ,").replace("5 ,", QString("5") + QChar(0xFF0C)) + "\r\n1,2\n" << true
        << "";
    // section(',', 0, 26) keeps entries 1 to 27, one short of the 28 needed.
    QTest::newRow("27 parts")
        << numbered(",").section(',', 0, 26) << false
        << "Line 1 of the file has 27 fields, 28 are needed: nothing was imported.";
    // The empty text after the trailing comma counts as a 29th field.
    QTest::newRow("a trailing comma makes 29")
        << numbered(",") + "," << false
        << "Line 1 of the file has 29 fields, 28 are needed: nothing was imported.";
    QTest::newRow("numbers on the second line only")
        << "\n" + numbered(",") << false
        << "Line 1 of the file has 0 fields, 28 are needed: nothing was imported.";
    // The leading "1" is replaced by "x", so the file starts "x,2,3".
    QTest::newRow("a letter first")
        << "x" + numbered(",").mid(1) << false
        << "Entry 1 of the file is not a number: nothing was imported.";
    // Entry 9 (index 8) becomes -1500000, below its -999999 bound.
    QTest::newRow("out of range")
        << numbered(",").replace(",9,", ",-1500000,") << false
        << "Entry 9 of the file is out of its range (-999999 to 100000): nothing was imported.";
    // Qt reads these as numbers; a clamping field would turn them into a bound.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999"}) {
        QTest::newRow(qPrintable(QStringLiteral("entry 9 is %1").arg(text)))
            << numbered(",").replace(",9,", QStringLiteral(",%1,").arg(text)) << false
            << "Entry 9 of the file is not a number: nothing was imported.";
    }
    // An empty text stands for the cancelled dialog: nothing is imported and no error is logged.
    QTest::newRow("cancelled") << "" << false << "";
}

void TestBodyParamsRobotPage::importReplacesAllOrNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, imported);
    QFETCH(QString, error);
    if (text.isEmpty())
        m_chosen.clear();
    else
        importText(text);
    if (text.isEmpty())
        m_page->wgt()->findChild<QPushButton *>("btnImport")->click();
    // Exactly one error title when the row expects one, and none otherwise.
    QCOMPARE(m_session.log->titles("error"), error.isEmpty() ? QStringList() : QStringList{error});
    // A refused import leaves every field at the seeded values (index 0 shows 0, index 2 shows
    // 102) and schedules no save.
    if (!imported) {
        QCOMPARE(field(0)->value(), 0.0);
        QCOMPARE(field(2)->value(), 102.0);
        QVERIFY(!m_page->isSavePending());
        return;
    }
    for (int i = 0; i < 28; ++i)
        QCOMPARE(field(i)->value(), double(i + 1));
    // The save follows the import on its own, so the test waits for the single kSet request and
    // then checks all 28 values in order.
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    const QJsonArray sent = m_session.lastSent(kSet).value("DH_params").toArray();
    QCOMPARE(sent.size(), 28);
    for (int i = 0; i < 28; ++i)
        QCOMPARE(sent.at(i).toDouble(), double(i + 1));
}

void TestBodyParamsRobotPage::untouchedEntriesGoBackAsSent()
{
    cleanup();
    QJsonArray values = seeded();
    values[0] = 2000000;      // beyond the field's range
    values[5] = 0.123456789;  // finer than the field's decimals
    QVERIFY(startWith({{"DH_params", values}}));
    // The field shows 2000000 clamped to its 100000 bound.
    QCOMPARE(field(0)->value(), 100000.0);
    field(10)->setValue(55.5); // link offset of axis 3
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    // Only index 10 may differ from the answer. Entry 0 must go back as 2000000 and entry 5 as
    // 0.123456789, not as the clamped or rounded values the fields show.
    QJsonArray expected = values;
    expected[10] = 55.5;
    QCOMPARE(m_session.lastSent(kSet).value("DH_params").toArray(), expected);
}

void TestBodyParamsRobotPage::nothingIsWrittenBeforeTheAnswer_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("dropped");

    // In "no answer", kGet is never answered. In "four entries", the answer is shorter than the 28
    // the page needs.
    QTest::newRow("no answer") << QJsonObject{{"DH_params", seeded()}} << true;
    QTest::newRow("four entries") << QJsonObject{{"DH_params", QJsonArray{1, 2, 3, 4}}} << false;
}

void TestBodyParamsRobotPage::nothingIsWrittenBeforeTheAnswer()
{
    QFETCH(QJsonObject, answer);
    QFETCH(bool, dropped);
    cleanup();
    QVERIFY(startWith(answer, dropped));
    // A four-entry answer fills fields 0 to 3 with 1 to 4 and leaves the rest at 0, yet the page
    // still counts as not read.
    if (!dropped) {
        QCOMPARE(field(0)->value(), 1.0);
        QCOMPARE(field(3)->value(), 4.0);
        QCOMPARE(field(4)->value(), 0.0);
    }
    // The edit is refused with the warning, and the import that follows adds a second identical
    // warning and leaves field 0 as it was.
    field(2)->setValue(7);
    QTRY_COMPARE(m_session.log->titles("warning"), QStringList{kNotRead});
    importText(numbered(","));
    QCOMPARE(m_session.log->titles("warning"), (QStringList{kNotRead, kNotRead}));
    QCOMPARE(field(0)->value(), dropped ? 0.0 : 1.0);
    // Sending one more request after the refusals lets any queued kSet reach the simulator before
    // the count of zero is checked.
    RobotPageSession::roundTrip();
    QCOMPARE(m_session.sent(kSet).size(), 0);
}

void TestBodyParamsRobotPage::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");

    // Level -1: connected, the login unanswered (level 0 is for "no controller" only).
    QTest::newRow("connected, login unanswered") << -1 << "auto" << "jogging" << false;
    // Only level 3 with the mode "manual" and the state "idle" enables the page; each other row
    // changes one of these.
    QTest::newRow("level 2, manual, idle") << 2 << "manual" << "idle" << false;
    QTest::newRow("level 3, auto") << 3 << "auto" << "idle" << false;
    QTest::newRow("level 3, manual, busy") << 3 << "manual" << "jogging" << false;
    QTest::newRow("level 3, manual, idle") << 3 << "manual" << "idle" << true;
}

void TestBodyParamsRobotPage::availability()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, enabled);
    // The mode and state nodes are set before the level, and the page's enabled state is read
    // after the level change.
    QVERIFY(m_session.prepareLevel(level));
    RobotPageSession::setNode("mestra.r.mode", mode);
    RobotPageSession::setNode("mestra.r.state", state);
    RobotPageSession::setLevel(level);
    QCOMPARE(m_page->wgt()->isEnabled(), enabled);
}

QTEST_MAIN(TestBodyParamsRobotPage)
#include "tst_bodyparamsrobotpage.moc"
