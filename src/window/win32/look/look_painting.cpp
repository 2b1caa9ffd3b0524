#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

#include "window/win32/look/look_gdi.h"
#include "window/win32/look/themed_look_parts.h"

namespace ld::look_parts {

RECT AlignedSpan(RECT row, const RECT& area, int width, UINT alignment) {
  if (alignment == DT_CENTER) {
    row.left = area.left + (Width(area) - width) / 2;
  } else if (alignment == DT_RIGHT) {
    row.left = area.right - width;
  }
  row.right = row.left + width;
  return row;
}

LRESULT UiState(HWND hwnd) {
  return SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0);
}

bool ShowsFocus(HWND hwnd) {
  return GetFocus() == hwnd && !(UiState(hwnd) & UISF_HIDEFOCUS);
}

HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT message) {
  HWND parent = GetParent(hwnd);
  if (!parent) {
    parent = hwnd;
  }
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  if (!brush) {
    brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent, message, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(hwnd)));
  }
  return brush;
}

void FillBackground(HWND hwnd, HDC dc, const RECT& rect, UINT message) {
  FillSolid(dc, rect, SystemRgb(COLOR_BTNFACE));
  if (HBRUSH brush = ParentBrush(hwnd, dc, message)) {
    FillRect(dc, &rect, brush);
  }
}

std::wstring TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) {
    return {};
  }
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(GetWindowTextW(hwnd, text.data(), length + 1), 0)));
  return text;
}

SelectedObject SelectControlFont(HWND hwnd, HDC dc) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return SelectedObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
}

UINT HorizontalAlignment(LONG style, UINT byDefault) {
  switch (style & BS_CENTER) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    case BS_CENTER:
      return DT_CENTER;
    default:
      return byDefault;
  }
}

RECT DrawButtonText(HWND hwnd, HDC dc, const RECT& area, UINT defaultAlignment, COLORREF colour) {
  const std::wstring text = TextOf(hwnd);
  if (text.empty() || Width(area) <= 0 || Height(area) <= 0) {
    return {};
  }
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const SelectedObject font = SelectControlFont(hwnd, dc);
  const UINT alignment = HorizontalAlignment(style, defaultAlignment);
  UINT flags = alignment | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
  if (UiState(hwnd) & UISF_HIDEACCEL) {
    flags |= DT_HIDEPREFIX;
  }
  RECT measured = area;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
  const int textWidth = std::min(Width(measured), Width(area));
  const int textHeight = std::min(Height(measured), Height(area));

  RECT place = area;
  switch (style & BS_VCENTER) {
    case BS_TOP:
      place.bottom = place.top + textHeight;
      break;
    case BS_BOTTOM:
      place.top = place.bottom - textHeight;
      break;
    default:
      place.top = area.top + (Height(area) - textHeight) / 2;
      place.bottom = place.top + textHeight;
      break;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, flags);

  return AlignedSpan(place, area, textWidth, alignment);
}

void PaintBuffered(HWND hwnd, HDC target, const std::function<void(HDC, const RECT&)>& draw) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (Width(client) <= 0 || Height(client) <= 0) {
    return;
  }
  const MemoryDc memory(target);
  const GdiObject<HBITMAP> bitmap(
      memory ? CreateCompatibleBitmap(target, Width(client), Height(client)) : nullptr);
  if (!bitmap) {
    draw(target, client);
    return;
  }
  // Deselected before the bitmap and the DC go.
  const SelectedObject selected(memory.Get(), bitmap.Get());
  draw(memory.Get(), client);
  BitBlt(target, 0, 0, Width(client), Height(client), memory.Get(), 0, 0, SRCCOPY);
}

void RedrawNow(HWND hwnd) {
  if (IsWindowVisible(hwnd)) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
  }
}

void TrackHover(HWND hwnd) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd;
  TrackMouseEvent(&track);
}

}  // namespace ld::look_parts
