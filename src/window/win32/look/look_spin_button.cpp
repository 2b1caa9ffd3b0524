#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include "window/dpi_scaling.h"
#include "window/win32/look/look_gdi.h"
#include "window/win32/look/themed_look_parts.h"
#include "window/win32/look/window_dpi.h"

namespace ld::look_parts {
namespace {

bool IsHorizontalSpin(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_STYLE) & UDS_HORZ) != 0;
}

int SpinHalfAt(HWND hwnd, LPARAM lParam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  if (IsHorizontalSpin(hwnd)) {
    return x < Width(client) / 2 ? 1 : 2;
  }
  return y < Height(client) / 2 ? 1 : 2;
}

// An aligned spin button that lies over its edit box's edge carries that edge on, so the two look
// like one control: the buddy's rings run along its top, bottom and outer side.
void DrawSpin(HWND hwnd, HDC dc, const RECT& client, const Taken& taken, const LookScheme& scheme) {
  const int dpi = DpiOfWindow(hwnd);
  FillSolid(dc, client, SystemRgb(COLOR_BTNFACE));
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  RECT buttons = client;
  auto buddy = reinterpret_cast<HWND>(SendMessageW(hwnd, UDM_GETBUDDY, 0, 0));
  if ((style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) && buddy && IsClass(buddy, WC_EDITW)) {
    RECT mine{};
    RECT theirs{};
    RECT overlap{};
    GetWindowRect(hwnd, &mine);
    GetWindowRect(buddy, &theirs);
    if (IntersectRect(&overlap, &mine, &theirs)) {
      const FrameRings rings = RingsOf(buddy, scheme, IsReadOnlyEdit(buddy));
      const bool left = (style & UDS_ALIGNLEFT) != 0;
      FillSolid(dc, client, rings.inner);
      const int edge = ToDevicePixels(kEdgeWidth, dpi);
      for (int i = 0; i < edge; ++i) {
        const Rgb colour = i < ToDevicePixels(1, dpi) ? rings.outer : rings.inner;
        const int top = client.top + i;
        const int bottom = client.bottom - 1 - i;
        const int side = left ? client.left + i : client.right - 1 - i;
        const int from = left ? side : client.left;
        const int to = left ? client.right : side + 1;
        FillSolid(dc, {from, top, to, top + 1}, colour);
        FillSolid(dc, {from, bottom, to, bottom + 1}, colour);
        FillSolid(dc, {side, top, side + 1, bottom + 1}, colour);
      }
      buttons.top += edge;
      buttons.bottom -= edge;
      if (left) {
        buttons.left += edge;
      } else {
        buttons.right -= edge;
      }
    }
  }
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool horizontal = (style & UDS_HORZ) != 0;
  RECT first = buttons;
  RECT second = buttons;
  if (horizontal) {
    first.right = second.left = buttons.left + Width(buttons) / 2;
  } else {
    first.bottom = second.top = buttons.top + Height(buttons) / 2;
  }
  DrawArrowButton(dc, first, scheme, {enabled, taken.spinPressed == 1, taken.spinHot == 1},
                  horizontal ? ArrowDirection::kLeft : ArrowDirection::kUp, dpi);
  DrawArrowButton(dc, second, scheme, {enabled, taken.spinPressed == 2, taken.spinHot == 2},
                  horizontal ? ArrowDirection::kRight : ArrowDirection::kDown, dpi);
}

}  // namespace

LRESULT SpinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                 const LookScheme& scheme) {
  const auto paint = [&](HDC target) {
    PaintBuffered(hwnd, target,
                  [&](HDC dc, const RECT& client) { DrawSpin(hwnd, dc, client, taken, scheme); });
  };
  bool redraw = false;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (wParam) {
        paint(reinterpret_cast<HDC>(wParam));
      } else {
        const PaintDc painting(hwnd);
        paint(painting.Get());
      }
      return 0;
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      taken.spinPressed = IsWindowEnabled(hwnd) ? SpinHalfAt(hwnd, lParam) : 0;
      redraw = true;
      break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      redraw = taken.spinPressed != 0;
      taken.spinPressed = 0;
      break;
    case WM_MOUSEMOVE: {
      const int half = SpinHalfAt(hwnd, lParam);
      if (half != taken.spinHot) {
        if (taken.spinHot == 0) {
          TrackHover(hwnd);
        }
        taken.spinHot = half;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    }
    case WM_MOUSELEAVE:
      taken.spinHot = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case UDM_SETBUDDY:
      redraw = true;
      break;
    default:
      break;
  }
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  if (redraw) {
    RedrawNow(hwnd);
  }
  return result;
}

}  // namespace ld::look_parts
