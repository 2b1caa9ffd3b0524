#pragma once

#include <windows.h>

#include <chrono>
#include <thread>

#include "window/win32/view_host.h"

namespace ld::testing {

// A plain child window in place of the browser view: it takes no key and shows no page. A Tab
// stop, as the view is, where the test asks for one.
class PlainStandInView : public Win32ViewHost {
 public:
  PlainStandInView(HWND parent, int left, int top, int width, int height, bool tabStop = false)
      : handle_(CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | (tabStop ? WS_TABSTOP | SS_NOTIFY : 0), left,
            top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  HWND Handle() const override { return handle_; }
  bool TranslateKey(MSG&) override { return false; }
  bool PageCancelsEscape(MSG&) override { return false; }
  void SetViewAddress(const Text&) override {}
  Text ViewAddress() override { return {}; }

 private:
  HWND handle_;
};

// Runs the thread's messages for the given time.
inline void Pump(std::chrono::milliseconds period = std::chrono::milliseconds(50)) {
  const auto end = std::chrono::steady_clock::now() + period;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace ld::testing
