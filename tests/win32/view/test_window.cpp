#include "test_window.h"

#include <ole2.h>

namespace ld::testing {

namespace {

constexpr wchar_t kClass[] = L"LdViewTestWindow";

void RegisterTestClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

TestWindow::TestWindow(int width, int height) {
  RegisterTestClass();
  handle_ = CreateWindowExW(0, kClass, L"view test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TestWindow::~TestWindow() {
  if (IsWindow(handle_)) {
    DestroyWindow(handle_);
  }
}

OleThread::OleThread() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}

OleThread::~OleThread() {
  if (initialized_) {
    OleUninitialize();
  }
}

bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) {
      return true;
    }
    if (GetTickCount() - start >= timeoutMs) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void PumpMessagesFor(DWORD ms) {
  PumpMessagesUntil([] { return false; }, ms);
}

}  // namespace ld::testing
