/*
 * Exports the library's symbols while the library is built and imports them everywhere else.
 */
#pragma once

#include <QtGlobal>

#if defined(SENK_LIBRARY)
#define SENK_EXPORT Q_DECL_EXPORT
#else
#define SENK_EXPORT Q_DECL_IMPORT
#endif
