#ifndef PLOVA_LANGUAGE_KNHELPERGLOBAL_H
#define PLOVA_LANGUAGE_KNHELPERGLOBAL_H

#include <QtGlobal>

// The language helper is a library of its own between the GUI-free language engine and the
// main module library: it needs the framework and page layers, and its tests need nothing of
// the station's pages.
#if defined(PLOVA_KNHELPER_LIBRARY)
#define PLOVA_KNHELPER_EXPORT Q_DECL_EXPORT
#else
#define PLOVA_KNHELPER_EXPORT Q_DECL_IMPORT
#endif

#endif
