/*
 * Declares lcRcsim so that any file can log under the "rcsim" category.
 */
#ifndef RCSIM_RCSIMLOG_H
#define RCSIM_RCSIMLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRcsim)

#endif // RCSIM_RCSIMLOG_H
