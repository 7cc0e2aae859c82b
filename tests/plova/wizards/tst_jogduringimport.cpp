// A jog button held during an import of 100 000 records and let go: the stop reaches rcsim
// while the import still runs, and the import ends complete afterwards.

#include "jogimport.h"

#include <QLabel>
#include <QtTest>

class TestJogDuringImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stopReachesTheControllerWhileTheImportRuns();
};

void TestJogDuringImport::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestJogDuringImport::stopReachesTheControllerWhileTheImportRuns()
{
    constexpr int Count = 100000;
    constexpr int Long = 600000; // a loaded machine: the import's own pace is not tested here
    jogimport::Rig rig;
    QVERIFY(rig.start());
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("io.xml"));
    QVERIFY(jogimport::writeIoFile(file, Count));
    plova::ImExportWizard *wizard = rig.openImport(file, Long);
    QVERIFY(wizard);
    QCOMPARE(wizard->items()->rowCount(), Count);

    QStringList events;
    int importedAtStop = -1;
    QObject::connect(rig.sim.get(), &rcsim::Simulator::requestReceived, this,
                     [&](const QString &cmd) {
                         if (cmd != jogimport::Stop)
                             return;
                         events << QStringLiteral("stop reached rcsim");
                         importedAtStop = jogimport::ioList()->size();
                     });
    QObject::connect(wizard, &plova::BaseWizard::workEnded, this,
                     [&] { events << QStringLiteral("import ended"); });
    TouchButton *jog = rig.jogButton();
    QObject::connect(jog, &QPushButton::released, this,
                     [&] { events << QStringLiteral("release handled"); });

    QVERIFY(rig.hold(Long));
    events << QStringLiteral("import started");
    rig.station.page->press("btnNext");
    QVERIFY(wizard->isWorking());
    const auto *shown = rig.station.page->bottomWgt()->findChild<QLabel *>("lblWork");
    QVERIFY(shown->isVisibleTo(rig.station.page->bottomWgt()));
    QCOMPARE(shown->text(), QStringLiteral("Importing the records..."));
    // A second Next, Cancel and Previous are refused with the reason, the import goes on.
    for (const char *button : {"btnNext", "btnCancel", "btnPrevious"})
        rig.station.page->press(button);
    const QString reason
        = QStringLiteral("The records are being imported. Wait until the import is complete.");
    QCOMPARE(rig.station.log.titles(QStringLiteral("warning")),
             (QStringList{reason, reason, reason}));
    QVERIFY(wizard->isWorking());
    QVERIFY(rig.sim->isJogging());

    // The release waits its turn behind the import's slice, as the window system's would.
    rig.releaseQueued();
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("import ended")), Long);
    QCOMPARE(rig.sim->requestCount(jogimport::Stop), 1);
    QCOMPARE(events, (QStringList{"import started", "release handled", "stop reached rcsim",
                                  "import ended"}));
    QVERIFY2(importedAtStop < Count, qPrintable(QString::number(importedAtStop)));
    QCOMPARE(jogimport::ioList()->size(), Count);
    QVERIFY(!rig.sim->isJogging());
    QCOMPARE(rig.station.log.titles(QStringLiteral("info")), QStringList{"Import success!"});
}

QTEST_MAIN(TestJogDuringImport)
#include "tst_jogduringimport.moc"
