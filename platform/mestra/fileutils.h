#pragma once

#include "mestra_global.h"

#include <QString>

#include <functional>

class QFileInfo;

namespace mestra {

// Removes a folder with everything in it (or a single file). True when nothing is left at
// path, also when nothing was there. An empty path, the file system root and the current
// folder are refused: they would take far more than the caller meant.
MESTRA_CORE_EXPORT bool rmAll(const QString &path);
// Calls visit for every file below path (for path itself when it is a file), hidden ones
// included, not following links to folders, until visit returns false. False when visit
// stopped the walk.
MESTRA_CORE_EXPORT bool visitFiles(const QString &path,
                                   const std::function<bool(const QFileInfo &)> &visit);
// Number of files below path (a file counts 1), hidden ones included; links to folders
// are not followed.
MESTRA_CORE_EXPORT int pathCount(const QString &path);
// Total bytes of the files below path (a file gives its own size).
MESTRA_CORE_EXPORT qint64 pathSize(const QString &path);
// Copies the files and sub folders of from into to, creating to. cover replaces files that
// exist in to; without it they are kept. Links are not copied, and a link in to is neither
// written through nor entered. False when from is no folder (or a link), to lies inside
// from, or a file or link could not be copied (the others are still copied).
// goOn, when given, is asked before each file: false stops the copy there (false).
// link, when given, receives the first link met in from (from's own name and the link's
// path below it, as firstLink names it). The walk holds each folder open and opens what is
// in it relative to it, without following a link: a folder swapped for a link while the
// copy runs is never entered, at any depth.
// Names that begin with doral::TemporaryMark (core/regularfile.h: the temporaries of writes,
// perhaps left by one cut short) are left out.
MESTRA_CORE_EXPORT bool copyDirectoryFiles(const QString &from, const QString &to,
                                           bool cover = true,
                                           const std::function<bool()> &goOn = {},
                                           QString *link = nullptr);
// Copies one file. An existing target is replaced atomically when cover is true and kept
// (false) otherwise; the target folder is created when missing. A link at either end is
// refused (false): the source is opened once without following one, so a file swapped for a
// link after it was looked at is not read through it, and the copy is renamed over the
// target's name, so a link put there after the look is replaced, not written through.
MESTRA_CORE_EXPORT bool copyFile(const QString &from, const QString &to, bool cover = true);
// The first symbolic link at or below path, as path's own name followed by the link's path
// below it ("weld/lib/a.mod"); empty when there is none.
MESTRA_CORE_EXPORT QString firstLink(const QString &path);

} // namespace mestra
