// The IO signal step: the types and port limits that follow the device, the name and port
// checks of Next, what it writes into "_edit", and a signal on a device the controller does
// not report. Messages are read from the station log.

#include "controllerfixture.h"
#include "iorecords.h"

#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "project/ioeditwizard.h"
#include "rcsim/commands/iocommands.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/controllermanager.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using plova::BaseGuidePage;
using plova::IoEditWizard;

using iorecords::node;
using iorecords::signal;

// Qt Test runs initTestCase once, then init and cleanup around every test function, and each _data
// function feeds its test one row at a time, so every row gets a fresh device list, signal list
// and page from init.
class TestIoEditWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceDecidesTypesAndPorts_data();
    void deviceDecidesTypesAndPorts();
    void storedTypeOpensAsOfferedOrFirst_data();
    void storedTypeOpensAsOfferedOrFirst();
    void nextChecksNameAndOutputPorts_data();
    void nextChecksNameAndOutputPorts();
    void nextWritesTheRecordAndLinksFinish();
    void refusedStepWritesNothing();
    void deviceListRefillKeepsTheChosenDevice();
    void unreportedDeviceKeepsTheSignalsValues();
    void asksForTheControllersSignals();

private:
    // The step on a record: "_edit" filled, the page in "add" (id -1) or "edit".
    void open(const QJsonObject &record, int id);
    // Looks a widget up by its object name anywhere under the wizard, so the tests reach the
    // step's controls directly; the name must match exactly, and a miss gives a null pointer.
    template <typename T>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    void choose(const char *combo, const QString &text)
    {
        auto *box = field<QComboBox>(combo);
        // findText gives -1 for text the combo does not hold, and setCurrentIndex(-1) then leaves
        // the combo with nothing selected; the "type offering nothing" row relies on this with an
        // empty type.
        box->setCurrentIndex(box->findText(text));
    }
    QStringList types() const
    {
        // Collects the type combo's entries in order, so comparing against an offered list checks
        // the order as well as the content.
        QStringList list;
        for (int i = 0; i < field<QComboBox>("cmbType")->count(); ++i)
            list.append(field<QComboBox>("cmbType")->itemText(i));
        return list;
    }

    // Created once in initTestCase and kept for the whole run.
    std::unique_ptr<KNHelper> m_helper;
    std::unique_ptr<QWidget> m_window;
    BaseGuidePage *m_page = nullptr;
    // Only a pointer to the step that open() creates; cleanup resets it but deletes only the page.
    IoEditWizard *m_wizard = nullptr;
    // Set only by asksForTheControllersSignals, which also deletes it and resets it to null.
    rcsim::Simulator *m_sim = nullptr;
};

void TestIoEditWizard::initTestCase()
{
    fixture::prepareSettings();
    m_helper.reset(new KNHelper);
}

void TestIoEditWizard::init()
{
    // Devices: 0 and 3 digital (16 or 8 in, 8 out), 1 analog, 2 digital with no output, 7 of
    // a type that offers nothing.
    node("plova.robot.io.device_list")
        ->importFromJson(
              this, QJsonObject{{"board0", QJsonObject{{"device_NO", 0}, {"device_type", 0},
                                                 {"max_input_port", 16},
                                                 {"max_output_port", 8}}},
                          {"board1", QJsonObject{{"device_NO", 1}, {"device_type", 1},
                                                 {"max_input_port", 4},
                                                 {"max_output_port", 4}}},
                          {"board3", QJsonObject{{"device_NO", 3}, {"device_type", 0},
                                                 {"max_input_port", 8},
                                                 {"max_output_port", 8}}},
                          {"board2", QJsonObject{{"device_NO", 2}, {"device_type", 0},
                                                 {"max_input_port", 8},
                                                 {"max_output_port", 0}}},
                          {"board7", QJsonObject{{"device_NO", 7}, {"device_type", 9},
                                                 {"max_input_port", 8},
                                                 {"max_output_port", 8}}}});
    // The entry "DO0_3" is what claims output port 3 on device 0 for the "system output" row of
    // nextChecksNameAndOutputPorts.
    node("plova.robot.system_io")
        ->set(this, "output_system_io", QStringList{"", "DO0_3", "DO1_9"});
    // Records read as name, type, board, start, end, as the checks in
    // unreportedDeviceKeepsTheSignalsValues confirm; type 2 is DO, 4 is GO and 6 is AO as the
    // other tests show, so grip holds outputs 4 to 7 on device 0 and grip3 the same ports on
    // device 3.
    node("plova.project.io._list")
        ->importFromJson(this, QJsonArray{signal("grip", 4, 0, 4, 7), signal("lamp", 2, 0, 0, 0),
                               signal("level", 6, 1, 0, 1), signal("sensor", 1, 0, 5, 5),
                               signal("ana", 6, 3, 0, 3), signal("din", 1, 3, 0, 3),
                               signal("grip3", 4, 3, 4, 7)});
    // A new window and page for every test, so no state from one test's step carries into the
    // next.
    m_window.reset(new QWidget);
    m_page = new BaseGuidePage(QStringLiteral("io"), QStringLiteral("IO"), m_window.get(),
                               m_window.get());
}

void TestIoEditWizard::cleanup()
{
    m_wizard = nullptr;
    delete m_page;
    m_page = nullptr;
    m_window.reset();
    // Removing these three nodes undoes what init imported, so the next test's init starts from
    // its own data alone.
    doral::m(QStringLiteral("plova.robot"))->remove(this, QStringLiteral("io"));
    doral::m(QStringLiteral("plova.robot"))->remove(this, QStringLiteral("system_io"));
    doral::m(QStringLiteral("plova.project"))->remove(this, QStringLiteral("io"));
}

void TestIoEditWizard::open(const QJsonObject &record, int id)
{
    QJsonObject edit = record;
    edit.insert(QStringLiteral("id"), id);
    // _edit is cleared and refilled, and the page put into its state, before the wizard is built,
    // so the step opens on the record's values; storedTypeOpensAsOfferedOrFirst reads the combo
    // straight after open.
    node("plova.project.io._edit")->clear(this, true, true);
    node("plova.project.io._edit")->importFromJson(this, edit);
    // A negative id means a new record ("add"); any other id opens "edit", which the name and port
    // checks treat differently, as rows of nextChecksNameAndOutputPorts show.
    m_page->changeState(id < 0 ? QStringLiteral("add") : QStringLiteral("edit"));
    m_wizard = new IoEditWizard(m_page, m_page->stepArea());
    m_page->showWizard(m_wizard);
}

// highest is the last usable port, one below the device's count for the chosen direction: board0
// has 8 outputs, so DO ends at 7, and 16 inputs, so DI ends at 15; board2 with 0 outputs gives 0,
// not -1. endShown is false only for the single-port DI and DO.
void TestIoEditWizard::deviceDecidesTypesAndPorts_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("endShown");
    const QStringList digital{"DI", "DO", "GI", "GO"};
    QTest::newRow("DO on 8 outputs") << "board0" << "DO" << "Digital device" << digital << 7
                                     << false;
    QTest::newRow("GO on 8 outputs") << "board0" << "GO" << "Digital device" << digital << 7
                                     << true;
    QTest::newRow("DI on 16 inputs") << "board0" << "DI" << "Digital device" << digital << 15
                                     << false;
    QTest::newRow("GI on 16 inputs") << "board0" << "GI" << "Digital device" << digital << 15
                                     << true;
    QTest::newRow("analog") << "board1" << "AO" << "Analog device" << QStringList{"AI", "AO"}
                            << 3 << true;
    QTest::newRow("no output port") << "board2" << "DO" << "Digital device" << digital << 0
                                    << false;
    // Device 7 has type 9, for which no signal type is offered and the label reads "Unknown"; with
    // no type chosen the limit still comes out as 7 from its 8 ports.
    QTest::newRow("type offering nothing") << "board7" << "" << "Unknown" << QStringList() << 7
                                           << true;
}

void TestIoEditWizard::deviceDecidesTypesAndPorts()
{
    QFETCH(QString, board);
    QFETCH(QString, type);
    QFETCH(QString, kind);
    QFETCH(QStringList, offered);
    QFETCH(int, highest);
    QFETCH(bool, endShown);
    // The record's own type and board are only a starting point; the board and type chosen next
    // decide every value checked.
    open(signal("new", 1, 0, 0, 0), -1);
    choose("cmbBoard", board);
    choose("cmbType", type);
    QCOMPARE(field<QLabel>("lblBoardType")->text(), kind);
    QCOMPARE(types(), offered);
    QCOMPARE(field<QSpinBox>("spnStart")->maximum(), highest);
    QCOMPARE(field<QSpinBox>("spnEnd")->maximum(), highest);
    QCOMPARE(field<QSpinBox>("spnStart")->minimum(), 0);
    QCOMPARE(!field<QSpinBox>("spnEnd")->isHidden(), endShown);
}

void TestIoEditWizard::storedTypeOpensAsOfferedOrFirst_data()
{
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    // type is the stored code: 4 is offered on digital board 0 and shows as GO; 2 is not offered
    // by analog board 1, so the first entry AI is shown; 0 is no offered type and falls to the
    // first entry DI.
    QTest::newRow("offered") << 0 << 4 << "GO";
    QTest::newRow("DO on an analog device") << 1 << 2 << "AI";
    QTest::newRow("invalid type") << 0 << 0 << "DI";
}

void TestIoEditWizard::storedTypeOpensAsOfferedOrFirst()
{
    QFETCH(int, board);
    QFETCH(int, type);
    QFETCH(QString, shown);
    open(signal("sig", type, board, 0, 0), 2);
    QCOMPARE(field<QComboBox>("cmbType")->currentText(), shown);
}

void TestIoEditWizard::nextChecksNameAndOutputPorts_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");

    // grip, a GO on device 0, covers ports 4 to 7, so a DO on port 5 clashes with it.
    QTest::newRow("DO inside another GO") << signal("out", 2, 0, 5, 5) << -1 << false
                                          << "The port 5 is being used by grip!";
    // On device 3 the AO "ana" and the DI "din" both span ports 0 to 3, yet neither blocks a DO on
    // port 1.
    QTest::newRow("DO on another device, over an AO and a DI") << signal("out", 2, 3, 1, 1)
                                                               << -1 << true << "";
    // sensor already uses input 5 on device 0 and grip output 5, but an input on that port is
    // still accepted.
    QTest::newRow("DI on a used port") << signal("in", 1, 0, 5, 5) << -1 << true << "";
    // grp spans 2 to 6 on device 3 and grip3 starts at 4, so the message names 4, the first port
    // they share.
    QTest::newRow("GO from 2 to 6: first used port") << signal("grp", 4, 3, 2, 6) << -1
                                                     << false
                                                     << "The port 4 is being used by grip3!";
    // With id 1 the lamp record is edited, and its own port 0 does not count as taken.
    QTest::newRow("edited DO keeps its ports") << signal("lamp", 2, 0, 0, 0) << 1 << true << "";
    QTest::newRow("system output") << signal("out", 2, 0, 3, 3) << -1 << false
                                   << "The port 3 is being used by system io!";
    // 15 characters is the longest name accepted; the next row, one character longer, is refused.
    QTest::newRow("name of 15") << signal("abcdefghijklmno", 1, 0, 1, 1) << -1 << true << "";
    QTest::newRow("name of 16") << signal("abcdefghijklmnop", 1, 0, 1, 1) << -1 << false
                                << "The length of IO Signal is longer than 15 characters!";
    // An empty error means exactly one error of any wording is expected.
    QTest::newRow("new name taken") << signal("lamp", 1, 0, 1, 1) << -1 << false << "";
    QTest::newRow("unchanged name not checked") << signal("9bad", 1, 0, 1, 1) << 3 << true << "";
    QTest::newRow("end below start") << signal("grp", 3, 0, 6, 2) << -1 << false
                                     << "The end port 2 lies below the start port 6!";
    // board2 reports 0 output ports, so any output there is refused with that message.
    QTest::newRow("output on a device without outputs")
        << signal("out", 2, 2, 0, 0) << -1 << false << "The IO board board2 has no output port!";
    // Device 7 offers no signal type, so the step asks for one instead of checking ports.
    QTest::newRow("device offering no type") << signal("out", 2, 7, 0, 0) << -1 << false
                                             << "Please choose a signal type!";
}

void TestIoEditWizard::nextChecksNameAndOutputPorts()
{
    QFETCH(QJsonObject, record);
    QFETCH(int, id);
    QFETCH(bool, accepted);
    QFETCH(QString, error);
    // The capture starts before open, so an error logged while the step opens also counts against
    // an accepted row.
    fixture::LogCapture log;
    open(record, id);
    QCOMPARE(m_wizard->next(), accepted);
    const QStringList errors = log.titles(QStringLiteral("error"));
    if (accepted)
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    else if (!error.isEmpty())
        QCOMPARE(errors, QStringList{error});
    else
        QCOMPARE(errors.size(), 1);
}

void TestIoEditWizard::nextWritesTheRecordAndLinksFinish()
{
    open(signal("new", 1, 0, 0, 0), -1);
    field<QLineEdit>("edtName")->setText(QStringLiteral("valve"));
    field<QLineEdit>("edtDescription")->setText(QStringLiteral("main valve"));
    choose("cmbBoard", QStringLiteral("board0"));
    choose("cmbType", QStringLiteral("DO"));
    field<QSpinBox>("spnStart")->setValue(2);
    // DO shows no end port, so this end of 1, below the start of 2, is not kept: the record is
    // written with end equal to start, 2.
    field<QSpinBox>("spnEnd")->setValue(1);
    QVERIFY(m_wizard->next());
    // id stays -1 because the step writes a new record; type 2 is the DO chosen above.
    const QJsonObject expected{{"id", -1},  {"name", "valve"}, {"description", "main valve"},
                               {"type", 2}, {"board", 0},     {"start", 2},
                               {"end", 2}};
    QCOMPARE(node("plova.project.io._edit")->exportToJson().toObject(), expected);
    // An accepted step links the page's current state on to "finish", and previous() leaves its
    // previous link on "idle".
    auto *states = doral::StateManager::instance();
    QCOMPARE(states->current(m_page)->nextState()->name(), QStringLiteral("finish"));

    // Previous goes back to the list.
    QVERIFY(m_wizard->previous());
    QCOMPARE(states->current(m_page)->previousState()->name(), QStringLiteral("idle"));
}

void TestIoEditWizard::refusedStepWritesNothing()
{
    open(signal("out", 2, 0, 5, 5), -1);
    // The snapshot is taken after open, so only what the refused next() might write is compared;
    // port 5 on device 0 is taken by grip.
    const QJsonValue before = node("plova.project.io._edit")->exportToJson();
    fixture::LogCapture log;
    QVERIFY(!m_wizard->next());
    QCOMPARE(node("plova.project.io._edit")->exportToJson(), before);
    // A refused step must leave the next state empty as well as _edit unchanged.
    QVERIFY(doral::StateManager::instance()->current(m_page)->nextState()->isEmptyState());
}

void TestIoEditWizard::deviceListRefillKeepsTheChosenDevice()
{
    open(signal("new", 1, 0, 0, 0), -1);
    choose("cmbBoard", QStringLiteral("board1"));
    // The limit is changed first, then setting the list node makes the step refill the device
    // combo; the selection must stay on board1 and the label show the new 2, not the 4 from init.
    node("plova.robot.io.device_list.board1.max_output_port")->set(this, 2);
    node("plova.robot.io.device_list")->set(this, QVariant());
    QCOMPARE(field<QComboBox>("cmbBoard")->currentText(), QStringLiteral("board1"));
    QCOMPARE(field<QLabel>("lblBoardOutputPort")->text(), QStringLiteral("2"));
}

// Offline, or the device gone: what the signal has is kept unless the operator chooses a
// device, and the operator is told on opening.
void TestIoEditWizard::unreportedDeviceKeepsTheSignalsValues()
{
    fixture::LogCapture log;
    // Device 5 is not in the list, so opening logs exactly one error and leaves the device combo
    // unselected, while type 6 still shows as AO and ports 10 and 12 stay though no device limits
    // them.
    open(signal("remote", 6, 5, 10, 12), 1);
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    QCOMPARE(field<QComboBox>("cmbBoard")->currentIndex(), -1);
    QCOMPARE(field<QComboBox>("cmbType")->currentText(), QStringLiteral("AO"));
    QCOMPARE(field<QSpinBox>("spnStart")->value(), 10);
    QCOMPARE(field<QSpinBox>("spnEnd")->value(), 12);
    // next() accepts and writes the stored board, type and ports back unchanged.
    QVERIFY(m_wizard->next());
    QCOMPARE(node("plova.project.io._edit.board")->getInt(-1), 5);
    QCOMPARE(node("plova.project.io._edit.type")->getInt(-1), 6);
    QCOMPARE(node("plova.project.io._edit.start")->getInt(-1), 10);
    QCOMPARE(node("plova.project.io._edit.end")->getInt(-1), 12);

    // Choosing a device brings its rules back.
    choose("cmbBoard", QStringLiteral("board1"));
    QCOMPARE(types(), QStringList({"AI", "AO"}));
    QCOMPARE(field<QSpinBox>("spnEnd")->value(), 3);
}

void TestIoEditWizard::asksForTheControllersSignals()
{
    // A running simulator with a live connection is needed, since the detail request goes to the
    // controller.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
    // The simulated controller reports one signal, DO0_1, of type 2.
    rcsim::setIoSignals(m_sim->model(), {{QStringLiteral("DO0_1"), 2, true, true}});
    const QString detail = QStringLiteral("io.io_signal.get_signal_detail");
    doral::ModuleObject *answer = fixture::manager()->responseMobj(detail);
    // The spy is attached before open, so the answer that opening the step brings is not missed.
    QSignalSpy answered(answer, &doral::ModuleObject::changed);
    open(signal("new", 1, 0, 0, 0), -1);
    // Opening the step sends the detail request exactly once; QTRY waits because the answer
    // arrives later through the event loop.
    QTRY_COMPARE(m_sim->requestCount(detail), 1);
    QTRY_VERIFY(!answered.isEmpty());
    // The answer is stored with the keys as the controller sends them.
    QCOMPARE(answer->exportToJson().toObject(),
             QJsonObject({{"singal_detail",
                           QJsonObject{{"DO0_1", QJsonObject{{"signal_type", 2},
                                                             {"is_default_IO", true},
                                                             {"bind_by_function", true}}}}}}));
    // The simulator is torn down here, not in cleanup, which does not touch it.
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

QTEST_MAIN(TestIoEditWizard)
#include "tst_ioeditwizard.moc"
