#pragma once
// What every benchmark that runs the real window sets up before it starts the program: an
// offscreen Qt application, the program folder and settings file in `folder`, the Polish
// locale, and the shared values and the link state as at a fresh start.
#include <QString>

#include "app/shell/ProgramStart.h"

namespace bench {

void PrepareOffscreenWindow(const char* programName, const QString& folder);

// Starts the program with no head (COM1 names a missing device in `folder`), shows the window at
// 1024 x 768 and waits until the interface start-up has given up and the main menu is shown.
// Message and dialog hooks are the caller's, set before.
app::StartedProgram StartWindowWithoutHead(const QString& folder);

}  // namespace bench
