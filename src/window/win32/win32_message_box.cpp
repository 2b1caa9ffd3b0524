#include "window/win32/win32_message_box.h"

#include <windows.h>

#include "common/win32/gbk_text.h"

namespace ld {

void Win32MessageBox::ShowMessage(const Text& text, const Text& title) {
  const std::wstring wideText = WideFromGbk(text);
  const std::wstring wideTitle = WideFromGbk(title);
  MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace ld
