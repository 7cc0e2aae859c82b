/*
 * Reads and rewrites the header at the front of an upgrade package. A package is either a zip,
 * recognized by its magic, or starts with a little-endian 16-bit length, a 4-byte word, a type
 * byte and then JSON. readHeader fills a Header first. offeredCategories and rewrittenHeader read
 * and rebuild the JSON's cfg_file.user_data list against the fixed categories. copyPathFor picks
 * an unused name next to the package. writeCopy writes the new header followed by the source bytes
 * that come after the old header.
 */
#include "upgradepackage.h"

#include <core/regularfile.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace plova {
namespace upgradepackage {

namespace {

const QByteArray ZipMagic("PK\x03\x04", 4);
// 2 bytes of length, 4 of word and 1 of type make 7.
const int FixedBytes = 7;     // length, word, type
// The JSON is length minus 5 bytes long: a length of 105 means 100 bytes of JSON.
const int LengthOverhead = 5; // word and type, counted in the length
// The copy reads 1 MiB per step, so a package is never held in memory whole.
const qint64 Chunk = 1 << 20;

QString cannotOpen(const QString &path)
{
    return QStringLiteral("file %1 can not open!").arg(path);
}

QJsonObject headerObject(const Header &header)
{
    // Invalid JSON yields an empty object, so callers find no cfg_file and no user_data.
    return QJsonDocument::fromJson(header.json).object();
}

} // namespace

QStringList categories()
{
    return {QStringLiteral("interactive"), QStringLiteral("robot_cfg"), QStringLiteral("log"),
            QStringLiteral("project")};
}

bool readHeader(const QString &path, Header *header, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = cannotOpen(path);
        return false;
    }
    *header = Header();
    const QByteArray fixed = file.read(FixedBytes);
    // A zip is accepted on its magic alone, before any length checks, with every other field left
    // at its default.
    if (fixed.startsWith(ZipMagic)) {
        header->zip = true;
        return true;
    }
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    if (fixed.size() < FixedBytes)
        return refuse(QStringLiteral("too short for a package header"));
    header->length = qFromLittleEndian<quint16>(fixed.constData());
    header->word = fixed.mid(2, 4);
    header->type = quint8(fixed.at(6));
    // A length below 5 would give a negative JSON size. A length reaching past the file's end
    // cannot be read.
    if (header->length < LengthOverhead || header->size() > file.size())
        return refuse(QStringLiteral("header length %1 does not fit the file")
                          .arg(header->length));
    header->json = file.read(header->length - LengthOverhead);
    return true;
}

bool isValidType(const Header &header)
{
    return header.zip || header.type == 0 || header.type == 2;
}

QStringList offeredCategories(const Header &header)
{
    // Only type 2 carries categories.
    if (header.zip || header.type != 2)
        return {};
    const QJsonObject config = headerObject(header).value(QStringLiteral("cfg_file")).toObject();
    if (!config.contains(QStringLiteral("user_data")))
        return {};
    const QJsonArray data = config.value(QStringLiteral("user_data")).toArray();
    QStringList offered;
    // Walking categories() keeps the result in a fixed order and drops unknown or repeated
    // entries.
    for (const QString &category : categories()) {
        if (data.contains(category))
            offered << category;
    }
    return offered;
}

QByteArray rewrittenHeader(const Header &header, const QStringList &chosen)
{
    QJsonObject object = headerObject(header);
    QJsonObject config = object.value(QStringLiteral("cfg_file")).toObject();
    QJsonArray data;
    for (const QString &category : categories()) {
        if (chosen.contains(category))
            data.append(category);
    }
    config.insert(QStringLiteral("user_data"), data);
    object.insert(QStringLiteral("cfg_file"), config);
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // The 16-bit length includes the 5 overhead bytes, so JSON over 65530 bytes cannot be encoded;
    // an empty result reports that.
    if (json.size() > 0xFFFF - LengthOverhead)
        return {};
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(json.size() + LengthOverhead), bytes.data());
    bytes += header.word;
    bytes += char(header.type);
    bytes += json;
    return bytes;
}

QString copyPathFor(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The folder keeps the path text before the file name, including its trailing separator.
    const QString folder = path.left(path.size() - name.size());
    const auto taken = [](const QString &candidate) {
        const QFileInfo file(candidate);
        return file.exists() || file.isSymLink();
    };
    // For "pkg.zkt" the candidates are "pkg_tmp.zkt", then "pkg_tmp-1.zkt", "pkg_tmp-2.zkt", and
    // so on. A dangling link counts as taken.
    QString candidate = folder + stem + QStringLiteral("_tmp") + extension;
    for (int n = 1; taken(candidate); ++n)
        candidate = folder + stem + QStringLiteral("_tmp-%1").arg(n) + extension;
    return candidate;
}

bool writeCopy(const QString &path, const Header &header, const QByteArray &newHeader,
               const QString &copy, QString *error)
{
    QFile source(path);
    // Seeking past the old header means only the payload follows the new header.
    if (!source.open(QIODevice::ReadOnly) || !source.seek(header.size())) {
        if (error)
            *error = cannotOpen(path);
        return false;
    }
    // The copy's name is the station's own: a link put there after the name was chosen is
    // replaced, never written through.
    const bool written = doral::replaceFile(copy, [&](QFileDevice *target) {
        bool ok = target->write(newHeader) == newHeader.size();
        while (ok && !source.atEnd()) {
            const QByteArray chunk = source.read(Chunk);
            // An empty read before the end is treated as a failure and ends the loop with false.
            ok = !chunk.isEmpty() && target->write(chunk) == chunk.size();
        }
        return ok;
    });
    if (!written && error)
        *error = cannotOpen(copy);
    return written;
}

} // namespace upgradepackage
} // namespace plova
