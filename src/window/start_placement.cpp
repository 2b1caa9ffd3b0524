#include "window/start_placement.h"

#include <algorithm>

namespace ld {
namespace {

// The place along one side: kept when it fits, else moved inside [start, start + extent), else
// at the start.
std::int32_t Inside(std::int32_t place, std::int32_t size, std::int32_t start,
                    std::int32_t extent) {
  if (size > extent) {
    return start;
  }
  return std::clamp(place, start, start + extent - size);
}

}  // namespace

StartPlacement PlaceAtStart(const ScreenRect& screen, const ScreenRect& workArea,
                            std::int32_t width, std::int32_t height) {
  // Integer division truncates toward zero, also for a screen smaller than the window.
  const std::int32_t centredLeft = screen.left + (screen.width - width) / 2;
  const std::int32_t centredTop = screen.top + (screen.height - height) / 2;
  return {Inside(centredLeft, width, workArea.left, workArea.width),
          Inside(centredTop, height, workArea.top, workArea.height),
          width > workArea.width || height > workArea.height};
}

}  // namespace ld
