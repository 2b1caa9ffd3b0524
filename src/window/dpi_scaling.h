#pragma once

namespace ld {

// The window definition's places, sizes and font heights are pixels at 96 dots per inch; a
// monitor set to another scaling shows them as many device pixels as its DPI over 96 says.
inline constexpr int kDefinitionDpi = 96;

// A length or place of the definition at `dpi`, rounded to the nearest device pixel, halves away
// from zero (as Windows' MulDiv), so that negative places mirror positive ones.
int ToDevicePixels(int pixels, int dpi);

// The inverse: device pixels at `dpi` back in the definition's pixels. For every DPI of 96 or
// more, ToDefinitionPixels(ToDevicePixels(v, dpi), dpi) == v, so a place written and read back
// through control access is the place written.
int ToDefinitionPixels(int devicePixels, int dpi);

}  // namespace ld
