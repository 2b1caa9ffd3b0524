// Platform adapter: whole-file writes on Linux.
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace ld {
namespace {

// Opens a regular file for writing, or creates one, without following a symbolic link and without
// waiting: a FIFO in the file's place would block a plain open until some reader came. Anything
// that is not a regular file is closed again at once. -1 when there is no regular file to write.
int OpenRegularFile(const std::filesystem::path& file, int extraFlags) {
  const int fd = open(file.c_str(),
                      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | extraFlags, 0666);
  if (fd < 0) {
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes, std::size_t& written) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t count = write(fd, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(count));
  }
  written = bytes.size() - rest.size();
  return rest.empty();
}

// A name beside the file that no other write uses, this process's or another one's.
std::filesystem::path SiblingName(const std::filesystem::path& file) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path sibling = file;
  sibling.replace_filename("." + file.filename().string() + "." + std::to_string(getpid()) + "-" +
                           std::to_string(serial++) + ".new");
  return sibling;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // Not O_TRUNC: ext4 forces the data of a file emptied and rewritten out to the disk when it is
  // closed, a stall of milliseconds; overwritten in place and cut to its new length, it does not.
  const int fd = OpenRegularFile(file, 0);
  if (fd < 0) {
    return false;
  }
  std::size_t count = 0;
  const bool written = WriteAll(fd, bytes, count);
  // Cut even after a failed write, so that no bytes of the older, longer content stay behind.
  const bool cut = ftruncate(fd, static_cast<off_t>(count)) == 0;
  const bool closed = close(fd) == 0;
  return written && cut && closed;
}

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  struct stat status {};
  if (lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return false;
  }
  const std::filesystem::path sibling = SiblingName(file);
  const int fd = OpenRegularFile(sibling, O_EXCL);
  if (fd < 0) {
    return false;
  }
  std::size_t count = 0;
  const bool written = WriteAll(fd, bytes, count) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(sibling.c_str(), file.c_str()) != 0) {
    unlink(sibling.c_str());
    return false;
  }
  // The rename itself reaches the disk with its directory.
  const int directory = open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return true;
}

}  // namespace ld
