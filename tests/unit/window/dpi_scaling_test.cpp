#include "window/dpi_scaling.h"

#include <gtest/gtest.h>

namespace ld {
namespace {

TEST(DpiScaling, definitionPixels_becomeDevicePixels_roundedHalvesAwayFromZero) {
  struct Case {
    int pixels, dpi, device;
  };
  const Case cases[] = {
      // 100 %: pixel for pixel, negative places too.
      {1100, 96, 1100},
      {-7, 96, -7},
      {0, 96, 0},
      // 125 %: 1.25 px per pixel; 2 -> 2.5 rounds up, -2 -> -2.5 down.
      {1100, 120, 1375},
      {2, 120, 3},
      {-2, 120, -3},
      {13, 120, 16},
      {630, 120, 788},
      // 150 %.
      {1100, 144, 1650},
      {700, 144, 1050},
      {1, 144, 2},
      {-1, 144, -2},
      {12, 144, 18},
      {-170, 144, -255},
      {7, 144, 11},
      // 175 % and 200 %.
      {1100, 168, 1925},
      {3, 168, 5},
      {1100, 192, 2200},
      {-45, 192, -90},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToDevicePixels(c.pixels, c.dpi), c.device) << c.pixels << " at " << c.dpi;
  }
}

TEST(DpiScaling, devicePixels_readBack_asTheDefinitionPixelsWritten) {
  // What control access writes at a DPI it reads back unchanged: the layout rules read the
  // panel's width back after writing it.
  for (const int dpi : {96, 120, 144, 168, 192, 240, 288}) {
    for (int pixels = -3000; pixels <= 5000; ++pixels) {
      ASSERT_EQ(ToDefinitionPixels(ToDevicePixels(pixels, dpi), dpi), pixels)
          << pixels << " at " << dpi;
    }
  }
  // Device sizes of a maximised window come back to the nearest definition pixel.
  EXPECT_EQ(ToDefinitionPixels(1282, 144), 855);
  EXPECT_EQ(ToDefinitionPixels(1281, 144), 854);
  EXPECT_EQ(ToDefinitionPixels(-1281, 144), -854);
  EXPECT_EQ(ToDefinitionPixels(1366, 120), 1093);
}

}  // namespace
}  // namespace ld
