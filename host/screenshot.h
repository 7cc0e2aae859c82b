#pragma once

class QWidget;

namespace host {

// With "--screenshot FILE" among the arguments: once the main window is on the screen and
// the events of the start have settled, the screen is saved to FILE and the application
// quits (exit code 1 when the file could not be written). Without it nothing happens.
void scheduleScreenshot(QWidget *window);

} // namespace host
