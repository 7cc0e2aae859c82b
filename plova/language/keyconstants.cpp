/*
 * Defines the texts of the words and the IPv4 pattern that keyconstants.h declares, each made once
 * as a QStringLiteral.
 */
#include "language/keyconstants.h"

const QString KEY_CONF = QStringLiteral("conf");
const QString KEY_DOUBLE_NINF = QStringLiteral("double_ninf");
const QString KEY_DOUBLE_PINF = QStringLiteral("double_pinf");
const QString KEY_EJ = QStringLiteral("ej");
const QString KEY_HEX = QStringLiteral("hex");
const QString KEY_IP = QStringLiteral("ip");
const QString KEY_JOINT = QStringLiteral("joint");
const QString KEY_NAME = QStringLiteral("name");
const QString KEY_OFFS = QStringLiteral("offs");
const QString KEY_ORI = QStringLiteral("ori");
const QString KEY_POS = QStringLiteral("pos");
const QString KEY_RELTOOL = QStringLiteral("reltool");
const QString KEY_XYZ = QStringLiteral("xyz");

// The two raw pieces join into one pattern whose capture group 1 is the whole address. Each number
// is 250-255, 200-249, or one to three digits led by 0 or 1, so "7", "099" and "199" all match.
const QString PATTERN_IPV4 = QStringLiteral(R"re(((?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3})re"
                                            R"re((?:25[0-5]|2[0-4]\d|[01]?\d?\d)))re");
