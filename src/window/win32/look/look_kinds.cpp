#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "window/win32/look/themed_look_parts.h"

namespace ld::look_parts {
namespace {

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  const int length = hwnd ? GetClassNameW(hwnd, name, 64) : 0;
  return std::wstring(name, std::max(length, 0));
}

bool IsClass(const std::wstring& name, const wchar_t* wanted) {
  return lstrcmpiW(name.c_str(), wanted) == 0;
}

std::optional<Kind> ButtonKind(LONG style) {
  const UINT type = ButtonType(style);
  if (type == BS_GROUPBOX) {
    return Kind::kGroupBox;
  }
  // Buttons showing a picture keep the system's drawing of it.
  if (style & (BS_BITMAP | BS_ICON)) {
    return std::nullopt;
  }
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    return Kind::kPushButton;
  }
  if (IsCheckType(type) || IsRadioType(type)) {
    if (style & BS_PUSHLIKE) {
      return Kind::kPushButton;
    }
    return IsCheckType(type) ? Kind::kCheckBox : Kind::kRadioButton;
  }
  return std::nullopt;  // owner-drawn, user, split and command-link buttons
}

}  // namespace

bool IsClass(HWND hwnd, const wchar_t* wanted) {
  return IsClass(ClassOf(hwnd), wanted);
}

UINT ButtonType(LONG style) {
  return static_cast<UINT>(style) & BS_TYPEMASK;
}

bool IsCheckType(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}

bool IsRadioType(UINT type) {
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

std::optional<Kind> KindOf(HWND hwnd, LONG style, HWND parent) {
  const std::wstring name = ClassOf(hwnd);
  if (IsClass(name, WC_BUTTONW)) {
    return ButtonKind(style);
  }
  if (IsClass(name, WC_EDITW)) {
    if (IsClass(parent, WC_IPADDRESSW)) {
      return std::nullopt;
    }
    return Kind::kEdit;
  }
  if (IsClass(name, WC_COMBOBOXW)) {
    if ((style & 3) == CBS_SIMPLE) {
      return std::nullopt;
    }
    return Kind::kCombo;
  }
  if (IsClass(name, L"ComboLBox")) {
    // The always-open kind keeps its list inside itself. An opened list is made inside its combo
    // box too, and then hung on the desktop.
    if (IsClass(parent, WC_COMBOBOXW) && (GetWindowLongW(parent, GWL_STYLE) & 3) == CBS_SIMPLE) {
      return std::nullopt;
    }
    return Kind::kComboList;
  }
  if (IsClass(name, UPDOWN_CLASSW)) {
    return Kind::kSpin;
  }
  return std::nullopt;
}

bool UsesEdge(Kind kind) {
  return kind == Kind::kEdit || kind == Kind::kComboList;
}

}  // namespace ld::look_parts
