#include "window/win32/win32_control_access.h"

#include <algorithm>
#include <string>

#include "common/win32/gbk_text.h"
#include "window/dpi_scaling.h"
#include "window/win32/view_host.h"

namespace ld {
namespace {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

}  // namespace

Win32ControlAccess::Win32ControlAccess(std::array<HWND, kControlIdCount> handles,
                                       Win32ViewHost* view, HeldControlState& held, const int& dpi)
    : handles_(handles), view_(view), held_(held), dpi_(dpi) {}

HWND Win32ControlAccess::At(ControlId control) const {
  return handles_[static_cast<std::size_t>(control)];
}

RECT Win32ControlAccess::Place(ControlId control) const {
  HWND window = At(control);
  RECT rect{};
  GetWindowRect(window, &rect);
  if (control != ControlId::Window) {
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  }
  return rect;
}

void Win32ControlAccess::Move(ControlId control, const RECT& place) {
  SetWindowPos(At(control), nullptr, place.left, place.top,
               std::max<LONG>(place.right - place.left, 0),
               std::max<LONG>(place.bottom - place.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::int32_t Win32ControlAccess::Left(ControlId c) {
  return ToDefinitionPixels(Place(c).left, dpi_);
}
std::int32_t Win32ControlAccess::Top(ControlId c) {
  return ToDefinitionPixels(Place(c).top, dpi_);
}
std::int32_t Win32ControlAccess::Width(ControlId c) {
  const RECT r = Place(c);
  return ToDefinitionPixels(r.right - r.left, dpi_);
}
std::int32_t Win32ControlAccess::Height(ControlId c) {
  const RECT r = Place(c);
  return ToDefinitionPixels(r.bottom - r.top, dpi_);
}

void Win32ControlAccess::SetLeft(ControlId c, std::int32_t v) {
  RECT r = Place(c);
  OffsetRect(&r, ToDevicePixels(v, dpi_) - r.left, 0);
  Move(c, r);
}
void Win32ControlAccess::SetTop(ControlId c, std::int32_t v) {
  RECT r = Place(c);
  OffsetRect(&r, 0, ToDevicePixels(v, dpi_) - r.top);
  Move(c, r);
}
void Win32ControlAccess::SetWidth(ControlId c, std::int32_t v) {
  RECT r = Place(c);
  r.right = r.left + ToDevicePixels(std::max(v, 0), dpi_);
  Move(c, r);
}
void Win32ControlAccess::SetHeight(ControlId c, std::int32_t v) {
  RECT r = Place(c);
  r.bottom = r.top + ToDevicePixels(std::max(v, 0), dpi_);
  Move(c, r);
}

bool Win32ControlAccess::Visible(ControlId c) {
  return (GetWindowLongPtrW(At(c), GWL_STYLE) & WS_VISIBLE) != 0;
}
void Win32ControlAccess::SetVisible(ControlId c, bool v) {
  ShowWindow(At(c), v ? SW_SHOWNA : SW_HIDE);
}

bool Win32ControlAccess::Enabled(ControlId c) {
  return IsWindowEnabled(At(c)) != FALSE;
}
void Win32ControlAccess::SetEnabled(ControlId c, bool v) {
  EnableWindow(At(c), v ? TRUE : FALSE);
}

Text Win32ControlAccess::GetText(ControlId c) {
  if (HeldControlState::HoldsText(c)) {
    return held_.GetText(c);
  }
  return GbkFromWide(WindowText(At(c)));
}

void Win32ControlAccess::SetText(ControlId c, Text text) {
  if (HeldControlState::HoldsText(c)) {
    held_.SetText(c, std::move(text));
    return;
  }
  SetWindowTextW(At(c), WideFromGbk(text).c_str());
}

std::size_t Win32ControlAccess::TextLength(ControlId c) {
  if (HeldControlState::HoldsText(c)) {
    return held_.TextLength(c);
  }
  return GetText(c).size();
}

bool Win32ControlAccess::Ticked(ControlId c) {
  return SendMessageW(At(c), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::int32_t Win32ControlAccess::Selection(ControlId c) {
  const LRESULT selection = SendMessageW(At(c), CB_GETCURSEL, 0, 0);
  return selection == CB_ERR ? -1 : static_cast<std::int32_t>(selection);
}

Text Win32ControlAccess::Address(ControlId) {
  return view_ != nullptr ? view_->ViewAddress() : Text();
}

void Win32ControlAccess::SetAddress(ControlId, Text address) {
  if (view_ != nullptr) {
    view_->SetViewAddress(address);
  }
}

}  // namespace ld
