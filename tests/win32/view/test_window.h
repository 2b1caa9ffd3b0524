#pragma once

#include <windows.h>

#include <functional>

namespace ld::testing {

// A plain top-level window of the test's own on the calling thread, destroyed with the object
// unless the test destroyed it first. Hidden until a test shows it: without a window manager Wine
// takes about two seconds to destroy a shown one.
class TestWindow {
 public:
  TestWindow(int width, int height);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return handle_; }

 private:
  HWND handle_;
};

// OLE on the calling thread for as long as the object lives.
class OleThread {
 public:
  OleThread();
  ~OleThread();
  OleThread(const OleThread&) = delete;
  OleThread& operator=(const OleThread&) = delete;

  bool initialized() const { return initialized_; }

 private:
  bool initialized_;
};

// Processes the calling thread's messages until the condition holds or the time is up; says
// whether it held.
bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// Processes the calling thread's messages for a while.
void PumpMessagesFor(DWORD ms);

}  // namespace ld::testing
