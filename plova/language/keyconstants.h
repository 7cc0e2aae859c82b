#ifndef PLOVA_LANGUAGE_KEYCONSTANTS_H
#define PLOVA_LANGUAGE_KEYCONSTANTS_H

#include "language/languageglobal.h"

#include <QString>

// Words naming the kinds of structured values of the robot language. Pattern keys, template
// keys and the statement builder's value items are formed from them ("p_" + KEY_XYZ, ...);
// users compare the text, never the objects.
extern PLOVA_LANGUAGE_EXPORT const QString KEY_CONF;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_DOUBLE_NINF;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_DOUBLE_PINF;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_EJ;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_HEX;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_IP;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_JOINT;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_NAME;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_OFFS;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_ORI;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_POS;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_RELTOOL;
extern PLOVA_LANGUAGE_EXPORT const QString KEY_XYZ;

// A dotted IPv4 address, each number 0 to 255. Not anchored: it finds an address anywhere in a
// text (a search inside "256.1.1.1" finds "56.1.1.1"), so a validator must match it against
// the whole input.
extern PLOVA_LANGUAGE_EXPORT const QString PATTERN_IPV4;

#endif
