#pragma once

#include <vector>

#include "common/program_files.h"
#include "common/text.h"

namespace ld {

// An address the view may report, and whether 按钮2 hands it to the shell.
struct ShellCase {
  const char* name;
  Text address;
  bool handed;
};

// The forms in which this platform's view reports local files: the preview file itself in each of
// them, and the other files, folders and shares a page could navigate to.
std::vector<ShellCase> PlatformShellCases(const ProgramFiles& files);

}  // namespace ld
