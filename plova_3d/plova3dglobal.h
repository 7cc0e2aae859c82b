/*
 * Exports the library's symbols when building it, imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(PLOVA3D_LIBRARY)
#define PLOVA3D_EXPORT Q_DECL_EXPORT
#else
#define PLOVA3D_EXPORT Q_DECL_IMPORT
#endif
