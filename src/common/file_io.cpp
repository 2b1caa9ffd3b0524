#include "common/file_io.h"

#include <system_error>

namespace ld {

bool DeleteFileQuietly(const std::filesystem::path& file) {
  std::error_code error;
  // Only a file is deleted; a directory of the same name stays, as a file deletion would leave it.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(file, error))) {
    return false;
  }
  return std::filesystem::remove(file, error);
}

bool ProgramFileGate::Run(const std::function<bool()>& write) {
  std::lock_guard lock(mutex_);
  return !closed_ && write();
}

bool ProgramFileGate::Write(const std::filesystem::path& file, std::string_view bytes) {
  return Run([&] { return WriteWholeFile(file, bytes); });
}

bool ProgramFileGate::Replace(const std::filesystem::path& file, std::string_view bytes) {
  return Run([&] { return ReplaceWholeFile(file, bytes); });
}

void ProgramFileGate::CloseAndRemove(const std::filesystem::path& previewFile,
                                     std::chrono::milliseconds wait) {
  // Closed before the wait: a write that has not begun yet never begins.
  closed_ = true;
  // A write still running after the wait is left to the program's end; the page goes all the same.
  std::unique_lock lock(mutex_, std::defer_lock);
  lock.try_lock_for(wait);
  DeleteFileQuietly(previewFile);
}

ProgramFileGate& ProcessFileGate() {
  static ProgramFileGate gate;
  return gate;
}

}  // namespace ld
