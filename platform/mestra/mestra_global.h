#pragma once

#include <QtGlobal>

// mestra_core: the GUI-free half (settings, paths, files, texts, station log records,
// controller hooks). mestra: pages, themes, messages and widget helpers.
#if defined(MESTRA_CORE_LIBRARY)
#define MESTRA_CORE_EXPORT Q_DECL_EXPORT
#else
#define MESTRA_CORE_EXPORT Q_DECL_IMPORT
#endif

#if defined(MESTRA_LIBRARY)
#define MESTRA_EXPORT Q_DECL_EXPORT
#else
#define MESTRA_EXPORT Q_DECL_IMPORT
#endif
