#include "window/start_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace ld {
namespace {

constexpr std::int32_t kWidth = 1100;
constexpr std::int32_t kHeight = 700;

struct Case {
  const char* what;
  ScreenRect screen;
  ScreenRect workArea;
  StartPlacement expected;
};

TEST(PlaceAtStart, keepsTheCentredPlaceOnlyWhereTheWholeWindowLiesInTheWorkArea) {
  const std::vector<Case> cases = {
      // Desktops of common laptops at their usual scaling, task bar at the bottom.
      {"1920x1080 at 100 %", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {410, 190, false}},
      {"1920x1080 at 125 %", {0, 0, 1536, 864}, {0, 0, 1536, 824}, {218, 82, false}},
      {"1920x1080 at 150 %", {0, 0, 1280, 720}, {0, 0, 1280, 680}, {90, 0, true}},
      {"1366x768 at 125 %", {0, 0, 1093, 614}, {0, 0, 1093, 574}, {0, 0, true}},
      {"1280x720 without a task bar", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {90, 10, false}},
      // The task bar on another side takes the part of the screen the centred window needs.
      {"bar at the top", {0, 0, 1280, 768}, {0, 60, 1280, 708}, {90, 60, false}},
      {"bar on the left", {0, 0, 1280, 800}, {100, 0, 1180, 800}, {100, 50, false}},
      {"bar on the right, too narrow", {0, 0, 1280, 800}, {0, 0, 1080, 800}, {0, 50, true}},
      {"bar at the bottom, window just fits",
       {0, 0, 1280, 800},
       {0, 0, 1280, 750},
       {90, 50, false}},
      {"bar at the bottom, one pixel short", {0, 0, 1280, 800}, {0, 0, 1280, 749}, {90, 49, false}},
      // The sizes at the edge of fitting.
      {"screen the window's size", {0, 0, 1100, 700}, {0, 0, 1100, 700}, {0, 0, false}},
      {"one pixel too short", {0, 0, 1100, 700}, {0, 0, 1100, 699}, {0, 0, true}},
      {"one pixel too narrow", {0, 0, 1100, 700}, {0, 0, 1099, 700}, {0, 0, true}},
      {"odd leftovers halve toward zero", {0, 0, 1103, 703}, {0, 0, 1103, 703}, {1, 1, false}},
      // A primary screen that does not start at the desktop's origin.
      {"primary screen right of another",
       {1920, -100, 1920, 1080},
       {1920, -100, 1920, 1040},
       {2330, 90, false}},
      {"primary screen right of another, small",
       {1280, 0, 1280, 720},
       {1280, 0, 1280, 680},
       {1370, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StartPlacement got = PlaceAtStart(c.screen, c.workArea, kWidth, kHeight);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.maximised, c.expected.maximised);
  }
}

}  // namespace
}  // namespace ld
