// Platform adapter: the running program's own path and the texts of paths on Linux.
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/program_files.h"

namespace ld {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace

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

bool AddressNamesFile(const Text& address, const std::filesystem::path& file) {
  std::string_view rest = address;
  std::string path;
  if (StartsWithAsciiNoCase(rest, "file://")) {
    rest.remove_prefix(7);
    if (StartsWithAsciiNoCase(rest, "localhost/")) {
      rest.remove_prefix(9);
    }
    // Anything but an empty host or this machine's name for itself is another machine.
    if (rest.empty() || rest.front() != '/') {
      return false;
    }
    path = PercentDecoded(rest.substr(0, rest.find_first_of("?#")));
  } else if (!rest.empty() && rest.front() == '/') {
    path = rest;
  } else {
    return false;
  }
  return std::filesystem::path(path).lexically_normal() == file.lexically_normal();
}

}  // namespace ld
