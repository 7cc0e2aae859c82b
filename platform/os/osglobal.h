/*
 * Exports the os library's symbols while building it and imports them everywhere else.
 */
#pragma once

#include <QtGlobal>

#if defined(DORAL_OS_LIBRARY)
#define DORAL_OS_EXPORT Q_DECL_EXPORT
#else
#define DORAL_OS_EXPORT Q_DECL_IMPORT
#endif
