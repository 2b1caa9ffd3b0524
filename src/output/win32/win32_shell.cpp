#include "output/win32/win32_shell.h"

#include <windows.h>
// windows.h first: shellapi.h builds on its types.
#include <shellapi.h>

#include "common/win32/gbk_text.h"

namespace ld {

void Win32Shell::Open(const Text& address) {
  const std::wstring file = WideFromGbk(address);
  const HWND owner = FindWindowExW(nullptr, nullptr, nullptr, L"Microsoft Internet Explorer");
  ShellExecuteW(owner, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ld
