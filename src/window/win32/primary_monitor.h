#pragma once

#include "window/start_placement.h"

namespace ld {

// Where a window of the given outer size starts on the primary monitor and its work area (the
// monitor less the task bar and docked bars), in desktop coordinates.
StartPlacement PlacementOnPrimaryMonitor(int width, int height);

}  // namespace ld
