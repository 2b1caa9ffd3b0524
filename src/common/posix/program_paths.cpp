// Platform adapter: the running program's own path and the texts of paths on Linux.
#include <filesystem>
#include <system_error>

#include "common/program_files.h"

namespace ld {

std::filesystem::path RunningProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

Text PathText(const std::filesystem::path& file) {
  return file.native();
}

Text PageAddressOfFile(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string& bytes = file.native();
  Text address;
  address.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool keep = byte > 0x20 && byte < 0x7f && byte != '%' && byte != '#' && byte != '?' &&
                      byte != '"' && byte != '\'' && byte != '<' && byte != '>' && byte != '`';
    if (keep) {
      address += c;
    } else {
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 0x0f];
    }
  }
  return address;
}

}  // namespace ld
