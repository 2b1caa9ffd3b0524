#include "window/win32/look/look_gdi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ld {

int Width(const RECT& r) {
  return r.right - r.left;
}

int Height(const RECT& r) {
  return r.bottom - r.top;
}

RECT Deflated(const RECT& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

namespace {

// How much darker than button face the rim of a disabled part is, as for a disabled edge.
constexpr int kDisabledShade = 32;

Rgb Mix(Rgb from, Rgb to, double t) {
  const auto blend = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b)};
}

Rgb Lighter(Rgb colour, double amount) {
  return Mix(colour, {255, 255, 255}, amount);
}

void SetPixelRgb(HDC dc, int x, int y, Rgb colour) {
  SetPixelV(dc, x, y, ToColorRef(colour));
}

// A one-pixel outline with its four corner pixels cut off and set diagonally inside instead, so
// that small faces look rounded as on XP.
void DrawRoundedRim(HDC dc, const RECT& r, Rgb colour) {
  if (Width(r) < 4 || Height(r) < 4) {
    DrawRings(dc, r, {colour, colour});
    return;
  }
  FillSolid(dc, {r.left + 2, r.top, r.right - 2, r.top + 1}, colour);
  FillSolid(dc, {r.left + 2, r.bottom - 1, r.right - 2, r.bottom}, colour);
  FillSolid(dc, {r.left, r.top + 2, r.left + 1, r.bottom - 2}, colour);
  FillSolid(dc, {r.right - 1, r.top + 2, r.right, r.bottom - 2}, colour);
  SetPixelRgb(dc, r.left + 1, r.top + 1, colour);
  SetPixelRgb(dc, r.right - 2, r.top + 1, colour);
  SetPixelRgb(dc, r.left + 1, r.bottom - 2, colour);
  SetPixelRgb(dc, r.right - 2, r.bottom - 2, colour);
}

void DrawRing(HDC dc, const RECT& r, Rgb colour) {
  if (r.right <= r.left || r.bottom <= r.top) {
    return;
  }
  FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, colour);
  FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
  FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A bold chevron, two pixels thick, centred in `r` and pointing in `direction`.
void DrawChevron(HDC dc, const RECT& r, ArrowDirection direction, Rgb colour) {
  const int half = std::clamp(std::min(Width(r), Height(r)) / 4, 2, 4);
  const int cx = r.left + (Width(r) - 1) / 2;
  const int cy = r.top + (Height(r) - 1) / 2;
  // Along the arrow's axis the chevron takes half + 2 pixels; `start` is where its arms begin.
  const int start = -(half + 1) / 2;
  for (int k = 0; k <= half; ++k) {
    for (int thick = 0; thick < 2; ++thick) {
      const int along = start + k + thick;
      for (int side : {-1, 1}) {
        const int across = side * (half - k);
        switch (direction) {
          case ArrowDirection::kDown:
            SetPixelRgb(dc, cx + across, cy + along, colour);
            break;
          case ArrowDirection::kUp:
            SetPixelRgb(dc, cx + across, cy - along, colour);
            break;
          case ArrowDirection::kRight:
            SetPixelRgb(dc, cx + along, cy + across, colour);
            break;
          case ArrowDirection::kLeft:
            SetPixelRgb(dc, cx - along, cy + across, colour);
            break;
        }
      }
    }
  }
}

}  // namespace

COLORREF ToColorRef(Rgb colour) {
  return RGB(colour.r, colour.g, colour.b);
}

Rgb SystemRgb(int index) {
  const COLORREF c = GetSysColor(index);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

void FillSolid(HDC dc, const RECT& rect, Rgb colour) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    return;
  }
  const COLORREF old = SetDCBrushColor(dc, ToColorRef(colour));
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc, old);
}

void FillVertical(HDC dc, const RECT& rect, Rgb top, Rgb bottom) {
  const int rows = Height(rect);
  for (int i = 0; i < rows; ++i) {
    const double t = rows > 1 ? static_cast<double>(i) / (rows - 1) : 0.0;
    FillSolid(dc, {rect.left, rect.top + i, rect.right, rect.top + i + 1}, Mix(top, bottom, t));
  }
}

void FillDiagonal(HDC dc, const RECT& rect, Rgb topLeft, Rgb bottomRight) {
  const int span = Width(rect) + Height(rect) - 2;
  for (int y = 0; y < Height(rect); ++y) {
    for (int x = 0; x < Width(rect); ++x) {
      const double t = span > 0 ? static_cast<double>(x + y) / span : 0.0;
      SetPixelRgb(dc, rect.left + x, rect.top + y, Mix(topLeft, bottomRight, t));
    }
  }
}

void DrawRings(HDC dc, const RECT& rect, FrameRings rings) {
  DrawRing(dc, rect, rings.outer);
  DrawRing(dc, Deflated(rect, 1), rings.inner);
}

void DrawPushFace(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  Rgb top = scheme.faceTop;
  Rgb bottom = scheme.faceBottom;
  Rgb border = scheme.buttonBorder;
  if (!state.enabled) {
    // A disabled button is flat and pale, so it reads as out of use at a glance.
    top = face;
    bottom = face;
    border = Darken(face, kDisabledShade);
  } else if (state.pressed) {
    top = scheme.pressedTop;
    bottom = scheme.pressedBottom;
  }
  const RECT& r = rect;
  FillVertical(dc, Deflated(r, 1), top, bottom);
  if (state.enabled && !state.pressed) {
    // A darker seam along the foot gives the face its slight bulge.
    FillSolid(dc, {r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 1},
              Darken(scheme.faceBottom, 16));
  }
  if (state.enabled && !state.pressed && state.hot) {
    DrawRing(dc, Deflated(r, 1), scheme.hot);
  }
  DrawRoundedRim(dc, r, border);
}

void DrawCheckIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        UINT check) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  const RECT inside = Deflated(box, 1);
  if (!state.enabled) {
    FillSolid(dc, inside, face);
  } else if (state.pressed) {
    FillVertical(dc, inside, Darken(scheme.indicatorTop, 24), scheme.indicatorTop);
  } else {
    FillDiagonal(dc, inside, scheme.indicatorTop, scheme.indicatorBottom);
  }
  if (state.enabled && state.hot) {
    DrawRing(dc, inside, scheme.hot);
  }
  DrawRing(dc, box, state.enabled ? scheme.indicatorBorder : Darken(face, kDisabledShade));

  const Rgb mark = state.enabled ? scheme.mark : Darken(face, 96);
  if (check == BST_CHECKED) {
    // The classic tick, seven pixels wide and three thick.
    constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
    const int x0 = inside.left + (Width(inside) - 7) / 2;
    const int y0 = inside.top + (Height(inside) - 7) / 2;
    for (int x = 0; x < 7; ++x) {
      for (int thick = 0; thick < 3; ++thick) {
        SetPixelRgb(dc, x0 + x, y0 + kRise[x] + thick, mark);
      }
    }
  } else if (check == BST_INDETERMINATE) {
    FillSolid(dc, Deflated(inside, 2), mark);
  }
}

void DrawRadioIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        bool checked) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double radius = std::min(Width(box), Height(box)) / 2.0;
  const double dot = radius * 0.42;
  const Rgb border = state.enabled ? scheme.indicatorBorder : Darken(face, kDisabledShade);
  const Rgb mark = state.enabled ? scheme.mark : Darken(face, 96);
  const Rgb fillTop = state.pressed ? Darken(scheme.indicatorTop, 24) : scheme.indicatorTop;
  const double span = Width(box) + Height(box) - 2;

  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > radius) {
        continue;  // outside the circle the background stays
      }
      const double t = span > 0 ? (x - box.left + y - box.top) / span : 0.0;
      Rgb colour = state.enabled ? Mix(fillTop, scheme.indicatorBottom, t) : face;
      if (d > radius - 1) {
        colour = border;
      } else if (state.enabled && state.hot && d > radius - 2) {
        colour = scheme.hot;
      } else if (checked && d <= dot) {
        colour = mark;
      }
      SetPixelRgb(dc, x, y, colour);
    }
  }
}

void DrawArrowButton(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state,
                     ArrowDirection direction) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  Rgb top = scheme.dropTop;
  Rgb bottom = scheme.dropBottom;
  Rgb border = scheme.dropBorder;
  Rgb arrow = scheme.arrow;
  if (!state.enabled) {
    top = face;
    bottom = Darken(face, 12);
    border = Darken(face, kDisabledShade);
    arrow = Darken(face, 80);
  } else if (state.pressed) {
    std::swap(top, bottom);
  } else if (state.hot) {
    top = Lighter(top, 0.06);
    bottom = Lighter(bottom, 0.1);
  }
  FillVertical(dc, Deflated(rect, 1), top, bottom);
  DrawRoundedRim(dc, rect, border);
  DrawChevron(dc, Deflated(rect, 1), direction, arrow);
}

}  // namespace ld
