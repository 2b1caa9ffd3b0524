#pragma once

#include "common/text.h"
#include "window/qt/main_window.h"

namespace ld {

// The argument list the application object gets: the program's name and nothing else. The
// program has no command line, so neither the toolkit (-platform, -style, -reverse, ...) nor the
// browser engine (its switches) takes options from one. The storage lives as long as the process,
// as the application object requires.
struct ProgramArguments {
  int& count;
  char** values;
};
ProgramArguments FixedProgramArguments();

// Creates the main window over the view that makeView makes. If it cannot be created, shows the
// error message, waits until the user has closed it and returns null.
QtMainWindow* CreateMainWindowOrShowError(const ViewFactory& makeView);

}  // namespace ld
