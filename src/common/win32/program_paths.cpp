// Platform adapter: the running program's own path and the texts of paths on Windows. Paths stay
// wide down to the file calls; a path becomes a Text in GBK (code page 936) whatever the system's
// own code page.
#include <windows.h>
// windows.h first: shlwapi.h builds on its types.
#include <shlwapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/foreign_characters.h"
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
  const Text path = PathText(file);
  Text address;
  address.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    // The engine reads the page by 936: a character it cannot spell goes as a reference, which
    // the attribute's value decodes.
    if (const std::optional<char32_t> foreign = ForeignCharacterAt(path, i)) {
      address += CharacterReference(*foreign);
      i += kForeignCharacterSize;
      continue;
    }
    // '#' and '%' would start a fragment or an escape of the address; '&' a reference.
    const char c = path[i++];
    address += c == '#'   ? Text("%23")
               : c == '%' ? Text("%25")
               : c == '&' ? Text("&amp;")
                          : Text(1, c);
  }
  return address;
}

namespace {

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

// The path a file URL names, by the shell's own reading of file URLs; empty when it names none.
std::wstring PathOfFileUrl(const std::wstring& url) {
  std::wstring path(url.size() + MAX_PATH, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (FAILED(PathCreateFromUrlW(url.c_str(), path.data(), &length, 0))) {
    return {};
  }
  path.resize(length);
  return path;
}

// The full form of a path by its letters alone ("." and ".." resolved, '/' as '\'): the
// function reads no disk, share or device.
std::wstring FullPathLetters(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return {};
  }
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    return {};
  }
  full.resize(length);
  return full;
}

bool SamePathLetters(const std::wstring& path, const std::filesystem::path& file) {
  const std::wstring a = FullPathLetters(path);
  const std::wstring b = FullPathLetters(file.native());
  return !a.empty() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool AddressNamesFile(const Text& address, const std::filesystem::path& file) {
  const std::wstring wide = WideFromGbk(address);
  if (!StartsWithNoCase(wide, L"file:")) {
    // A plain path, as a drive letter starts it: never a share, a device or a relative name.
    return wide.size() > 2 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/') &&
           SamePathLetters(wide, file);
  }
  // The engines report a local file as "file:///C:/dir/page.html", percent-encoded or not, and
  // as "file://C:\dir\page.html"; a fragment or a query may follow. A file URL with a host
  // ("file://server/share/...") names a share and is never the preview file. In the unencoded
  // form a '#' may belong to a folder's name: the address is read both cut there and whole.
  std::wstring cut = wide;
  if (const auto end = cut.find_first_of(L"?#"); end != std::wstring::npos) {
    cut.resize(end);
  }
  for (const std::wstring& url : {cut, wide}) {
    std::wstring path = PathOfFileUrl(url);
    if (path.empty()) {
      std::wstring_view rest = std::wstring_view(url).substr(5);
      while (!rest.empty() && (rest.front() == L'/' || rest.front() == L'\\')) {
        rest.remove_prefix(1);
      }
      path = rest;
    }
    if (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/') &&
        SamePathLetters(path, file)) {
      return true;
    }
  }
  return false;
}

}  // namespace ld
