#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/control_access.h"
#include "window/held_control_state.h"
#include "window/win32/view_host.h"
#include "window/win32/window_fonts.h"
#include "window/window_hooks.h"

namespace ld {

class Win32Bridge;
class Win32ChoiceButton;
class Win32CodeBox;
class Win32ControlAccess;
class Win32EditionList;
class Win32OptionsPanel;
struct ControlDefinition;

// The main window on Win32, built from the window definition: a top-level window with a fixed
// frame and its 22 child controls at the defined places. Use it on the thread that created it;
// other threads reach its controls through Access().
class Win32MainWindow {
 public:
  // Creates the window, still hidden, with its controls; null when it cannot be created.
  static std::unique_ptr<Win32MainWindow> Create(const Win32ViewFactory& makeView);
  ~Win32MainWindow();
  Win32MainWindow(const Win32MainWindow&) = delete;
  Win32MainWindow& operator=(const Win32MainWindow&) = delete;

  void SetHooks(WindowHooks hooks);
  // The access tasks and handlers use, from any thread; after the window is gone every access
  // throws WindowGone.
  std::shared_ptr<ControlAccess> Access() const { return access_; }

  // Creation complete, the first size change at the defined size, then the show: centred on the
  // whole primary screen, or inside its work area where the centred window would reach outside it
  // (maximised where it does not fit).
  void Start();

  // Processes the thread's messages until the window has been destroyed; returns the exit code.
  int RunMessageLoop();
  // The window's own key handling before a message is dispatched (Tab among the Tab stops, Esc
  // closing the window unless the view uses it); true when the message was taken.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  HWND Control(ControlId control) const;
  // Whether the window still exists.
  bool Alive() const { return window_ != nullptr; }

 private:
  Win32MainWindow();
  bool Build(const Win32ViewFactory& makeView);
  void BuildControl(const ControlDefinition& d);
  void Announce(const std::function<void()>& hook);
  bool FocusWithin(HWND ancestor) const;
  void MoveTabFocus(bool backwards);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT Colour(UINT message, HDC dc, HWND control);
  // A length of the definition at the window's DPI.
  int Scaled(int pixels) const;
  // Rescales every control and font for the new DPI and takes the suggested place.
  void FollowDpi(int dpi, const RECT& suggested);

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::array<HWND, kControlIdCount> handles_{};
  std::unique_ptr<Win32OptionsPanel> panel_;
  std::unique_ptr<Win32EditionList> editionList_;
  std::unique_ptr<Win32CodeBox> codeBox_;
  std::vector<std::unique_ptr<Win32ChoiceButton>> choices_;
  std::unique_ptr<Win32ViewHost> view_;
  WindowHooks hooks_;
  std::shared_ptr<HeldControlState> held_ = std::make_shared<HeldControlState>();
  std::unique_ptr<Win32ControlAccess> direct_;
  std::shared_ptr<Win32Bridge> bridge_;
  std::shared_ptr<ControlAccess> access_;
  // The DPI the window is drawn at; control access reads it.
  int dpi_ = 96;
  Win32WindowFonts fonts_{96};
  bool started_ = false;
};

}  // namespace ld
