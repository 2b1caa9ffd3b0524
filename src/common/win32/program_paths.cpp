// Platform adapter: the running program's own path and the texts of paths on Windows. Paths stay
// wide down to the file calls; a path becomes a Text in GBK (code page 936) whatever the system's
// own code page.
#include <windows.h>

#include <filesystem>
#include <string>

#include "common/program_files.h"
#include "common/win32/gbk_text.h"

namespace ld {

std::filesystem::path RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    // Cut off: a longer buffer.
    path.resize(path.size() * 2);
  }
}

Text PathText(const std::filesystem::path& file) {
  return GbkFromWide(file.native());
}

Text PageAddressOfFile(const std::filesystem::path& file) {
  return PathText(file);
}

}  // namespace ld
