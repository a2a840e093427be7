/*
 * Entry point: hands the command line to app::RunProgram and returns its exit code.
 */
#include "app/shell/ProgramStart.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
