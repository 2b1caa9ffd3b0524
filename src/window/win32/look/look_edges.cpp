#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include <algorithm>

#include "window/dpi_scaling.h"
#include "window/look/look_scheme.h"
#include "window/win32/look/look_gdi.h"
#include "window/win32/look/themed_look_parts.h"
#include "window/win32/look/window_dpi.h"

namespace ld::look_parts {
namespace {

enum class EdgeMode { kNone, kNonClient, kClient };

bool HasNonClientEdge(LONG style, LONG exStyle) {
  return (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

// A caption or a dialog frame is no edge of an edit box; such a window keeps its frame.
bool HasFrameOfItsOwn(LONG style, LONG exStyle) {
  return (style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
}

EdgeMode EdgeOf(HWND hwnd, const Taken& taken) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (HasFrameOfItsOwn(style, exStyle)) {
    return EdgeMode::kNone;
  }
  if (HasNonClientEdge(style, exStyle)) {
    return EdgeMode::kNonClient;
  }
  return taken.ownBorder ? EdgeMode::kClient : EdgeMode::kNone;
}

}  // namespace

bool DrawsOwnBorder(HWND edit) {
  const LONG style = GetWindowLongW(edit, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(edit, GWL_EXSTYLE);
  if (HasNonClientEdge(style, exStyle) || HasFrameOfItsOwn(style, exStyle)) {
    return false;
  }
  RECT format{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
  return format.left - static_cast<LONG>(LOWORD(margins)) == kEdgeWidth;
}

FrameRings RingsOf(HWND hwnd, const LookScheme& scheme, bool readOnly) {
  return ControlFrameRings(scheme, SystemRgb(COLOR_WINDOW), SystemRgb(COLOR_BTNFACE),
                           IsWindowEnabled(hwnd) != FALSE, readOnly);
}

bool IsReadOnlyEdit(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0;
}

namespace {

// The window's edge becomes exactly kEdgeWidth wide at its DPI, whatever the standard one is;
// scroll bars keep their room.
LRESULT CalcEdge(HWND hwnd, WPARAM wParam, LPARAM lParam, Taken& taken) {
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                      : reinterpret_cast<RECT*>(lParam);
  const RECT outer = *rect;
  const LRESULT result = DefSubclassProc(hwnd, WM_NCCALCSIZE, wParam, lParam);
  const int edge = rect->top - outer.top;  // the top edge never holds a scroll bar
  taken.edgeGrowth = edge > 0 ? ToDevicePixels(kEdgeWidth, DpiOfWindow(hwnd)) - edge : 0;
  if (taken.edgeGrowth != 0) {
    const int d = taken.edgeGrowth;
    rect->left += d;
    rect->top += d;
    rect->right = std::max(rect->left, rect->right - d);
    rect->bottom = std::max(rect->top, rect->bottom - d);
  }
  return result;
}

// Draws the rings over the edge into a DC whose origin is the window's top left corner.
void DrawEdgeRings(HWND hwnd, HDC dc, FrameRings rings) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  OffsetRect(&window, -window.left, -window.top);
  DrawRings(dc, window, rings, DpiOfWindow(hwnd));
}

void PaintEdgeRings(HWND hwnd, FrameRings rings) {
  if (const WindowDc dc = WindowDc::Whole(hwnd)) {
    DrawEdgeRings(hwnd, dc.Get(), rings);
  }
}

void DrawClientRings(HWND hwnd, HDC dc, FrameRings rings) {
  RECT client{};
  GetClientRect(hwnd, &client);
  DrawRings(dc, client, rings, DpiOfWindow(hwnd));
}

}  // namespace

LRESULT EdgeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                 const LookScheme& scheme) {
  const bool readOnly = taken.kind == Kind::kEdit && IsReadOnlyEdit(hwnd);
  switch (message) {
    case WM_NCCALCSIZE:
      if (EdgeOf(hwnd, taken) == EdgeMode::kNonClient) {
        return CalcEdge(hwnd, wParam, lParam, taken);
      }
      taken.edgeGrowth = 0;
      break;
    case WM_NCPAINT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (EdgeOf(hwnd, taken) == EdgeMode::kNonClient) {
        PaintEdgeRings(hwnd, RingsOf(hwnd, scheme, readOnly));
      }
      return result;
    }
    case WM_PRINT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if ((lParam & PRF_NONCLIENT) && EdgeOf(hwnd, taken) == EdgeMode::kNonClient) {
        DrawEdgeRings(hwnd, reinterpret_cast<HDC>(wParam), RingsOf(hwnd, scheme, readOnly));
      }
      return result;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (EdgeOf(hwnd, taken) == EdgeMode::kClient) {
        if (const WindowDc dc = WindowDc::ClientUnlessGiven(hwnd, reinterpret_cast<HDC>(wParam))) {
          DrawClientRings(hwnd, dc.Get(), RingsOf(hwnd, scheme, readOnly));
        }
      }
      return result;
    }
    case WM_WINDOWPOSCHANGING: {
      // The combo box sizes its list for the standard edge as it opens it; the wider edge must not
      // take that room from the items.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      if (taken.kind == Kind::kComboList && (position->flags & SWP_SHOWWINDOW) &&
          !(position->flags & SWP_NOSIZE)) {
        position->cy += 2 * taken.edgeGrowth;
      }
      break;
    }
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case EM_SETREADONLY: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace ld::look_parts
