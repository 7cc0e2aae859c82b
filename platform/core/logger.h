#ifndef DORAL_CORE_LOGGER_H
#define DORAL_CORE_LOGGER_H

// The three loggers in one include.
#include <core/flog.h>
#include <core/qflog.h>
#include <core/qlog.h>

#endif
