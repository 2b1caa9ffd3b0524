#include "output/display.h"

#include <string_view>

#include "common/file_io.h"

namespace ld {

void DisplayTask(ControlAccess& controls, const ProgramFiles& files) {
  controls.SetAddress(ControlId::BrowserView, PathText(files.previewFile));
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerPrefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MayHandToShell(const Text& address, const std::filesystem::path& previewFile) {
  return address.empty() || StartsWithNoCase(address, "http://") ||
         StartsWithNoCase(address, "https://") || AddressNamesFile(address, previewFile);
}

void OpenInSystemBrowser(ControlAccess& controls, ShellPort& shell, const ProgramFiles& files) {
  const Text address = controls.Address(ControlId::BrowserView);
  if (MayHandToShell(address, files.previewFile)) {
    shell.Open(address);
  }
}

void RemovePreviewFile(const ProgramFiles& files) {
  DeleteFileQuietly(files.previewFile);
}

}  // namespace ld
