// Platform adapter: whole-file writes on Windows.
#include "common/file_io.h"

#include <windows.h>

#include <algorithm>

namespace ld {

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Opened as it is, not emptied first, as on Linux: overwritten in place, then cut to the new
  // length.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool written = true;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
    DWORD count = 0;
    if (!WriteFile(handle, rest.data(), chunk, &count, nullptr) || count == 0) {
      written = false;
      break;
    }
    rest.remove_prefix(count);
  }
  // The end goes where the writing stopped, so no bytes of the older, longer content stay behind.
  const bool cut = SetEndOfFile(handle) != FALSE;
  const bool closed = CloseHandle(handle) != FALSE;
  return written && cut && closed;
}

}  // namespace ld
