#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include "window/dpi_scaling.h"
#include "window/win32/look/look_gdi.h"
#include "window/win32/look/themed_look_parts.h"
#include "window/win32/look/window_dpi.h"

namespace ld::look_parts {
namespace {

void DrawComboParts(HWND hwnd, HDC dc, const LookScheme& scheme) {
  const int dpi = DpiOfWindow(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  if (GetComboBoxInfo(hwnd, &info)) {
    RECT button{};
    const RECT inside = Deflated(client, ToDevicePixels(kEdgeWidth, dpi));
    if (IntersectRect(&button, &info.rcButton, &inside)) {
      const bool pressed = (info.stateButton & STATE_SYSTEM_PRESSED) != 0;
      DrawArrowButton(dc, button, scheme, {enabled, pressed, false}, ArrowDirection::kDown, dpi);
    }
  }
  DrawRings(dc, client, RingsOf(hwnd, scheme, false), dpi);
}

}  // namespace

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const LookScheme& scheme) {
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (const WindowDc dc = WindowDc::ClientUnlessGiven(hwnd, reinterpret_cast<HDC>(wParam))) {
        DrawComboParts(hwnd, dc.Get(), scheme);
      }
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      return result;
    }
    default:
      return DefSubclassProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace ld::look_parts
