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

}  // namespace ld
