// Platform adapter: whole-file writes on Linux.
#include "common/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ld {

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Not O_TRUNC: ext4 forces the data of a file emptied and rewritten out to the disk when it is
  // closed, a stall of milliseconds; overwritten in place and cut to its new length, it does not.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    return false;
  }
  bool written = true;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t count = write(fd, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      written = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(count));
  }
  // Cut even after a failed write, so that no bytes of the older, longer content stay behind.
  const bool cut = ftruncate(fd, static_cast<off_t>(bytes.size() - rest.size())) == 0;
  const bool closed = close(fd) == 0;
  return written && cut && closed;
}

}  // namespace ld
