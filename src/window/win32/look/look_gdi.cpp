#include "window/win32/look/look_gdi.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "window/dpi_scaling.h"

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

// One pixel of the definition at (x, y) from `origin`, as the block of device pixels it covers.
void FillPixel(HDC dc, POINT origin, int x, int y, Rgb colour, int dpi) {
  FillSolid(dc,
            {origin.x + ToDevicePixels(x, dpi), origin.y + ToDevicePixels(y, dpi),
             origin.x + ToDevicePixels(x + 1, dpi), origin.y + ToDevicePixels(y + 1, dpi)},
            colour);
}

// A ring `thickness` device pixels wide along the inside of `r`.
void DrawRing(HDC dc, const RECT& r, Rgb colour, int thickness) {
  if (r.right <= r.left || r.bottom <= r.top || thickness <= 0) {
    return;
  }
  FillSolid(dc, {r.left, r.top, r.right, r.top + thickness}, colour);
  FillSolid(dc, {r.left, r.bottom - thickness, r.right, r.bottom}, colour);
  FillSolid(dc, {r.left, r.top, r.left + thickness, r.bottom}, colour);
  FillSolid(dc, {r.right - thickness, r.top, r.right, r.bottom}, colour);
}

// A one-pixel outline with its four corner pixels cut off and set diagonally inside instead, so
// that small faces look rounded as on XP.
void DrawRoundedRim(HDC dc, const RECT& r, Rgb colour, int dpi) {
  const int line = ToDevicePixels(1, dpi);
  const int corner = ToDevicePixels(2, dpi);
  if (Width(r) < ToDevicePixels(4, dpi) || Height(r) < ToDevicePixels(4, dpi)) {
    DrawRings(dc, r, {colour, colour}, dpi);
    return;
  }
  FillSolid(dc, {r.left + corner, r.top, r.right - corner, r.top + line}, colour);
  FillSolid(dc, {r.left + corner, r.bottom - line, r.right - corner, r.bottom}, colour);
  FillSolid(dc, {r.left, r.top + corner, r.left + line, r.bottom - corner}, colour);
  FillSolid(dc, {r.right - line, r.top + corner, r.right, r.bottom - corner}, colour);
  FillSolid(dc, {r.left + line, r.top + line, r.left + corner, r.top + corner}, colour);
  FillSolid(dc, {r.right - corner, r.top + line, r.right - line, r.top + corner}, colour);
  FillSolid(dc, {r.left + line, r.bottom - corner, r.left + corner, r.bottom - line}, colour);
  FillSolid(dc, {r.right - corner, r.bottom - corner, r.right - line, r.bottom - line}, colour);
}

// A bold chevron, two pixels thick, centred in `r` and pointing in `direction`.
void DrawChevron(HDC dc, const RECT& r, ArrowDirection direction, Rgb colour, int dpi) {
  const int side = ToDefinitionPixels(std::min(Width(r), Height(r)), dpi);
  const int half = std::clamp(side / 4, 2, 4);
  const POINT centre{r.left + (Width(r) - ToDevicePixels(1, dpi)) / 2,
                     r.top + (Height(r) - ToDevicePixels(1, dpi)) / 2};
  // Along the arrow's axis the chevron takes half + 2 pixels; `start` is where its arms begin.
  const int start = -(half + 1) / 2;
  for (int k = 0; k <= half; ++k) {
    for (int thick = 0; thick < 2; ++thick) {
      const int along = start + k + thick;
      for (int sign : {-1, 1}) {
        const int across = sign * (half - k);
        switch (direction) {
          case ArrowDirection::kDown:
            FillPixel(dc, centre, across, along, colour, dpi);
            break;
          case ArrowDirection::kUp:
            FillPixel(dc, centre, across, -along, colour, dpi);
            break;
          case ArrowDirection::kRight:
            FillPixel(dc, centre, along, across, colour, dpi);
            break;
          case ArrowDirection::kLeft:
            FillPixel(dc, centre, -along, across, colour, dpi);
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

void DrawRings(HDC dc, const RECT& rect, FrameRings rings, int dpi) {
  const int outer = ToDevicePixels(1, dpi);
  DrawRing(dc, rect, rings.outer, outer);
  DrawRing(dc, Deflated(rect, outer), rings.inner, ToDevicePixels(2, dpi) - outer);
}

void DrawPushFace(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state, int dpi) {
  const int one = ToDevicePixels(1, dpi);
  const int two = ToDevicePixels(2, dpi);
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  Rgb top = scheme.faceTop;
  Rgb bottom = scheme.faceBottom;
  Rgb border = scheme.buttonBorder;
  if (!state.enabled) {
    // A disabled button is flat and pale, so it reads as out of use at a glance.
    top = face;
    bottom = face;
    border = Darken(face, kDisabledRimShade);
  } else if (state.pressed) {
    top = scheme.pressedTop;
    bottom = scheme.pressedBottom;
  }
  const RECT& r = rect;
  FillVertical(dc, Deflated(r, one), top, bottom);
  if (state.enabled && !state.pressed) {
    // A darker seam along the foot gives the face its slight bulge.
    FillSolid(dc, {r.left + two, r.bottom - two, r.right - two, r.bottom - one},
              Darken(scheme.faceBottom, kPushSeamShade));
  }
  if (state.enabled && !state.pressed && state.hot) {
    DrawRing(dc, Deflated(r, one), scheme.hot, two - one);
  }
  DrawRoundedRim(dc, r, border, dpi);
}

void DrawCheckIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        UINT check, int dpi) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  const int one = ToDevicePixels(1, dpi);
  const RECT inside = Deflated(box, one);
  if (!state.enabled) {
    FillSolid(dc, inside, face);
  } else if (state.pressed) {
    FillVertical(dc, inside, Darken(scheme.indicatorTop, kPressedIndicatorShade),
                 scheme.indicatorTop);
  } else {
    FillDiagonal(dc, inside, scheme.indicatorTop, scheme.indicatorBottom);
  }
  if (state.enabled && state.hot) {
    DrawRing(dc, inside, scheme.hot, ToDevicePixels(2, dpi) - one);
  }
  DrawRing(dc, box, state.enabled ? scheme.indicatorBorder : Darken(face, kDisabledRimShade), one);

  const Rgb mark = state.enabled ? scheme.mark : Darken(face, kDisabledMarkShade);
  if (check == BST_CHECKED) {
    // The classic tick, seven pixels wide and three thick.
    constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
    const POINT origin{inside.left + (Width(inside) - ToDevicePixels(7, dpi)) / 2,
                       inside.top + (Height(inside) - ToDevicePixels(7, dpi)) / 2};
    for (int x = 0; x < 7; ++x) {
      for (int thick = 0; thick < 3; ++thick) {
        FillPixel(dc, origin, x, kRise[x] + thick, mark, dpi);
      }
    }
  } else if (check == BST_INDETERMINATE) {
    FillSolid(dc, Deflated(inside, ToDevicePixels(2, dpi)), mark);
  }
}

void DrawRadioIndicator(HDC dc, const RECT& box, const LookScheme& scheme, PartState state,
                        bool checked, int dpi) {
  // How wide a pixel of the definition is here.
  const double pixel = static_cast<double>(dpi > 0 ? dpi : kDefinitionDpi) / kDefinitionDpi;
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double radius = std::min(Width(box), Height(box)) / 2.0;
  const double dot = radius * 0.42;
  const Rgb border = state.enabled ? scheme.indicatorBorder : Darken(face, kDisabledRimShade);
  const Rgb mark = state.enabled ? scheme.mark : Darken(face, kDisabledMarkShade);
  const Rgb fillTop =
      state.pressed ? Darken(scheme.indicatorTop, kPressedIndicatorShade) : scheme.indicatorTop;
  const double span = Width(box) + Height(box) - 2;

  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > radius) {
        continue;  // outside the circle the background stays
      }
      const double t = span > 0 ? (x - box.left + y - box.top) / span : 0.0;
      Rgb colour = state.enabled ? Mix(fillTop, scheme.indicatorBottom, t) : face;
      if (d > radius - pixel) {
        colour = border;
      } else if (state.enabled && state.hot && d > radius - 2 * pixel) {
        colour = scheme.hot;
      } else if (checked && d <= dot) {
        colour = mark;
      }
      SetPixelRgb(dc, x, y, colour);
    }
  }
}

void DrawArrowButton(HDC dc, const RECT& rect, const LookScheme& scheme, PartState state,
                     ArrowDirection direction, int dpi) {
  const Rgb face = SystemRgb(COLOR_BTNFACE);
  Rgb top = scheme.dropTop;
  Rgb bottom = scheme.dropBottom;
  Rgb border = scheme.dropBorder;
  Rgb arrow = scheme.arrow;
  if (!state.enabled) {
    top = face;
    bottom = Darken(face, kDisabledArrowFaceShade);
    border = Darken(face, kDisabledRimShade);
    arrow = Darken(face, kDisabledArrowShade);
  } else if (state.pressed) {
    std::swap(top, bottom);
  } else if (state.hot) {
    top = Lighter(top, kHotArrowTopLift / 100.0);
    bottom = Lighter(bottom, kHotArrowFootLift / 100.0);
  }
  const int one = ToDevicePixels(1, dpi);
  FillVertical(dc, Deflated(rect, one), top, bottom);
  DrawRoundedRim(dc, rect, border, dpi);
  DrawChevron(dc, Deflated(rect, one), direction, arrow, dpi);
}

}  // namespace ld
