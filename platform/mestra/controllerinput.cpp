/*
 * Turns JSON from the controller and the network into values the station can use. Texts are cut to
 * length, ids are mapped onto a fixed character set, and addresses are parsed and printed back.
 * conforms() walks a value and a sample together and spends one shared budget per value visited,
 * so a deep or wide message fails early. conformingMembers() applies that check per top-level
 * member, keeping the members that pass and naming the rest.
 */
#include "controllerinput.h"

#include <QJsonArray>

#include <cmath>

namespace mestra {

namespace {

// Length cap in characters for safeControllerId; longer ids are cut, not refused.
constexpr int kMaxIdLength = 64;
// Discovery texts end up on cards and labels; nothing sensible is longer.
constexpr int kMaxDetectText = 256;
// Caps the addr_list and eth lists; further addresses are ignored, not rejected.
constexpr int kMaxAddresses = 64;

const char *const kStateFields[] = {"operate", "power", "robot_state", "safety_stop"};
const char *const kDetectTexts[] = {"robot_type",     "alias",          "version",
                                    "disk_serial_number", "mac_addr",   "tcp_port",
                                    "ssl_port",       "udp_local_port", "udp_remote_port"};

// ASCII only: any other letter, such as an accented one, becomes '_'.
bool isIdCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
           || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Lists whose sample holds numbers are vectors of the arm (joints, torques, frames, the DH
// table of seven axes: 28 entries); the samples are placeholders that may be shorter than
// what the controller sends, so the bound is generous but far below a flood.
int listBound(const QJsonArray &sample)
{
    // A numeric sample of 7 gives 64, a numeric sample of 100 gives 100, and a text or empty
    // sample gives 10000.
    if (!sample.isEmpty() && sample.first().isDouble())
        return qMax(kMaxVectorLength, sample.size());
    return kMaxListLength;
}

// Anything goes where the schema says nothing, within the bounds: no list longer than
// kMaxListLength, no object with more members, and budget values in all.
bool withinBounds(const QJsonValue &value, qint64 *budget)
{
    // Each value, containers included, costs one unit of budget before it is looked at; for
    // example, [1,2] costs 3.
    if (--*budget < 0)
        return false;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.size() > kMaxListLength)
            return false;
        for (const QJsonValue &v : array) {
            if (!withinBounds(v, budget))
                return false;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.size() > kMaxListLength)
            return false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!withinBounds(it.value(), budget))
                return false;
        }
    }
    return true;
}

bool conforms(const QJsonValue &value, const QJsonValue &sample, qint64 *budget)
{
    // Null or missing sample: any type is accepted and only the bounds are checked.
    if (sample.isNull() || sample.isUndefined())
        return withinBounds(value, budget);
    // JSON has one number type, so an integer passes a fractional sample, but a text against a
    // number fails.
    if (value.type() != sample.type() || --*budget < 0)
        return false;
    if (sample.isObject()) {
        const QJsonObject shape = sample.toObject();
        const QJsonObject object = value.toObject();
        if (object.size() > kMaxListLength)
            return false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Members the sample does not name are taken, within the bounds.
            if (!conforms(it.value(), shape.value(it.key()), budget))
                return false;
        }
        return true;
    }
    if (sample.isArray()) {
        const QJsonArray shape = sample.toArray();
        const QJsonArray array = value.toArray();
        if (array.size() > listBound(shape))
            return false;
        // An empty array sample leaves element Undefined, so every element is only bounded.
        const QJsonValue element = shape.isEmpty() ? QJsonValue() : shape.first();
        for (const QJsonValue &v : array) {
            if (!conforms(v, element, budget))
                return false;
        }
    }
    return true;
}

QJsonArray addresses(const QJsonValue &value)
{
    QJsonArray out;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &entry : list) {
        const QString text = addressText(entry);
        // Unparsable entries are skipped and do not count toward the 64.
        if (!text.isEmpty() && out.size() < kMaxAddresses)
            out.append(text);
    }
    return out;
}

} // namespace

bool isWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // 9.0e15 stays below 2^53, where doubles still hold every integer exactly; 3.0 passes, while
    // 3.5 and NaN fail.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15;
}

QString addressText(const QHostAddress &address)
{
    if (address.isNull())
        return QString();
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    // mapped is set for plain IPv4 and for ::ffff:a.b.c.d, so both print as dotted IPv4.
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

QString addressText(const QJsonValue &value)
{
    if (!value.isString())
        return QString();
    const QString text = value.toString().trimmed();
    // Texts over 64 characters are not parsed at all and give empty.
    if (text.size() > 64)
        return QString();
    return addressText(QHostAddress(text));
}

QString safeControllerId(const QJsonValue &value)
{
    // A non-text value becomes an empty string here and ends as UNKNOWN.
    QString id = value.toString().left(kMaxIdLength);
    for (QChar &c : id) {
        if (!isIdCharacter(c))
            c = QLatin1Char('_');
    }
    // No ".", ".." or hidden folder names.
    if (id.startsWith(QLatin1Char('.')))
        id[0] = QLatin1Char('_');
    return id.isEmpty() ? QStringLiteral("UNKNOWN") : id;
}

QJsonObject checkedWelcome(const QJsonObject &welcome)
{
    const QJsonValue version = welcome.value(QLatin1String("version"));
    const QJsonObject state = welcome.value(QLatin1String("state")).toObject();
    QJsonObject checkedState;
    for (const char *field : kStateFields) {
        const QJsonValue v = state.value(QLatin1String(field));
        if (v.isString())
            checkedState.insert(QLatin1String(field), v);
    }
    return {{QStringLiteral("id"), safeControllerId(welcome.value(QLatin1String("id")))},
            {QStringLiteral("version"), version.isDouble() && std::isfinite(version.toDouble())
                                            ? version.toDouble() : 0.0},
            {QStringLiteral("state"), checkedState}};
}

bool conformsTo(const QJsonValue &value, const QJsonValue &sample)
{
    qint64 budget = kMaxMessageValues;
    return conforms(value, sample, &budget);
}

QJsonObject conformingMembers(const QJsonObject &data, const QJsonObject &sample,
                              QStringList *dropped)
{
    QJsonObject out;
    qint64 budget = kMaxMessageValues;
    int extra = 0;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QJsonValue shape = sample.value(it.key());
        // Each member is checked against a copy of the budget, and the spending is kept only when
        // the member is kept, so a dropped member costs nothing.
        qint64 left = budget;
        // Names the schema does not know may come, but not without end.
        const bool room = !shape.isUndefined() || extra < kMaxExtraMembers;
        if (room && conforms(it.value(), shape, &left)) {
            budget = left;
            extra += shape.isUndefined() ? 1 : 0;
            out.insert(it.key(), it.value());
        } else if (dropped) {
            dropped->append(it.key());
        }
    }
    return out;
}

QJsonObject checkedDetectAnswer(const QJsonObject &data)
{
    QJsonObject out;
    for (const char *field : kDetectTexts) {
        const QJsonValue v = data.value(QLatin1String(field));
        if (v.isString())
            out.insert(QLatin1String(field), v.toString().left(kMaxDetectText));
    }
    // addr_list and occupied_addr are always present, as an empty list or empty text when they are
    // absent or bad.
    out.insert(QStringLiteral("addr_list"), addresses(data.value(QLatin1String("addr_list"))));
    out.insert(QStringLiteral("occupied_addr"),
               addressText(data.value(QLatin1String("occupied_addr"))));
    return out;
}

QJsonObject checkedUpgradeAnnouncement(const QJsonObject &data)
{
    const QJsonValue serial = data.value(QLatin1String("disk_serial_number"));
    // A missing, non-text or empty serial returns an empty object, which onDatagram treats as no
    // announcement.
    if (!serial.isString() || serial.toString().isEmpty())
        return {};
    QJsonArray eth;
    const QJsonArray entries = data.value(QLatin1String("eth")).toArray();
    for (const QJsonValue &entry : entries) {
        const QString ip = addressText(entry.toObject().value(QLatin1String("ip")));
        // Only the ip of each eth entry is kept; its other members are dropped.
        if (!ip.isEmpty() && eth.size() < kMaxAddresses)
            eth.append(QJsonObject{{QStringLiteral("ip"), ip}});
    }
    return {{QStringLiteral("disk_serial_number"), serial.toString().left(kMaxDetectText)},
            {QStringLiteral("eth"), eth}};
}

} // namespace mestra
