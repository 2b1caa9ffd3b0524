// Platform adapter: whole-file writes on Windows.
#include "common/file_io.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace ld {
namespace {

// Opens a file on the disk for writing without following a symbolic link or a junction; anything
// else in the file's place (a directory, a link, a device, a pipe) is closed again at once.
HANDLE OpenRegularFile(const std::filesystem::path& file, DWORD disposition) {
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return handle;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          0) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
    DWORD count = 0;
    if (!WriteFile(handle, rest.data(), chunk, &count, nullptr) || count == 0) {
      return false;
    }
    rest.remove_prefix(count);
  }
  return true;
}

// A name beside the file that no other write uses, this process's or another one's.
std::filesystem::path SiblingName(const std::filesystem::path& file) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path sibling = file;
  sibling.replace_filename(file.filename().wstring() + L"." +
                           std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(serial++) + L".new");
  return sibling;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Opened as it is, not emptied first, as on Linux: overwritten in place, then cut to the new
  // length.
  HANDLE handle = OpenRegularFile(file, OPEN_ALWAYS);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool written = WriteAll(handle, bytes);
  // The end goes where the writing stopped, so no bytes of the older, longer content stay behind.
  const bool cut = SetEndOfFile(handle) != FALSE;
  const bool closed = CloseHandle(handle) != FALSE;
  return written && cut && closed;
}

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  const std::filesystem::path sibling = SiblingName(file);
  HANDLE handle = OpenRegularFile(sibling, CREATE_NEW);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool written = WriteAll(handle, bytes) && FlushFileBuffers(handle) != FALSE;
  const bool closed = CloseHandle(handle) != FALSE;
  // Write-through: the move returns once it is on the disk.
  if (!written || !closed ||
      !MoveFileExW(sibling.c_str(), file.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(sibling.c_str());
    return false;
  }
  return true;
}

}  // namespace ld
