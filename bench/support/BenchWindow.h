#pragma once
// What every benchmark that runs the real window sets up before it starts the program: an
// offscreen Qt application, the program folder and settings file in `folder`, the Polish
// locale, and the shared values and the link state as at a fresh start.
#include <QString>

namespace bench {

void PrepareOffscreenWindow(const char* programName, const QString& folder);

}  // namespace bench
