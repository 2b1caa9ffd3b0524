#include "output/display.h"

#include "common/file_io.h"

namespace ld {

void DisplayTask(ControlAccess& controls, const ProgramFiles& files) {
  controls.SetAddress(ControlId::BrowserView, PathText(files.previewFile));
}

bool MayHandToShell(const Text& address, const std::filesystem::path& previewFile) {
  return address.empty() || StartsWithAsciiNoCase(address, "http://") ||
         StartsWithAsciiNoCase(address, "https://") || AddressNamesFile(address, previewFile);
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
