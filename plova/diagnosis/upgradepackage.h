#pragma once

#include "frame/plovaglobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plova {

// Upgrade packages for the controller's upgrade service: a zip archive (first bytes
// 50 4B 03 04), sent as it is, or a zkt package:
//   2 bytes  header length n (little-endian): 5 + the length of the header JSON
//   4 bytes  a word only the controller reads
//   1 byte   header type: 2 the JSON describes the package, 0 it carries no categories
//   n - 5    header JSON: {"cfg_file": {"user_data": [category keys]}, ...}
//   ...      payload, to the end of the file
// Only the header is ever read; a rewritten copy gets its payload in chunks.
namespace upgradepackage {

// The data categories of a package or an export, in the order every list holds them.
PLOVA_EXPORT QStringList categories();

// The fields before the payload.
struct Header {
    bool zip = false;
    quint16 length = 0;
    QByteArray word;
    quint8 type = 0;
    QByteArray json;
    // Bytes before the payload: 2 + length (0 for a zip package).
    qint64 size() const { return zip ? 0 : 2 + qint64(length); }
};

// Reads the header of the file at path. False, with error, when the file cannot be opened
// or is neither a zip package nor holds a whole zkt header (shorter than 7 bytes, a header
// length below 5 or past the end).
PLOVA_EXPORT bool readHeader(const QString &path, Header *header, QString *error = nullptr);
// The categories a package offers: those of "cfg_file"."user_data" for header type 2, none
// for a zip package and for type 0.
PLOVA_EXPORT QStringList offeredCategories(const Header &header);
// Header type 0 or 2 (or a zip package). Any other type is not a package of ours.
PLOVA_EXPORT bool isValidType(const Header &header);
// The header with "cfg_file"."user_data" = chosen (in category order) and the JSON indented;
// empty when the JSON would not fit the 16-bit length (over 65530 bytes).
PLOVA_EXPORT QByteArray rewrittenHeader(const Header &header, const QStringList &chosen);
// Where the rewritten copy of path goes: "_tmp" before the last "." of its file name (after
// the name when it has none), and the first free name beside it ("-N" added) so that no file
// is ever replaced.
PLOVA_EXPORT QString copyPathFor(const QString &path);
// Writes newHeader and the payload of the package at path (after its old header) to copy,
// atomically. False, with error, when nothing was written.
PLOVA_EXPORT bool writeCopy(const QString &path, const Header &header,
                            const QByteArray &newHeader, const QString &copy,
                            QString *error = nullptr);

} // namespace upgradepackage
} // namespace plova
