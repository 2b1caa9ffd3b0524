#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "common/control_access.h"
#include "common/win32/scoped_handles.h"
#include "window/held_control_state.h"
#include "window/window_definition.h"

namespace ld {

// The window's controls that have behaviour of their own, each a small class that makes its
// control at its defined place and state, owns its subclass procedure and keeps its own copy in
// the held state next to every change. Places and sizes are the definition's pixels at `dpi`.

// Child control ids stay clear of IDOK and IDCANCEL.
int ChildId(ControlId control);
ControlId ControlOfChildId(int id);
COLORREF ColourRef(const Colour& colour);

// A control without behaviour of its own (a label, a push button, a hidden edit box) at its
// defined place, with its styles and font; null if it could not be made.
HWND CreatePlainControl(const ControlDefinition& d, HWND parent, int dpi, HFONT font);

// The panel of options: the button face with a dotted grey outline; the notifications and colour
// requests of its controls go to the window as if they were the window's own.
class Win32OptionsPanel {
 public:
  using Forward = std::function<LRESULT(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)>;
  // `dpi` is the window's current DPI, which the window keeps.
  static std::unique_ptr<Win32OptionsPanel> Create(const ControlDefinition& d, HWND window,
                                                   const int& dpi, Forward forward);
  ~Win32OptionsPanel();
  Win32OptionsPanel(const Win32OptionsPanel&) = delete;
  Win32OptionsPanel& operator=(const Win32OptionsPanel&) = delete;

  HWND Handle() const { return panel_; }

 private:
  Win32OptionsPanel(const int& dpi, Forward forward) : dpi_(dpi), forward_(std::move(forward)) {}
  void Paint();
  static LRESULT CALLBACK Procedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

  HWND panel_ = nullptr;
  const int& dpi_;
  Forward forward_;
};

// A radio button or check box. Every tick that changes passes its subclass procedure, which keeps
// the held copy; a radio button clears the others of its group by the same message.
class Win32ChoiceButton {
 public:
  static std::unique_ptr<Win32ChoiceButton> Create(const ControlDefinition& d, HWND parent, int dpi,
                                                   HFONT font, HeldControlState& held);
  ~Win32ChoiceButton();
  Win32ChoiceButton(const Win32ChoiceButton&) = delete;
  Win32ChoiceButton& operator=(const Win32ChoiceButton&) = delete;

  HWND Handle() const { return button_; }
  // Renews the held copy from the button.
  void KeepTick();

 private:
  Win32ChoiceButton(ControlId id, HeldControlState& held) : id_(id), held_(held) {}
  static LRESULT CALLBACK Procedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR self);

  HWND button_ = nullptr;
  ControlId id_;
  HeldControlState& held_;
};

// The edition list. An edition is chosen only in the opened list: the closed list ignores the
// wheel and the keys that would step its item, each of which would otherwise replace the working
// page. A choice is announced to the window by kChosenMessage once the list has closed.
class Win32EditionList {
 public:
  static constexpr UINT kChosenMessage = WM_APP + 1;
  // The list's window is its field and opened list together.
  static constexpr int kDroppedHeight = 160;

  static std::unique_ptr<Win32EditionList> Create(const ControlDefinition& d, HWND parent, int dpi,
                                                  HFONT font, HeldControlState& held, HWND window);
  ~Win32EditionList();
  Win32EditionList(const Win32EditionList&) = delete;
  Win32EditionList& operator=(const Win32EditionList&) = delete;

  HWND Handle() const { return list_; }
  bool IsOpen() const;
  // Renews the held copy from the list.
  void KeepSelection();
  // The list's notification (WM_COMMAND) as the window received it, from a list the user can use.
  void Notified(UINT code);
  // The rows of the opened list are one pixel taller than the font's normal row.
  void SetRowHeight(HFONT font, int dpi);

 private:
  Win32EditionList(ControlId id, HeldControlState& held, HWND window)
      : id_(id), held_(held), window_(window) {}
  static LRESULT CALLBACK Procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self);

  HWND list_ = nullptr;
  ControlId id_;
  HeldControlState& held_;
  HWND window_;
};

// The code box: black text on its own background; a double-click runs the handler first, then the
// box's own handling of it goes on.
class Win32CodeBox {
 public:
  static std::unique_ptr<Win32CodeBox> Create(const ControlDefinition& d, HWND parent, int dpi,
                                              HFONT font, std::function<void()> doubleClicked);
  ~Win32CodeBox();
  Win32CodeBox(const Win32CodeBox&) = delete;
  Win32CodeBox& operator=(const Win32CodeBox&) = delete;

  HWND Handle() const { return box_; }
  // The answer to the box's colour request.
  LRESULT Colour(HDC dc) const;

 private:
  Win32CodeBox(COLORREF background, std::function<void()> doubleClicked)
      : background_(background),
        brush_(CreateSolidBrush(background)),
        doubleClicked_(std::move(doubleClicked)) {}
  static LRESULT CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self);

  HWND box_ = nullptr;
  COLORREF background_;
  GdiObject<HBRUSH> brush_;
  std::function<void()> doubleClicked_;
};

}  // namespace ld
