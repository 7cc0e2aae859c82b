#pragma once

#include "frame/plovaglobal.h"

#include <QObject>

// What the program editor page, the text editor and the statement builder share. The
// enumerations are known to the meta-object system, so they travel in signals and slots
// (queued ones too) and print by name.
namespace KN {
Q_NAMESPACE_EXPORT(PLOVA_EXPORT)

// The text editor's status. Only Saved (and NotSaved, which typing in Saved gives) lets the
// operator edit.
enum EditStatus : int {
    Uneditable = -1, // no file loaded
    Running = 0,     // a program runs on the controller
    System = 1,      // locked by the robot's mode, power, user level or state
    NotSaved = 2,    // changed, a save is pending
    Saving = 3,      // a save is being written
    Saved = 4        // editable and equal to the file
};
Q_ENUM_NS(EditStatus)

// What a built statement is, which decides where the editor may put it.
enum EmpressionType : int {
    Var = 0,  // a declaration
    Func = 1, // a routine
    Ins = 2   // an instruction or another statement
};
Q_ENUM_NS(EmpressionType)

} // namespace KN
