#pragma once

#include <windows.h>

#include "window/look/look_scheme.h"

namespace ld {

int Width(const RECT& rect);
int Height(const RECT& rect);
// The rectangle with `by` pixels taken off each side.
RECT Deflated(const RECT& rect, int by);

COLORREF ToColorRef(Rgb colour);
Rgb SystemRgb(int index);

void FillSolid(HDC dc, const RECT& rect, Rgb colour);
// Runs from `top` on the first row to `bottom` on the last.
void FillVertical(HDC dc, const RECT& rect, Rgb top, Rgb bottom);
// Runs from `topLeft` in the top left corner to `bottomRight` in the bottom right one.
void FillDiagonal(HDC dc, const RECT& rect, Rgb topLeft, Rgb bottomRight);

// Each drawing takes the DPI it is drawn at: its lines, rims and marks are as many device pixels
// as the window definition's pixels make at that DPI, so that at 96 each is one pixel.

// Two one-pixel rings along the inside of `rect`, the outer one on its outermost pixels.
void DrawRings(HDC dc, const RECT& rect, FrameRings rings, int dpi);

// The state a part of a control is drawn in.
struct PartState {
  bool enabled = true;
  bool pressed = false;
  bool hot = false;
};

// A push button's face over the whole of `rect`, with its rim; the corners are left as they are.
void DrawPushFace(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state, int dpi);

// `check` is BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DrawCheckIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        UINT check, int dpi);
// Draws with a clip region, so `dc` must have its device origin at its logical origin.
void DrawRadioIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        bool checked, int dpi);

enum class ArrowDirection { kUp, kDown, kLeft, kRight };

// The drop-down button of a combo box or one half of a spin button: a small face of its own with
// an arrow on it.
void DrawArrowButton(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state,
                     ArrowDirection direction, int dpi);

}  // namespace ld
