#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "window/dpi_scaling.h"
#include "window/look/look_scheme.h"
#include "window/win32/look/look_gdi.h"
#include "window/win32/look/themed_look_parts.h"
#include "window/win32/look/window_dpi.h"

namespace ld::look_parts {
namespace {

// The sizes below are the window definition's pixels, scaled by the DPI of the window drawn.
// Side of a check box's or radio button's indicator at 96 dots per inch, as on XP.
constexpr int kIndicatorSide = 13;
// Room between the indicator and the text.
constexpr int kIndicatorGap = 4;
// Where a group box's caption starts, from its left edge.
constexpr int kGroupCaptionIndent = 8;
// The face of a push button leaves this much room around its text and focus rectangle.
constexpr int kPushTextInset = 4;
constexpr int kPushFocusInset = 3;

void DrawPushButton(HWND hwnd, HDC dc, const RECT& client, const Taken& taken,
                    const LookScheme& scheme) {
  FillBackground(hwnd, dc, client, WM_CTLCOLORBTN);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const auto state = static_cast<UINT>(SendMessageW(hwnd, BM_GETSTATE, 0, 0));
  const bool pushLike = IsCheckType(ButtonType(style)) || IsRadioType(ButtonType(style));
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool pressed =
      (state & BST_PUSHED) || (pushLike && (state & (BST_CHECKED | BST_INDETERMINATE)));
  const int dpi = DpiOfWindow(hwnd);
  DrawPushFace(dc, client, scheme, {enabled, pressed, taken.hot}, dpi);

  RECT area = Deflated(client, ToDevicePixels(kPushTextInset, dpi));
  if (pressed) {
    OffsetRect(&area, ToDevicePixels(1, dpi), ToDevicePixels(1, dpi));
  }
  DrawButtonText(hwnd, dc, area, DT_CENTER, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (ShowsFocus(hwnd)) {
    const RECT focus = Deflated(client, ToDevicePixels(kPushFocusInset, dpi));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &focus);
  }
}

void DrawIndicatorButton(HWND hwnd, HDC dc, const RECT& client, const Taken& taken,
                         const LookScheme& scheme) {
  FillBackground(hwnd, dc, client, WM_CTLCOLORSTATIC);
  const COLORREF parentText = GetTextColor(dc);  // what the parent's colour handler chose
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const auto state = static_cast<UINT>(SendMessageW(hwnd, BM_GETSTATE, 0, 0));
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;

  const int dpi = DpiOfWindow(hwnd);
  const int side = ToDevicePixels(kIndicatorSide, dpi);
  const int gap = ToDevicePixels(kIndicatorGap, dpi);
  const bool onRight = (style & BS_RIGHTBUTTON) != 0;
  RECT box{};
  box.left = onRight ? client.right - side : client.left;
  switch (style & BS_VCENTER) {
    case BS_TOP:
      box.top = client.top;
      break;
    case BS_BOTTOM:
      box.top = client.bottom - side;
      break;
    default:
      box.top = client.top + (Height(client) - side) / 2;
      break;
  }
  box.right = box.left + side;
  box.bottom = box.top + side;

  const PartState part{enabled, (state & BST_PUSHED) != 0, taken.hot};
  if (taken.kind == Kind::kCheckBox) {
    DrawCheckIndicator(dc, box, scheme, part, state & (BST_CHECKED | BST_INDETERMINATE), dpi);
  } else {
    DrawRadioIndicator(dc, box, scheme, part, (state & BST_CHECKED) != 0, dpi);
  }

  RECT area = client;
  if (onRight) {
    area.right = box.left - gap;
  } else {
    area.left = box.right + gap;
  }
  RECT text =
      DrawButtonText(hwnd, dc, area, DT_LEFT, enabled ? parentText : GetSysColor(COLOR_GRAYTEXT));
  if (ShowsFocus(hwnd) && !IsRectEmpty(&text)) {
    InflateRect(&text, 1, 1);
    IntersectRect(&text, &text, &client);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &text);
  }
}

// A group box leaves its inside alone, as the standard one does: the controls it groups and the
// parent's background show through.
void DrawGroupBox(HWND hwnd, HDC dc, const LookScheme& scheme) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const SavedDcState saved(dc);
  const HBRUSH back = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);

  const SelectedObject font = SelectControlFont(hwnd, dc);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  const Rgb frameColour =
      enabled ? scheme.frame : Darken(SystemRgb(COLOR_BTNFACE), kDisabledRimShade);
  const int dpi = DpiOfWindow(hwnd);
  const int line = ToDevicePixels(1, dpi);
  FillSolid(dc, {frame.left, frame.top, frame.right, frame.top + line}, frameColour);
  FillSolid(dc, {frame.left, frame.bottom - line, frame.right, frame.bottom}, frameColour);
  FillSolid(dc, {frame.left, frame.top, frame.left + line, frame.bottom}, frameColour);
  FillSolid(dc, {frame.right - line, frame.top, frame.right, frame.bottom}, frameColour);

  const std::wstring text = TextOf(hwnd);
  if (!text.empty()) {
    const int indent = ToDevicePixels(kGroupCaptionIndent, dpi);
    RECT area{client.left + indent, client.top, client.right - indent,
              client.top + metrics.tmHeight};
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const UINT alignment = HorizontalAlignment(style, DT_LEFT);
    RECT measured = area;
    const UINT flags =
        alignment | DT_SINGLELINE | ((UiState(hwnd) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
    const int width = std::min(Width(measured), Width(area));
    RECT caption = AlignedSpan(area, area, width, alignment);
    // The frame's top line stops short of the caption on either side.
    const int room = ToDevicePixels(2, dpi);
    RECT clearing{caption.left - room, frame.top, caption.right + room, frame.top + line};
    FillSolid(dc, clearing, SystemRgb(COLOR_BTNFACE));
    if (back) {
      FillRect(dc, &clearing, back);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, flags);
  }
}

void PaintButton(HWND hwnd, HDC target, const Taken& taken, const LookScheme& scheme) {
  if (taken.kind == Kind::kGroupBox) {
    DrawGroupBox(hwnd, target, scheme);
    return;
  }
  PaintBuffered(hwnd, target, [&](HDC dc, const RECT& client) {
    if (taken.kind == Kind::kPushButton) {
      DrawPushButton(hwnd, dc, client, taken, scheme);
    } else {
      DrawIndicatorButton(hwnd, dc, client, taken, scheme);
    }
  });
}

// Messages after which the standard button may have drawn itself, outside any WM_PAINT.
bool ButtonMayHaveDrawn(UINT message) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_STYLECHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case BM_CLICK:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                   const LookScheme& scheme) {
  switch (message) {
    case WM_ERASEBKGND:
      if (taken.kind != Kind::kGroupBox) {
        return 1;  // the paint covers the whole control
      }
      break;
    case WM_PAINT:
      if (wParam) {
        PaintButton(hwnd, reinterpret_cast<HDC>(wParam), taken, scheme);
      } else {
        const PaintDc paint(hwnd);
        PaintButton(hwnd, paint.Get(), taken, scheme);
      }
      return 0;
    case WM_PRINTCLIENT:
      PaintButton(hwnd, reinterpret_cast<HDC>(wParam), taken, scheme);
      return 0;
    case WM_MOUSEMOVE:
      if (!taken.hot && taken.kind != Kind::kGroupBox) {
        taken.hot = true;
        TrackHover(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      if (taken.hot) {
        taken.hot = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    default:
      break;
  }
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  if (ButtonMayHaveDrawn(message)) {
    RedrawNow(hwnd);
  }
  return result;
}

}  // namespace ld::look_parts
