#include "window/win32/primary_monitor.h"

#include <windows.h>

namespace ld {

StartPlacement PlacementOnPrimaryMonitor(int width, int height) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (primary == nullptr || !GetMonitorInfoW(primary, &info)) {
    // The primary screen's size, with the work area the system gives for it.
    info.rcMonitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0)) {
      info.rcWork = info.rcMonitor;
    }
  }
  const auto rect = [](const RECT& r) {
    return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  return PlaceAtStart(rect(info.rcMonitor), rect(info.rcWork), width, height);
}

}  // namespace ld
