#ifndef PLOVA_LANGUAGE_LANGUAGEGLOBAL_H
#define PLOVA_LANGUAGE_LANGUAGEGLOBAL_H

#include <QtGlobal>

// The language engine is a shared library without widgets: the main module library and the
// tests link it, and the analyser thread and the GUI thread read the one grammar it builds.
#if defined(PLOVA_LANGUAGE_LIBRARY)
#define PLOVA_LANGUAGE_EXPORT Q_DECL_EXPORT
#else
#define PLOVA_LANGUAGE_EXPORT Q_DECL_IMPORT
#endif

#endif
