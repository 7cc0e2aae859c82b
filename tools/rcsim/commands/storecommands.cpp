/*
 * Turns every get/set command pair of the catalog into one stored parameter object in the model,
 * keyed by the get command's name. Pairs are found by rewriting each "get_" name to its "set_"
 * form, plus the explicitly named pairs. Each store is seeded from the get's response sample; a
 * get answers the store, and a set type-checks its data against the set's request sample, stores
 * it and answers the set's response sample filled from the store.
 */
#include "rcsim/commands/storecommands.h"

#include "rcsim/commands/commandcatalog.h"
#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

#include <QVector>

namespace rcsim {

namespace {

struct StorePair
{
    QString get;
    QString set;
};

// Pairs whose names do not follow get_/set_.
const QVector<StorePair> &namedPairs()
{
    static const QVector<StorePair> pairs{
        {QStringLiteral("io.system_io.query_configuration"),
         QStringLiteral("io.system_io.update_configuration")},
    };
    return pairs;
}

// Only the part after the last dot is rewritten: "a.b.get_x" pairs with "a.b.set_x" if the catalog
// has it. A name with no dot gives -1 + 1 = 0, so the whole name is checked.
QVector<StorePair> storePairs(const CommandCatalog &catalog)
{
    QVector<StorePair> pairs;
    const QString getPrefix = QStringLiteral("get_");
    for (const QString &name : catalog.names()) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (!name.midRef(dot + 1).startsWith(getPrefix))
            continue;
        const QString set = name.left(dot + 1) + QStringLiteral("set_")
                            + name.mid(dot + 1 + getPrefix.size());
        if (catalog.contains(set))
            pairs.append({name, set});
    }
    for (const StorePair &pair : namedPairs()) {
        if (catalog.contains(pair.get) && catalog.contains(pair.set))
            pairs.append(pair);
    }
    return pairs;
}

// Only fields present in the data are checked, and only against sample fields that exist and are
// not null; extra fields pass. Example: sample {"enable": false}, data {"enable": 1} is Double
// against Bool and is refused.
bool fitsSample(const QJsonObject &data, const QJsonObject &sample)
{
    for (auto field = data.begin(); field != data.end(); ++field) {
        const QJsonValue expected = sample.value(field.key());
        if (!expected.isUndefined() && !expected.isNull()
            && expected.type() != field.value().type())
            return false;
    }
    return true;
}

// A set whose answer carries data ("system.controller.set_nic") answers what is now stored.
QJsonObject setAnswer(QJsonObject sample, const QJsonObject &stored)
{
    // Only the sample's own fields are filled; stored fields the sample lacks are not added, and
    // sample fields the store lacks keep their sample values.
    for (auto field = sample.begin(); field != sample.end(); ++field) {
        if (stored.contains(field.key()))
            field.value() = stored.value(field.key());
    }
    return sample;
}

} // namespace

void addStoreCommands(CommandTable *table, const CommandCatalog &catalog,
                      ControllerModel *model)
{
    const QString request = QStringLiteral("request");
    const QString response = QStringLiteral("response");
    for (const StorePair &pair : storePairs(catalog)) {
        const QString get = pair.get;
        // Both handlers capture the get name, so a set writes exactly where the matching get
        // reads.
        model->seed(get, catalog.sample(get, response));
        table->add(get, [model, get](const QJsonObject &) {
            return Reply::ok(model->stored(get));
        });
        const QJsonObject setSample = catalog.sample(pair.set, request);
        const QJsonObject setResponse = catalog.sample(pair.set, response);
        table->add(pair.set, [=](const QJsonObject &data) {
            if (!fitsSample(data, setSample))
                return Reply::error(PackageParsingError);
            // The store happens only after the type check, so a refused set leaves the store
            // untouched.
            model->store(get, data);
            return Reply::ok(setAnswer(setResponse, model->stored(get)));
        });
    }
}

} // namespace rcsim
