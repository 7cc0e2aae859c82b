// Figures of the module-object tree, the station's shared memory: every controller
// notification writes into it and every page reads it.

#include <core/doral.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>

namespace {

// Runs body count times and prints the mean time per run.
void measure(const char *what, int count, const std::function<void()> &body)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        body();
    const double ns = double(timer.nsecsElapsed()) / count;
    // Switches to milliseconds at 1e6 ns: 10 runs taking 30 ms in total give 3e6 ns each, printed
    // as 3.00 ms.
    if (ns >= 1e6)
        std::printf("%-52s %10.2f ms\n", what, ns / 1e6);
    else
        std::printf("%-52s %10.0f ns\n", what, ns);
}

// A record list like the project's: about 1 MB of JSON.
QByteArray megabyteDocument()
{
    QJsonArray records;
    QByteArray text;
    // The size is rechecked only every 256 records, since serialising the whole list is costly, so
    // the document can overshoot 1 MB by up to about 256 records.
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        records.append(QJsonObject{
            {"name", QStringLiteral("point_%1").arg(i)},
            {"uuid", doral::ModuleObject::generateId(nullptr)},
            {"frame", QJsonObject{{"pos", QJsonObject{{"x", i * 0.5}, {"y", 1.25}, {"z", -3.0}}},
                                  {"ori", QJsonArray{1.0, 0.0, 0.0, 0.0}}}},
            {"built", false}});
        if (i % 256 == 0)
            text = QJsonDocument(QJsonObject{{"_list", records}}).toJson(QJsonDocument::Compact);
    }
    // Serialised once more so the last records appended are included.
    return QJsonDocument(QJsonObject{{"_list", records}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QObject changer;
    doral::ModuleObject *root = doral::m()->rootMobj();

    root->set(&changer, "mestra.r.state", "idle");
    doral::ModuleObject *leaf = doral::m("mestra.r.state");
    int calls = 0;
    for (int i = 0; i < 10; ++i)
        QObject::connect(leaf, &doral::ModuleObject::changed, &changer, [&calls] { ++calls; });
    measure("set + changed, leaf with 10 watchers", 200000,
            [&] { leaf->set(&changer, QStringLiteral("jogging")); });

    root->importFromJson(&changer, QJsonObject{{"mestra", QJsonObject{{"r", QJsonObject{
        {"joint", QJsonArray{0, 0, 0, 0, 0, 0, 0}}}}}}});
    const QJsonObject joints{{"joint", QJsonArray{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}}};
    doral::ModuleObject *r = doral::m("mestra.r");
    QObject::connect(doral::m("mestra.r.joint"), &doral::ModuleObject::changed, &changer,
                     [&calls] { ++calls; });
    measure("joint notification (7 values) into mestra.r", 50000,
            [&] { r->importFromJson(&changer, joints); });

    root->set(&changer, "plova.project.task._edit.name", "task0");
    const QString path = QStringLiteral("plova.project.task._edit.name");
    // Aborting on a failed lookup keeps a broken path from being timed as a quick empty result.
    measure("lookup of a 5-level dotted path", 1000000, [&] {
        if (doral::m(path)->isEmptyMobj())
            std::abort();
    });

    const QByteArray document = megabyteDocument();
    // Parsed once outside the timing, so the import runs measure only the tree.
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    std::printf("document: %d bytes, %d records\n", int(document.size()),
                object.value("_list").toArray().size());
    measure("parse 1 MB JSON text (Qt alone)", 10,
            [&] { QJsonDocument::fromJson(document); });
    measure("import 1 MB JSON into a new node", 10, [&] {
        // Built and destroyed inside the timing, so the destruction is counted too.
        doral::ModuleObject node("fresh");
        node.importFromJson(&changer, object);
    });
    doral::ModuleObject target("target");
    // Filled once beforehand, so each timed run replaces existing contents.
    target.importFromJson(&changer, object);
    measure("refill 1 MB JSON in place", 10,
            [&] { target.importFromJson(&changer, object); });
    measure("export 1 MB node to JSON value", 10, [&] { target.exportToJson(); });
    measure("export 1 MB node to JSON text", 10, [&] {
        QJsonDocument(target.exportToJson().toObject()).toJson(QJsonDocument::Indented);
    });
    measure("export 1 MB node to XML text", 10, [&] { target.exportToXmlStr(4); });

    // Printing the count keeps the watchers' work observable.
    std::printf("(%d notifications delivered)\n", calls);
    return 0;
}
