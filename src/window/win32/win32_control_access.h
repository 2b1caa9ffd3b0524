#pragma once

#include <windows.h>

#include <array>

#include "common/control_access.h"
#include "common/text.h"
#include "window/held_control_state.h"

namespace ld {

class Win32ViewHost;

// Control access on the window's own handles; only for the window's thread. The hidden edit boxes'
// texts live as bytes in the window's HeldControlState, so that any byte sequence comes back
// unchanged. Places and sizes are the window definition's pixels, whatever the window's DPI.
class Win32ControlAccess : public ControlAccess {
 public:
  // handles holds one window per ControlId, the main window at ControlId::Window; dpi is the
  // window's current DPI, which the window keeps.
  Win32ControlAccess(std::array<HWND, kControlIdCount> handles, Win32ViewHost* view,
                     HeldControlState& held, const int& dpi);

  std::int32_t Left(ControlId control) override;
  std::int32_t Top(ControlId control) override;
  std::int32_t Width(ControlId control) override;
  std::int32_t Height(ControlId control) override;
  void SetLeft(ControlId control, std::int32_t left) override;
  void SetTop(ControlId control, std::int32_t top) override;
  void SetWidth(ControlId control, std::int32_t width) override;
  void SetHeight(ControlId control, std::int32_t height) override;
  bool Visible(ControlId control) override;
  void SetVisible(ControlId control, bool visible) override;
  bool Enabled(ControlId control) override;
  void SetEnabled(ControlId control, bool enabled) override;
  Text GetText(ControlId control) override;
  void SetText(ControlId control, Text text) override;
  std::size_t TextLength(ControlId control) override;
  bool Ticked(ControlId control) override;
  std::int32_t Selection(ControlId control) override;
  Text Address(ControlId control) override;
  void SetAddress(ControlId control, Text address) override;

 private:
  HWND At(ControlId control) const;
  // The place relative to the parent's client area (the screen for the window), and the outer size.
  RECT Place(ControlId control) const;
  void Move(ControlId control, const RECT& place);

  std::array<HWND, kControlIdCount> handles_;
  Win32ViewHost* view_;
  HeldControlState& held_;
  const int& dpi_;
};

}  // namespace ld
