#include "window/win32/look/themed_look.h"

#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "window/look/look_scheme.h"
#include "window/win32/look/themed_look_parts.h"

namespace ld::look_parts {
namespace {

// Our subclass among any others the controls carry.
constexpr UINT_PTR kSubclassId = 0x4c44;

struct LookState {
  LookScheme scheme;
  HHOOK hook = nullptr;
  std::unordered_map<HWND, std::unique_ptr<Taken>> windows;
};

// A plain pointer with no destructor: windows that outlive the thread's own teardown may still be
// sent messages then, and find the state intact.
thread_local LookState* t_look = nullptr;

LRESULT CALLBACK LookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR refData);

void TakeOver(HWND hwnd, Kind kind, bool ownBorder, bool existing) {
  if (!t_look || t_look->windows.contains(hwnd)) {
    return;
  }
  auto taken = std::make_unique<Taken>();
  taken->kind = kind;
  taken->ownBorder = ownBorder;
  if (!SetWindowSubclass(hwnd, LookProc, kSubclassId, reinterpret_cast<DWORD_PTR>(taken.get()))) {
    return;  // it keeps its standard look
  }
  t_look->windows.emplace(hwnd, std::move(taken));
  if (!existing) {
    return;
  }
  if (UsesEdge(kind)) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TakeOverExisting(HWND hwnd) {
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
    return;
  }
  const std::optional<Kind> kind = KindOf(hwnd, GetWindowLongW(hwnd, GWL_STYLE), GetParent(hwnd));
  if (!kind) {
    return;
  }
  TakeOver(hwnd, *kind, *kind == Kind::kEdit && DrawsOwnBorder(hwnd), true);
  if (*kind == Kind::kCombo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hwnd, &info) && info.hwndList) {
      TakeOverExisting(info.hwndList);
    }
  }
}

void GiveBack(HWND hwnd, const Taken& taken) {
  RemoveWindowSubclass(hwnd, LookProc, kSubclassId);
  if (!IsWindow(hwnd)) {
    return;
  }
  if (UsesEdge(taken.kind)) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

LRESULT CALLBACK LookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR refData) {
  auto& taken = *reinterpret_cast<Taken*>(refData);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, LookProc, kSubclassId);
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (t_look) {
      t_look->windows.erase(hwnd);
    }
    return result;
  }
  if (!t_look) {
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  const LookScheme& scheme = t_look->scheme;
  switch (taken.kind) {
    case Kind::kPushButton:
    case Kind::kCheckBox:
    case Kind::kRadioButton:
    case Kind::kGroupBox:
      return ButtonProc(hwnd, message, wParam, lParam, taken, scheme);
    case Kind::kEdit:
    case Kind::kComboList:
      return EdgeProc(hwnd, message, wParam, lParam, taken, scheme);
    case Kind::kCombo:
      return ComboProc(hwnd, message, wParam, lParam, scheme);
    case Kind::kSpin:
      return SpinProc(hwnd, message, wParam, lParam, taken, scheme);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Takes over each window the thread creates, before its first message.
LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_look) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if (const std::optional<Kind> kind = KindOf(hwnd, create.style, create.hwndParent)) {
      const bool ownBorder = *kind == Kind::kEdit && (create.style & WS_BORDER) &&
                             !(create.dwExStyle & WS_EX_CLIENTEDGE);
      TakeOver(hwnd, *kind, ownBorder, false);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK VisitDescendant(HWND hwnd, LPARAM) {
  TakeOverExisting(hwnd);
  return TRUE;
}

BOOL CALLBACK VisitTopLevel(HWND hwnd, LPARAM) {
  TakeOverExisting(hwnd);
  EnumChildWindows(hwnd, VisitDescendant, 0);
  return TRUE;
}

void SwitchOff() {
  LookState* look = std::exchange(t_look, nullptr);
  if (!look) {
    return;
  }
  if (look->hook) {
    UnhookWindowsHookEx(look->hook);
  }
  for (const auto& [hwnd, taken] : look->windows) {
    GiveBack(hwnd, *taken);
  }
  delete look;
}

}  // namespace
}  // namespace ld::look_parts

namespace ld {

void ThemedLook(int scheme) {
  look_parts::SwitchOff();
  const std::optional<LookScheme> colours = LookSchemeColours(scheme);
  if (!colours) {
    return;
  }
  auto look = std::make_unique<look_parts::LookState>();
  look->scheme = *colours;
  look->hook = SetWindowsHookExW(WH_CBT, look_parts::WatchCreation, nullptr, GetCurrentThreadId());
  look_parts::t_look = look.release();
  EnumThreadWindows(GetCurrentThreadId(), look_parts::VisitTopLevel, 0);
}

}  // namespace ld
