#pragma once

#include <cstdint>

namespace ld {

// A rectangle on the desktop: left and top of its first pixel, and its size.
struct ScreenRect {
  std::int32_t left, top, width, height;
};

// Where the window starts: its outer left and top, and whether it starts maximised.
struct StartPlacement {
  std::int32_t left, top;
  bool maximised;
};

// The window of the given outer size is centred on the whole primary screen, each half truncated
// toward zero. That place is kept wherever the whole window then lies inside the work area (the
// screen less the task bar and other docked bars). Otherwise it moves inside the work area by as
// little as it takes; along a side the work area is too short for, it starts at the work area's
// edge, maximised, so that caption and option bar are on the screen.
StartPlacement PlaceAtStart(const ScreenRect& screen, const ScreenRect& workArea,
                            std::int32_t width, std::int32_t height);

}  // namespace ld
