#pragma once

#include "mestra_global.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// Checks of what the controller and the network send. Nothing from the network is used
// before it passed one of these: wrong types are dropped, texts that become names are
// cleaned, addresses are parsed.
namespace mestra {

// True for a JSON number without a fractional part, within the range of qint64.
MESTRA_CORE_EXPORT bool isWholeNumber(const QJsonValue &value);

// The address as dotted text (IPv4-mapped IPv6 shown as IPv4); empty for anything that
// does not parse as an address.
MESTRA_CORE_EXPORT QString addressText(const QHostAddress &address);
MESTRA_CORE_EXPORT QString addressText(const QJsonValue &value);

// A controller id fit to name a folder: letters, digits, "_", "-" and "." (not leading),
// at most 64 characters; anything else becomes "_". Empty or not a text gives "UNKNOWN".
MESTRA_CORE_EXPORT QString safeControllerId(const QJsonValue &value);

// The welcome as the station uses it: "id" (safe id), "version" (a number, 0 when absent
// or wrong) and "state" with those of "operate", "power", "robot_state" and "safety_stop"
// that are texts.
MESTRA_CORE_EXPORT QJsonObject checkedWelcome(const QJsonObject &welcome);

// Bounds on what one controller message may bring into the station's nodes.
// A list whose sample holds numbers (a vector of the arm) has at most kMaxVectorLength
// elements (or the sample's length when that is more); any other list, and any object,
// at most kMaxListLength; one message at most kMaxMessageValues values in all, and at most
// kMaxExtraMembers top-level members that the schema does not name.
constexpr int kMaxVectorLength = 64;
constexpr int kMaxListLength = 10000;
constexpr int kMaxMessageValues = 50000;
constexpr int kMaxExtraMembers = 64;

// True when value has the JSON type of sample and stays within the bounds above. A null
// sample takes anything within the bounds; an object sample checks the members it names
// (members it does not name are taken within the bounds); an array sample checks every
// element against its first element.
MESTRA_CORE_EXPORT bool conformsTo(const QJsonValue &value, const QJsonValue &sample);

// The members of data that conform to the members of sample of the same name (see
// conformsTo), sharing one budget of kMaxMessageValues values; members the sample does
// not name are kept, up to kMaxExtraMembers. The names of the dropped members go to
// dropped.
MESTRA_CORE_EXPORT QJsonObject conformingMembers(const QJsonObject &data,
                                                 const QJsonObject &sample,
                                                 QStringList *dropped = nullptr);

// A detection answer's data with only the fields of the right type: the texts robot_type,
// alias, version, disk_serial_number, mac_addr and the ports; occupied_addr when it is an
// address (else empty); addr_list with the elements that are addresses.
MESTRA_CORE_EXPORT QJsonObject checkedDetectAnswer(const QJsonObject &data);

// An upgrade service announcement: {"disk_serial_number": text, "eth": [{"ip": address}]}
// with only the parts of the right type; empty when there is no serial number.
MESTRA_CORE_EXPORT QJsonObject checkedUpgradeAnnouncement(const QJsonObject &data);

} // namespace mestra
