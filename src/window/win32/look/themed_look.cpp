#include "window/win32/look/themed_look.h"

#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "window/dpi_scaling.h"
#include "window/look/look_scheme.h"
#include "window/win32/look/look_gdi.h"
#include "window/win32/look/window_dpi.h"

namespace ld {
namespace {

// Our subclass among any others the controls carry.
constexpr UINT_PTR kSubclassId = 0x4c44;
// The sizes below are the window definition's pixels, scaled by the DPI of the window drawn.
// The edge the look draws around edit boxes, combo boxes and opened lists: two one-pixel rings.
constexpr int kEdgeWidth = 2;
// Side of a check box's or radio button's indicator at 96 dots per inch, as on XP.
constexpr int kIndicatorSide = 13;
// Room between the indicator and the text.
constexpr int kIndicatorGap = 4;
// Where a group box's caption starts, from its left edge.
constexpr int kGroupCaptionIndent = 8;
// The face of a push button leaves this much room around its text and focus rectangle.
constexpr int kPushTextInset = 4;
constexpr int kPushFocusInset = 3;

enum class Kind {
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kEdit,
  kCombo,
  kComboList,
  kSpin,
};

// What the look keeps for one window it has taken over.
struct Taken {
  Kind kind;
  // An edit box created with WS_BORDER alone: the control takes the flag out of its style and
  // draws that border itself, inside its client area.
  bool ownBorder = false;
  // How much the look widened the window's edge; an opened list grows by it when shown.
  int edgeGrowth = 0;
  bool hot = false;
  // Halves of a spin button: 0 none, 1 the up (or left) half, 2 the other.
  int spinPressed = 0;
  int spinHot = 0;
};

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

// --- Kinds ----------------------------------------------------------------------------------

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  const int length = hwnd ? GetClassNameW(hwnd, name, 64) : 0;
  return std::wstring(name, std::max(length, 0));
}

bool IsClass(const std::wstring& name, const wchar_t* wanted) {
  return lstrcmpiW(name.c_str(), wanted) == 0;
}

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

// --- Edges ----------------------------------------------------------------------------------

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

// An existing edit box no longer shows WS_BORDER in its style; it tells by its formatting
// rectangle, which starts two pixels plus the margin in from a border of its own.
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
  if (HDC dc = GetWindowDC(hwnd)) {
    DrawEdgeRings(hwnd, dc, rings);
    ReleaseDC(hwnd, dc);
  }
}

// --- Painting helpers -----------------------------------------------------------------------

// `row` cut to `width` pixels, placed across `area` as text of that alignment stands in it; a
// left-aligned span keeps the row's own left edge.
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

// The brush the parent gives the control's background, with the text colour it sets in `dc`.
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

HGDIOBJ SelectControlFont(HWND hwnd, HDC dc) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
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

// Draws the control's text in its font inside `area`, aligned as its style says, and returns the
// rectangle the text takes (empty for no text).
RECT DrawButtonText(HWND hwnd, HDC dc, const RECT& area, UINT defaultAlignment, COLORREF colour) {
  const std::wstring text = TextOf(hwnd);
  if (text.empty() || Width(area) <= 0 || Height(area) <= 0) {
    return {};
  }
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const HGDIOBJ oldFont = SelectControlFont(hwnd, dc);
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
  SelectObject(dc, oldFont);

  return AlignedSpan(place, area, textWidth, alignment);
}

// Paints through an off-screen bitmap, so that a control is never seen half drawn. `draw` gets a
// DC whose origin is the client area's top left corner.
template <typename Draw>
void PaintBuffered(HWND hwnd, HDC target, Draw draw) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (Width(client) <= 0 || Height(client) <= 0) {
    return;
  }
  HDC memory = CreateCompatibleDC(target);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, Width(client), Height(client)) : nullptr;
  if (!bitmap) {
    if (memory) {
      DeleteDC(memory);
    }
    draw(target, client);
    return;
  }
  const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  draw(memory, client);
  BitBlt(target, 0, 0, Width(client), Height(client), memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// --- Buttons --------------------------------------------------------------------------------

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
  const int saved = SaveDC(dc);
  const HBRUSH back = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);

  SelectControlFont(hwnd, dc);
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
  RestoreDC(dc, saved);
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
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        PaintButton(hwnd, dc, taken, scheme);
        EndPaint(hwnd, &paint);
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

// --- Edit boxes and opened lists ------------------------------------------------------------

void DrawClientRings(HWND hwnd, HDC dc, FrameRings rings) {
  RECT client{};
  GetClientRect(hwnd, &client);
  DrawRings(dc, client, rings, DpiOfWindow(hwnd));
}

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
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : GetDC(hwnd);
        if (dc) {
          DrawClientRings(hwnd, dc, RingsOf(hwnd, scheme, readOnly));
          if (!wParam) {
            ReleaseDC(hwnd, dc);
          }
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

// --- Combo boxes ----------------------------------------------------------------------------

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

// The combo box draws its field as usual; the look then draws its edge and its button over it.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const LookScheme& scheme) {
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : GetDC(hwnd);
      if (dc) {
        DrawComboParts(hwnd, dc, scheme);
        if (!wParam) {
          ReleaseDC(hwnd, dc);
        }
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

// --- Spin buttons ---------------------------------------------------------------------------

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
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc);
        EndPaint(hwnd, &ps);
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

// --- Taking windows over and giving them back -------------------------------------------------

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

void ThemedLook(int scheme) {
  SwitchOff();
  const std::optional<LookScheme> colours = LookSchemeColours(scheme);
  if (!colours) {
    return;
  }
  auto look = std::make_unique<LookState>();
  look->scheme = *colours;
  look->hook = SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, GetCurrentThreadId());
  t_look = look.release();
  EnumThreadWindows(GetCurrentThreadId(), VisitTopLevel, 0);
}

}  // namespace ld
