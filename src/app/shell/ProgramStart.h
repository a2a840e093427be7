#pragma once
// Program start: the splash form, the application's title and help file, and the main objects
// in their order. RunProgram is the whole entry; tests call StartProgram/EndProgram with a
// program folder and settings file of their own.
#include <QObject>
#include <QString>

class QApplication;
class TMainForm;

namespace app {

struct StartedProgram {
    TMainForm* mainForm = nullptr;
};

inline constexpr const char* kApplicationTitle = "VKM30";
inline constexpr const char* kHelpFileName = "VKM30.HLP";

// The help file the program names (a file beside the program).
QString ApplicationHelpFile();

// Splash shown and painted; title and help file set; the main window made (its machine table's
// data module first, its link status window last); splash hidden and released. The main window
// is not shown.
StartedProgram StartProgram();
// Frees what StartProgram made (the main window's destruction writes the settings).
void EndProgram(StartedProgram& program);
// Shows the main window at a usable size.
void ShowMainWindow(TMainForm* form);

// The program entry: the single-instance guard, StartProgram, the message loop, EndProgram.
int RunProgram(int argc, char** argv);

}  // namespace app
