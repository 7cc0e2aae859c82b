#pragma once

#include <QtGlobal>

// The main module library is loaded at run time by the host; the 3-D view module library links
// against it for the classes it derives from, so those carry this export mark.
#if defined(PLOVA_LIBRARY)
#define PLOVA_EXPORT Q_DECL_EXPORT
#else
#define PLOVA_EXPORT Q_DECL_IMPORT
#endif
