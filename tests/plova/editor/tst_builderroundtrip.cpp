// Every instruction of the catalogue through the statement builder: a program line is loaded
// by moving the cursor onto it, Replace builds it back, and the text that reaches the editor
// is compared with the line. The fixture declares every name the lines use, so a list that
// did not offer a name would show as a changed statement.

#include "builderfixture.h"

#include "editor/knempression.h"
#include "editor/widgets/basecontentwidget.h"
#include "editor/widgets/valuewidget.h"
#include "language/kngrammar.h"
#include "language/knins.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// What Replace gives for a line.
enum Outcome {
    Same,      // the line itself
    Changed,   // the text of the column "built"
    NotParsed, // the editor keeps what it showed before the line
    Refused,   // nothing, and an error message
    Nothing,   // nothing, silently (the build cannot fill the template)
    NotLoaded  // a group the builder does not offer: the group chooser shows none
};

const QByteArray Program = "GLOBAL PROC main()\n"
                           "\tSocketCreate(\"127.0.0.1\",1010,\"sock1\")\n"
                           "ENDPROC\n"
                           "TRAP trap1\n"
                           "ENDTRAP\n";

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestBuilderRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyInstruction_data();
    void everyInstruction();

private:
    std::unique_ptr<BuilderFixture> m_fixture;
    std::unique_ptr<KNEmpression> m_builder;
};

void TestBuilderRoundTrip::initTestCase()
{
    m_fixture.reset(new BuilderFixture);
    QVERIFY(m_fixture->analyse({{"main", Program}}));
    QJsonArray variables;
    const QList<QPair<const char *, QStringList>> byType = {
        {"byte", {"b1", "b2"}},
        {"int", {"i1"}},
        {"double", {"d1", "a", "b", "c", "q1", "q2", "q3", "q4"}},
        {"string", {"s1", "s2"}},
        {"bool", {"flag1"}},
        {"load", {"load1"}},
        {"clock", {"clock1"}},
        {"intnum", {"intno1"}},
        {"triggdata", {"trg1"}},
        {"syncident", {"sync1"}},
        {"tasks", {"tasks1"}}};
    for (const auto &type : byType) {
        for (const QString &name : type.second)
            variables.append(BuilderFixture::variable(name, QLatin1String(type.first)));
    }
    BuilderFixture::addRecords("var", variables);
    BuilderFixture::addRecords("point", {BuilderFixture::point("p1", false),
                                         BuilderFixture::point("p2", false),
                                         BuilderFixture::point("j1", true)});
    BuilderFixture::addRecords("tool", {QJsonObject{{"name", "tool1"}}});
    BuilderFixture::addRecords("wobj", {QJsonObject{{"name", "wobj1"}}});
    BuilderFixture::addRecords(
        "io", {BuilderFixture::signal("do1", 2), BuilderFixture::signal("di1", 1),
               QJsonObject{{"name", "go1"}, {"type", 4}, {"start", 0}, {"end", 3}},
               BuilderFixture::signal("ao1", 6)});
}

void TestBuilderRoundTrip::init()
{
    m_builder.reset(new KNEmpression);
    m_builder->setModule(QStringLiteral("main"));
    m_builder->show();
    m_fixture->takeMessages(QString());
}

void TestBuilderRoundTrip::cleanup()
{
    m_builder.reset();
}

void TestBuilderRoundTrip::everyInstruction_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("built");

    const auto same = [](const char *line) {
        QTest::newRow(line) << QString::fromUtf8(line) << Same << QString();
    };
    const auto changed = [](const char *line, const char *built) {
        QTest::newRow(line) << QString::fromUtf8(line) << Changed << QString::fromUtf8(built);
    };
    const auto other = [](const char *line, Outcome outcome) {
        QTest::newRow(line) << QString::fromUtf8(line) << outcome << QString();
    };

    // Motion.
    same("MoveAbsJ j1,v1000,z50,tool0,wobj1");
    same("MoveJ p1,v1000,z50,tool0,wobj1");
    changed("MoveJ p1,v1000,z50,tool0,wobj0", "MoveJ p1,v1000,z50,tool0");
    same("MoveJ Offs(p1,0,0,100),v1000,z50,tool0,wobj1");
    same("MoveL RelTool(p1,0,0,10,0,0,0),v100,fine,tool1,wobj1");
    same("MoveC p1,p2,v1000,z50,tool0,wobj1");
    same("MoveT p1,p2,10.5,-2,v1000,z50,tool0,wobj1");
    same("SearchL di1,p1,p2,v1000,tool0,wobj1");
    same("SearchL \\Stop di1,p1,p2,v1000,tool0,wobj1");
    // Trigger.
    same("TriggIO trg1,0.5,do1,true");
    same("TriggIO trg1,10,go1,5");
    same("TriggIO trg1,0.5 \\Start,do1,true");
    same("TriggJ p1,v1000,trg1,z50,tool0,wobj1");
    same("TriggL Offs(p1,0,0,10),v1000,trg1,z50,tool0,wobj1");
    same("TriggC p1,p2,v1000,trg1,z50,tool0,wobj1");
    // IO.
    same("SetDO do1,true");
    changed("SetDO do9,true", "SetDO do1,true"); // do9 is no listed signal: the first one
    other("SetDO do1,1", NotParsed);
    same("SetGO go1,5");
    changed("SetAO ao1,2.5", "SetAO ao1,0"); // a whole-number field
    same("PulseDO \\High,0.5,do1");
    changed("PulseDO 0.50,do1", "PulseDO 0.5,do1");
    same("OpenRefAO ao1,-100,0,100,10");
    same("CloseRefAO ao1");
    // MemIO.
    same("MemIn(5)");
    other("MemIn(300)", Refused);
    same("MemSw(1023)");
    same("MemOff 3");
    same("MemOn 3");
    same("MemOut 127,255");
    // Motion Adv.
    same("StopMove");
    same("StartMove");
    same("StorePath");
    same("RestoPath");
    same("AccSet 50,100");
    same("MotionSup On, \"medium\"");
    same("MotionSup Off");
    changed("MotionSup On", "MotionSup On, \"low\"");
    same("WaitSyncTask sync1,tasks1");
    same("WaitSyncTask sync1,tasks1,30");
    other("StartVelkanConnect 10", Nothing);
    // Network.
    same("SocketClose(\"sock1\")");
    same("SocketReadBit(8,5,\"sock1\")");
    same("SocketSendByte(b1,\"sock1\")");
    same("SocketSendByte(255,\"sock1\")");
    same("SocketReadInt(4,5,\"sock1\")");
    same("SocketReadDouble(4,0,\"sock1\")");
    same("SocketReadString(5,\"sock1\")");
    same("SocketSendString(\"hello\",\"sock1\")");
    other("SocketSendString(\"hello world\",\"sock1\")", NotParsed);
    // Outside an editor page the socket's own name counts as taken.
    other("SocketCreate(\"127.0.0.1\",1010,\"sock1\")", Refused);
    // Bit.
    same("BitClear b1,3");
    same("BitSet i1,8");
    same("BitAnd(b1,b2)");
    same("BitCheck(b1,3)");
    same("BitLSh(b1,2)");
    same("BitNeg(b1)");
    same("BitOr(b1,b2)");
    same("BitRSh(b1,2)");
    same("BitXOr(b1,b2)");
    same("ByteToStr(b1)");
    same("ByteToStr(b1 \\Hex)");
    // String.
    same("StrFind(s1,1,\"abc\")");
    same("StrFind(s1,1,s2 \\NotInSet)");
    same("StrLen(\"abc\")");
    same("StrMap(s1,\"abc\",\"xyz\")");
    same("StrMatch(s1,1,\"ab\")");
    same("StrMemb(s1,2,\"aeiou\")");
    same("StrOrder(s1,s2)");
    same("StrPart(s1,1,3)");
    same("StrToByte(s1)");
    same("StrToByte(s1 \\Hex)");
    // Function: an assignment in front is not part of the statement.
    same("CRobT(tool0,wobj0)");
    changed("p1 = CRobT(tool0,wobj0)", "CRobT(tool0,wobj0)");
    changed("j1 = CalcJoinT(p1,tool0,wobj0)", "CalcJoinT(p1,tool0,wobj0)");
    other("CalcJoinT(p1,tool0,wobj0)", NotParsed);
    changed("p1 = CalcRobT(j1,tool0,wobj0)", "CalcRobT(j1,tool0,wobj0)");
    changed("Print(\"a\")", "Print()");
    same("TestAndSet(flag1)");
    same("FCLoadID(load1)");
    // Clock.
    same("ClkStart clock1");
    same("ClkStop clock1");
    same("ClkRead(clock1)");
    same("ClkReset clock1");
    // Interrupts.
    same("CONNECT intno1 WITH trap1");
    changed("ISignalDI di1,1,intno1", "ISignalDI Enddi1,1,intno1");
    same("IDisable");
    same("IEnable");
    // Type cast.
    same("DecToHex(\"255\")");
    same("HexToDec(\"FF\")");
    same("IntToStr(5)");
    same("IntToByte(i1)");
    same("DoubleToByte(1.5)");
    same("DoubleToStr(d1,2)");
    same("EulerToQuaternion(XYZ,a,b,c,q1,q2,q3,q4)");
    same("QuaternionToEuler(ZYX,q1,q2,q3,q4,a,b,c)");
    // Home: the values are one field the generic editor writes nothing into.
    changed("HomeSet 1,2,3,4,5,6", "HomeSet");
    changed("Hordr 1,2,3,4,5,6", "Hordr");
    same("HomeDef");
    same("HomeClr");
    same("Home");
    same("HomeSetAt(3)");
    same("HordrAt(7)");
    // Groups the builder does not offer: force control, conveyor, playback, pallet, safe
    // area, protection area.
    other("FCAct tool1,wobj1,FCFRAME_TOOL", NotLoaded);
    other("FCSupvForce -10,10,ninf,pinf,-5,5", NotLoaded);
    other("WaitWObj Conveyor,wobj1", NotLoaded);
    other("ConfL on", NotLoaded);
    other("PlayBack", NotLoaded);
    other("PalletEnd 7", NotLoaded);
    other("XYLim -100,100,-200,200", NotLoaded);
    other("Box 1,-100,100,-100,100,0,500", NotLoaded);
    other("InsideBox(2)", NotLoaded);
}

void TestBuilderRoundTrip::everyInstruction()
{
    QFETCH(QString, line);
    QFETCH(Outcome, outcome);
    QFETCH(QString, built);

    auto *container = m_builder->findChild<ValueWidget *>("wgtInsValue");
    auto *groups = m_builder->findChild<QComboBox *>("cmbInsGroup");
    if (outcome == NotParsed) {
        // The editor as the choosers build it, before the line is loaded.
        KNIns ins;
        QVERIFY(KNHelper::grammar()->findInstruction(line, &ins));
        groups->setCurrentIndex(groups->findData(ins.group));
        auto *types = m_builder->findChild<QComboBox *>("cmbInsType");
        types->setCurrentIndex(types->findData(ins.type));
        // Every instruction the choosers offer has its editor.
        QVERIFY2(container->content(), qPrintable("no editor for " + line));
        built = container->value();
        QVERIFY(!built.isEmpty());
    }
    m_builder->analyseStatement(QLatin1Char('\t') + line + QLatin1Char('\n'));
    if (outcome == NotLoaded) {
        QCOMPARE(groups->currentIndex(), -1);
        return;
    }
    QVERIFY2(container->content(), qPrintable("no editor for " + line));

    QSignalSpy emitted(m_builder.get(), &KNEmpression::empressionBuilded);
    m_builder->findChild<QPushButton *>("btnReplace")->click();
    const QStringList errors = m_fixture->takeMessages("error");
    switch (outcome) {
    case Same:
    case Changed:
    case NotParsed:
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(emitted.count(), 1);
        QCOMPARE(emitted.first().at(0).toString(), outcome == Same ? line : built);
        QCOMPARE(emitted.first().at(1).toBool(), true);
        break;
    case Refused:
        QCOMPARE(emitted.count(), 0);
        QCOMPARE(errors.size(), 1);
        break;
    case Nothing:
        QCOMPARE(emitted.count(), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        break;
    case NotLoaded:
        break;
    }
}

QTEST_MAIN(TestBuilderRoundTrip)
#include "tst_builderroundtrip.moc"
