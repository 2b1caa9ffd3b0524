#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "common/win32/scoped_handles.h"
#include "window/look/look_scheme.h"

// What the parts of the Win32 look share: the kinds of window it takes over, what it keeps for
// each, the painting helpers, and each kind's handling of its messages.
namespace ld::look_parts {

// The sizes the look draws are the window definition's pixels, scaled by the DPI of the window
// drawn. The edge the look draws around edit boxes, combo boxes and opened lists: two one-pixel
// rings.
inline constexpr int kEdgeWidth = 2;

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

// --- Kinds

bool IsClass(HWND hwnd, const wchar_t* wanted);
UINT ButtonType(LONG style);
bool IsCheckType(UINT type);
bool IsRadioType(UINT type);
std::optional<Kind> KindOf(HWND hwnd, LONG style, HWND parent);
bool UsesEdge(Kind kind);

// --- Edges

// An existing edit box no longer shows WS_BORDER in its style; it tells by its formatting
// rectangle, which starts two pixels plus the margin in from a border of its own.
bool DrawsOwnBorder(HWND edit);
FrameRings RingsOf(HWND hwnd, const LookScheme& scheme, bool readOnly);
bool IsReadOnlyEdit(HWND hwnd);

// --- Painting helpers

// `row` cut to `width` pixels, placed across `area` as text of that alignment stands in it; a
// left-aligned span keeps the row's own left edge.
RECT AlignedSpan(RECT row, const RECT& area, int width, UINT alignment);
LRESULT UiState(HWND hwnd);
bool ShowsFocus(HWND hwnd);
// The brush the parent gives the control's background, with the text colour it sets in `dc`.
HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT message);
void FillBackground(HWND hwnd, HDC dc, const RECT& rect, UINT message);
std::wstring TextOf(HWND hwnd);
SelectedObject SelectControlFont(HWND hwnd, HDC dc);
UINT HorizontalAlignment(LONG style, UINT byDefault);
// Draws the control's text in its font inside `area`, aligned as its style says, and returns the
// rectangle the text takes (empty for no text).
RECT DrawButtonText(HWND hwnd, HDC dc, const RECT& area, UINT defaultAlignment, COLORREF colour);
// Paints through an off-screen bitmap, so that a control is never seen half drawn. `draw` gets a
// DC whose origin is the client area's top left corner.
void PaintBuffered(HWND hwnd, HDC target, const std::function<void(HDC, const RECT&)>& draw);
void RedrawNow(HWND hwnd);
void TrackHover(HWND hwnd);

// --- Each kind's subclass procedure, given the scheme of the look that is on

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                   const LookScheme& scheme);
// Edit boxes and opened lists.
LRESULT EdgeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                 const LookScheme& scheme);
// The combo box draws its field as usual; the look then draws its edge and its button over it.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const LookScheme& scheme);
LRESULT SpinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Taken& taken,
                 const LookScheme& scheme);

}  // namespace ld::look_parts
