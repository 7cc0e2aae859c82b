// The system IO page against the controller simulator: the choices offered from the
// controller's signal details, what a load selects and what a save writes (only the
// positions the user changed; the others as the controller sent them).

#include "robotpagesession.h"

#include "robot/systemiorobotpage.h"

#include "rcsim/commands/iocommands.h"

#include <QComboBox>
#include <QJsonArray>

namespace {

// The simulator answers the page's load with the configuration that start() stores here.
const QString kQuery = QStringLiteral("io.system_io.query_configuration");
// The page saves with this command; the tests read the last payload it carried.
const QString kUpdate = QStringLiteral("io.system_io.update_configuration");
// The query whose answer fills the signal detail node; the choices on the page are built from it.
const QString kDetail = QStringLiteral("io.io_signal.get_signal_detail");

// Six signals. By the choice tests, only DI_1 and DI_2 become input choices and only DO_1 and DO_2
// become output choices; GI_1 and DI_user are never offered.
QVector<rcsim::IoSignal> signalTable()
{
    return {
        {"DI_1", 1, true, false, false},  {"DO_1", 2, true, false, false},
        {"DI_2", 1, true, false, false},  {"GI_1", 3, true, false, 0},
        {"DI_user", 1, false, false, false}, {"DO_2", 2, true, false, false},
    };
}

// Turns a list of names into the JSON array form the stored configuration uses.
QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

} // namespace

// Each test seeds the simulator through start(), and cleanup() stops the session; the session is
// prepared only once.
class TestSystemIoRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init() {}
    void cleanup() { m_session.stop(); }

    void choicesAreDefaultDigitalSignals_data();
    void choicesAreDefaultDigitalSignals();
    void saveWritesWhatTheUserChanged_data();
    void saveWritesWhatTheUserChanged();
    void oneRefreshPerAnswer();

private:
    // Returns null for a combo name the form does not have.
    QComboBox *combo(const QString &name) const
    {
        return m_page->wgt()->findChild<QComboBox *>(name);
    }
    // Seeds the simulator's signals and stored configuration before the page loads. It then asks
    // for the signal details once more and processes events, so the answer's queued handling has
    // run before the test reads the page.
    void start(const QVector<rcsim::IoSignal> &signalTable, const QJsonObject &stored)
    {
        m_page = m_session.start<plova::SystemIoRobotPage>(2, [&](rcsim::Simulator *sim) {
            rcsim::setIoSignals(sim->model(), signalTable);
            sim->model()->store(kQuery, stored);
        });
        QVERIFY(m_page);
        QVERIFY(!fixture::manager()->execRequest(kDetail, nullptr)->isEmptyMobj());
        QCoreApplication::processEvents();
    }

    RobotPageSession m_session;
    plova::SystemIoRobotPage *m_page = nullptr;
};

// Without signals, "No Signal" is the only choice on both sides.
void TestSystemIoRobotPage::choicesAreDefaultDigitalSignals_data()
{
    QTest::addColumn<bool>("withSignals");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");

    QTest::newRow("mixed signals") << true << QStringList{"No Signal", "DI_1", "DI_2"}
                                   << QStringList{"No Signal", "DO_1", "DO_2"};
    QTest::newRow("no signals") << false << QStringList{"No Signal"}
                                << QStringList{"No Signal"};
}

// Stored names are selected in the combos that offer them. Anything else, including a position
// with nothing stored such as cmbIn2, falls back to "No Signal" at index 0.
void TestSystemIoRobotPage::choicesAreDefaultDigitalSignals()
{
    QFETCH(bool, withSignals);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    start(withSignals ? signalTable() : QVector<rcsim::IoSignal>(),
          {{"input_system_io", strings({"DI_2"})}, {"output_system_io", strings({"DO_2"})}});
    QTRY_COMPARE(m_page->inputChoices(), inputs);
    QCOMPARE(m_page->outputChoices(), outputs);
    // Collects cmbIn7's items to check that the combo offers exactly the page's input choices, in
    // order.
    QStringList offered;
    for (int i = 0; i < combo("cmbIn7")->count(); ++i)
        offered << combo("cmbIn7")->itemText(i);
    QCOMPARE(offered, inputs);
    QCOMPARE(combo("cmbOut6")->count(), outputs.size());
    // The stored names are selected where they are offered.
    QCOMPARE(combo("cmbIn1")->currentText(), QString(withSignals ? "DI_2" : "No Signal"));
    QCOMPARE(combo("cmbOut1")->currentText(), QString(withSignals ? "DO_2" : "No Signal"));
    QCOMPARE(combo("cmbIn2")->currentIndex(), 0);
    QVERIFY(combo("cmbIn5")->isHidden());
}

// Saved inputs always have seven positions and outputs six; an empty string marks an empty
// position.
void TestSystemIoRobotPage::saveWritesWhatTheUserChanged_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("picks"); // "<combo>=<text>"
    QTest::addColumn<QStringList>("saved");

    // Three stored names are padded to seven positions, and choosing "No Signal" saves an empty
    // string, not the text.
    QTest::newRow("three stored, first set to none")
        << QStringList{"DI_1", "DI_2", "DI_1"} << QStringList{"cmbIn1=No Signal"}
        << QStringList{"", "DI_2", "DI_1", "", "", "", ""};
    // The same signal can be chosen for two positions; both are saved.
    QTest::newRow("one signal for two functions")
        << QStringList{} << QStringList{"cmbIn1=DI_1", "cmbIn3=DI_1"}
        << QStringList{"DI_1", "", "DI_1", "", "", "", ""};
    // DI_user, GI_1 and "gone" are not offered, yet an edit at another position keeps them as
    // stored.
    QTest::newRow("a name not offered survives an edit elsewhere")
        << QStringList{"DI_user", "GI_1", "", "", "", "", "gone"} << QStringList{"cmbIn3=DI_2"}
        << QStringList{"DI_user", "GI_1", "DI_2", "", "", "", "gone"};
    // The fifth position has no visible combo (cmbIn5 is hidden), so its stored DI_2 is sent back
    // as it was.
    QTest::newRow("hidden emergency reset kept")
        << QStringList{"", "", "", "", "DI_2", "", ""} << QStringList{"cmbIn1=DI_1"}
        << QStringList{"DI_1", "", "", "", "DI_2", "", ""};
    // A hidden position keeps even a name that is not offered.
    QTest::newRow("hidden emergency reset not offered, kept")
        << QStringList{"", "", "", "", "DI_user", "", ""} << QStringList{"cmbIn7=DI_1"}
        << QStringList{"", "", "", "", "DI_user", "", "DI_1"};
}

// A pick alone triggers the save; no button is involved. The output side is never touched, so
// DO_user, which is not offered, goes back padded to six positions.
void TestSystemIoRobotPage::saveWritesWhatTheUserChanged()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, saved);
    start(signalTable(), {{"input_system_io", strings(stored)},
                          {"output_system_io", strings({"DO_user", "DO_2"})}});
    // Waits until the three input choices exist; before that, setCurrentText on this non-editable
    // combo finds no matching item.
    QTRY_COMPARE(m_page->inputChoices().size(), 3);
    for (const QString &pick : picks) {
        const QStringList parts = pick.split('=');
        combo(parts.at(0))->setCurrentText(parts.at(1));
    }
    QTRY_COMPARE(m_session.sent(kUpdate).size(), 1);
    const QJsonObject sent = m_session.lastSent(kUpdate);
    QCOMPARE(sent.value("input_system_io").toVariant().toStringList(), saved);
    QCOMPARE(sent.value("output_system_io").toVariant().toStringList(),
             (QStringList{"DO_user", "DO_2", "", "", "", ""}));
}

// Each answer to the detail query must emit exactly one changed signal on the node. The spy is
// made after start(), so the queries start() sent are not counted.
void TestSystemIoRobotPage::oneRefreshPerAnswer()
{
    start(signalTable(), {});
    QSignalSpy refreshes(doral::m("plova.robot.io.signal_detail"), &doral::ModuleObject::changed);
    QVERIFY(!fixture::manager()->execRequest(kDetail, nullptr)->isEmptyMobj());
    QCOMPARE(refreshes.size(), 1);
    QVERIFY(!fixture::manager()->execRequest(kDetail, nullptr)->isEmptyMobj());
    QCOMPARE(refreshes.size(), 2);
    QCOMPARE(m_page->inputChoices(), (QStringList{"No Signal", "DI_1", "DI_2"}));
}

QTEST_MAIN(TestSystemIoRobotPage)
#include "tst_systemiorobotpage.moc"
