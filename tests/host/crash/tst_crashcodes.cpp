/*
 * Checks how crash::exceptionCodeFor turns a signal, its si_code and a near-stack flag into an
 * exception code, and checks the table behind crash::findExceptionCode. The first slot is
 * data-driven: each row passes one signal case and compares the result with the expected code. The
 * second slot looks up every listed code and requires a non-empty name and description. It also
 * checks that a code for a sent signal, 0xE0000006, has no table entry.
 */
#include "crash/crashcodes.h"

#include <QtTest>

#include <csignal>

// The faults the tests cannot provoke on this machine (misalignment, single steps, floating
// point traps) still need the right code.
class TestCrashCodes : public QObject
{
    Q_OBJECT

private slots:
    void signalMapsToCode_data();
    void signalMapsToCode();
    void everyTabledCodeHasNameAndText();
};

void TestCrashCodes::signalMapsToCode_data()
{
    // Columns: the signal number, its si_code, whether the fault address lay near the end of the
    // stack, and the expected code as an unsigned value.
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("siCode");
    QTest::addColumn<bool>("nearStack");
    QTest::addColumn<uint>("code");

    QTest::newRow("segv unmapped") << SIGSEGV << int(SEGV_MAPERR) << false << 0xC0000005u;
    QTest::newRow("segv protected") << SIGSEGV << int(SEGV_ACCERR) << false << 0xC0000005u;
    // This row differs from "segv unmapped" only in the flag. A SIGSEGV with SEGV_MAPERR near the
    // stack end gives 0xC00000FD instead of 0xC0000005.
    QTest::newRow("segv at the stack end") << SIGSEGV << int(SEGV_MAPERR) << true << 0xC00000FDu;
    QTest::newRow("fpe int divide") << SIGFPE << int(FPE_INTDIV) << false << 0xC0000094u;
    QTest::newRow("fpe int overflow") << SIGFPE << int(FPE_INTOVF) << false << 0xC0000095u;
    QTest::newRow("fpe float divide") << SIGFPE << int(FPE_FLTDIV) << false << 0xC000008Eu;
    QTest::newRow("fpe float overflow") << SIGFPE << int(FPE_FLTOVF) << false << 0xC0000091u;
    QTest::newRow("fpe float underflow") << SIGFPE << int(FPE_FLTUND) << false << 0xC0000093u;
    QTest::newRow("fpe inexact") << SIGFPE << int(FPE_FLTRES) << false << 0xC000008Fu;
    QTest::newRow("fpe invalid") << SIGFPE << int(FPE_FLTINV) << false << 0xC0000090u;
    QTest::newRow("fpe subscript") << SIGFPE << int(FPE_FLTSUB) << false << 0xC000008Cu;
    // The flag is true here, yet the result matches the plain integer-divide row, so the flag does
    // not change a SIGFPE.
    QTest::newRow("fpe stack end does not matter")
        << SIGFPE << int(FPE_INTDIV) << true << 0xC0000094u;
    QTest::newRow("ill opcode") << SIGILL << int(ILL_ILLOPC) << false << 0xC000001Du;
    QTest::newRow("ill privileged opcode") << SIGILL << int(ILL_PRVOPC) << false << 0xC0000096u;
    // A privileged opcode and a privileged register share one code, 0xC0000096.
    QTest::newRow("ill privileged register") << SIGILL << int(ILL_PRVREG) << false << 0xC0000096u;
    QTest::newRow("ill bad stack") << SIGILL << int(ILL_BADSTK) << false << 0xC0000092u;
    QTest::newRow("bus misaligned") << SIGBUS << int(BUS_ADRALN) << false << 0x80000002u;
    QTest::newRow("bus no such address") << SIGBUS << int(BUS_ADRERR) << false << 0xC0000006u;
    // BUS_ADRERR and BUS_OBJERR share 0xC0000006; only BUS_ADRALN gets 0x80000002.
    QTest::newRow("bus object error") << SIGBUS << int(BUS_OBJERR) << false << 0xC0000006u;
    QTest::newRow("trap breakpoint") << SIGTRAP << int(TRAP_BRKPT) << false << 0x80000003u;
    QTest::newRow("trap single step") << SIGTRAP << int(TRAP_TRACE) << false << 0x80000004u;
    // A SIGTRAP with si_code SI_KERNEL expects the same breakpoint code as TRAP_BRKPT.
    QTest::newRow("trap int3 on x86") << SIGTRAP << int(SI_KERNEL) << false << 0x80000003u;
    // A signal sent by a process (SI_TKILL, SI_USER) maps to 0xE0000000 plus the signal number.
    // SIGABRT 6 gives 0xE0000006, SIGSEGV 11 gives 0xE000000B and SIGFPE 8 gives 0xE0000008.
    QTest::newRow("abort") << SIGABRT << int(SI_TKILL) << false << 0xE0000006u;
    // Because the signal was sent, the near-stack flag does not turn this into the stack-overflow
    // code.
    QTest::newRow("segv sent by kill") << SIGSEGV << int(SI_USER) << true << 0xE000000Bu;
    QTest::newRow("fpe sent by raise") << SIGFPE << int(SI_TKILL) << false << 0xE0000008u;
}

void TestCrashCodes::signalMapsToCode()
{
    QFETCH(int, signal);
    QFETCH(int, siCode);
    QFETCH(bool, nearStack);
    QFETCH(uint, code);

    // The result is cast to uint so it compares with the uint column.
    QCOMPARE(uint(crash::exceptionCodeFor(signal, siCode, nearStack)), code);
}

void TestCrashCodes::everyTabledCodeHasNameAndText()
{
    // Holds each non-0xE code that the mapping rows above expect, plus 0xC0000008, 0xC0000025,
    // 0xC0000026 and 0xC000008D.
    const uint tabled[] = {0x80000002u, 0x80000003u, 0x80000004u, 0xC0000005u, 0xC0000006u,
                           0xC0000008u, 0xC000001Du, 0xC0000025u, 0xC0000026u, 0xC000008Cu,
                           0xC000008Du, 0xC000008Eu, 0xC000008Fu, 0xC0000090u, 0xC0000091u,
                           0xC0000092u, 0xC0000093u, 0xC0000094u, 0xC0000095u, 0xC0000096u,
                           0xC00000FDu};
    for (uint code : tabled) {
        const crash::ExceptionCode *entry = crash::findExceptionCode(code);
        QVERIFY(entry);
        QVERIFY(qstrlen(entry->name) > 0);
        QVERIFY(qstrlen(entry->description) > 0);
    }
    // Codes for sent signals have no entry, so the lookup returns null for them.
    QVERIFY(!crash::findExceptionCode(0xE0000006u));
    // Checks one name exactly; the loop above only requires names to be non-empty.
    QCOMPARE(QByteArray(crash::findExceptionCode(0xC0000005u)->name),
             QByteArray("ACCESS_VIOLATION"));
}

QTEST_APPLESS_MAIN(TestCrashCodes)
#include "tst_crashcodes.moc"
