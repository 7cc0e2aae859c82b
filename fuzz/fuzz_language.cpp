// Fuzz target for the program text readers: every line of the input goes through the line
// parsers (declaration, routine header and end, instruction search, the statement pattern of
// the instruction found and of SocketCreate), and the whole input is analysed as one program
// file. Crashes, sanitizer reports and lines that take too long are findings; keep each
// finding in tests/plova/language/data/fuzz (the analyser test reads every file there).

#include "language/knanalyser.h"
#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"

#include <core/modulemanager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Fixture
{
    Fixture()
        : file(dir.filePath(QStringLiteral("input.mod")))
    {
        KNGrammar::setShared(&grammar);
    }

    QTemporaryDir dir;
    KNGrammar grammar;
    KNAnalyser analyser{&grammar};
    QObject context;
    QString file;
};

Fixture *fixture = nullptr;

void parseLine(const KNGrammar &grammar, const QString &line)
{
    KNVar var;
    if (grammar.parseVar(line, &var)) {
        var.valueText(&grammar);
        grammar.composeVar(var);
    }
    KNFunc func;
    if (grammar.parseFunc(line, &func))
        grammar.composeFunc(func);
    grammar.parseFuncEnd(line, &func);
    QHash<QString, QString> values;
    QString statement;
    KNIns ins;
    if (grammar.findInstruction(line, &ins) && grammar.parseInstruction(line, ins.type, &values))
        grammar.buildInstruction(values, ins.type, &statement);
    grammar.parseInstruction(line, KNDefines::SocketCreate, &values);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    fixture = new Fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = doral::ModuleManager::convertToUtf8(bytes);
    for (const QString &line : text.split(QLatin1Char('\n')))
        parseLine(fixture->grammar, line.trimmed());

    QFile file(fixture->file);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size()) {
        file.close();
        fixture->analyser.analyseFile(&fixture->context, fixture->file);
        fixture->analyser.names(QStringLiteral("input.func.all"));
        fixture->analyser.value(QStringLiteral("input.declare.e"));
    }
    // The replaced results go where the analyser's thread would free them, between requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
