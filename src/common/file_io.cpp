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

bool PreviewFileGate::Write(const std::filesystem::path& file, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  return !closed_ && WriteWholeFile(file, bytes);
}

void PreviewFileGate::CloseAndRemove(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  closed_ = true;
  DeleteFileQuietly(file);
}

PreviewFileGate& ProcessPreviewFileGate() {
  static PreviewFileGate gate;
  return gate;
}

}  // namespace ld
