#include "window/win32/win32_bridge.h"

#include <exception>
#include <utility>

namespace ld {

Win32Bridge::Win32Bridge(HWND window, ControlAccess* direct, std::shared_ptr<HeldControlState> held)
    : window_(window),
      thread_(GetWindowThreadProcessId(window, nullptr)),
      direct_(direct),
      held_(std::move(held)) {}

UINT Win32Bridge::CallMessage() {
  static const UINT message = RegisterWindowMessageW(L"ld.control-access");
  return message;
}

LRESULT Win32Bridge::Serve(LPARAM call) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      return 0;
    }
  }
  (*reinterpret_cast<const std::function<void()>*>(call))();
  return 1;
}

void Win32Bridge::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  held_->Close();
}

void Win32Bridge::Run(const std::function<void(ControlAccess&)>& call) {
  HWND window = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      throw WindowGone();
    }
    window = window_;
  }
  if (GetCurrentThreadId() == thread_) {
    call(*direct_);
    return;
  }
  bool ran = false;
  std::exception_ptr failure;
  const std::function<void()> carried = [&] {
    try {
      call(*direct_);
    } catch (...) {
      failure = std::current_exception();
    }
    ran = true;
  };
  // A window that is gone, or goes while the call waits, answers nothing and runs nothing.
  SendMessageW(window, CallMessage(), 0, reinterpret_cast<LPARAM>(&carried));
  if (!ran) {
    throw WindowGone();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace ld
