#ifndef DORAL_CORE_COREGLOBAL_H
#define DORAL_CORE_COREGLOBAL_H

#include <QtGlobal>

// The core layer is a shared library: the host program and every module library must see
// one module-object tree, one resource manager and one state manager per process.
#if defined(DORAL_CORE_LIBRARY)
#define DORAL_CORE_EXPORT Q_DECL_EXPORT
#else
#define DORAL_CORE_EXPORT Q_DECL_IMPORT
#endif

#endif
