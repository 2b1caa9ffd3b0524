#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "window/look/look_scheme.h"

namespace ld {

void PrintTo(const Rgb& colour, std::ostream* out);

namespace testing {

Rgb ToRgb(COLORREF colour);
Rgb SystemColour(int index);

// Delivers every message waiting for the calling thread.
void PumpMessages();

// Paints `window` and everything in it anew, now.
void Repaint(HWND window);

// Which implementation of the standard controls new windows get: the system's first one, or
// version 6 of the common controls, which the program's manifest asks for.
enum class ControlLibrary { kClassic, kVersion6 };
void PrintTo(ControlLibrary library, std::ostream* out);

// Makes version 6 of the common controls the one new windows get, for its lifetime.
class ControlLibraryScope {
 public:
  explicit ControlLibraryScope(ControlLibrary library);
  ~ControlLibraryScope();
  ControlLibraryScope(const ControlLibraryScope&) = delete;
  ControlLibraryScope& operator=(const ControlLibraryScope&) = delete;

  // Whether the library asked for is the one new windows get.
  bool ready() const { return ready_; }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
  bool ready_ = false;
};

// A top-level window of the test's own, shown at a fixed place away from the mouse pointer, for
// controls to sit in. It answers WM_CTLCOLORSTATIC with button face and the label colour.
class TestWindow {
 public:
  TestWindow(int width, int height);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // A visible child control in the test font; `place` is left, top, width, height.
  HWND Add(const wchar_t* className, DWORD style, DWORD exStyle, RECT place,
           const wchar_t* text = L"");
  // Gives `control` a font of its own, `pixelHeight` tall, kept until the window goes.
  void SetFont(HWND control, int pixelHeight);
  void SetLabelColour(COLORREF colour) { labelColour_ = colour; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  COLORREF labelColour_;
  std::vector<HFONT> fonts_;
};

// How a snapshot treats what has not been painted yet.
enum class Refresh {
  kRepaintAll,   // the window and its children paint themselves anew first
  kPendingOnly,  // only what is waiting to be painted is painted; the rest shows as it is
};

// The pixels of a window as it shows on the screen, read back from its DC.
class Snapshot {
 public:
  // The client area of `window`.
  static Snapshot Client(HWND window, Refresh refresh);
  // The whole of `window`, its edge included.
  static Snapshot Whole(HWND window, Refresh refresh);

  // A pixel of `control`, counted from the top left corner of its window rectangle, which lies
  // inside the snapshot's window.
  Rgb At(HWND control, int x, int y) const;
  // The pixels under `control`'s window rectangle, row by row.
  std::vector<Rgb> Region(HWND control) const;

 private:
  Snapshot(HWND window, bool whole, Refresh refresh);
  POINT Origin(HWND control) const;

  HWND window_;
  bool whole_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// A control's window rectangle, sized but placed at 0, 0.
RECT SizeOf(HWND control);

}  // namespace testing
}  // namespace ld
