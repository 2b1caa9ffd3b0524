#pragma once

#include <windows.h>

namespace ld {

// The DPI `window` is drawn at: its monitor's for a per-monitor aware window (Windows 10 1607 on),
// otherwise the system's, which Windows 7 to 8.1 give every window of a DPI-aware program. A
// window of a thread that is not DPI aware gets 96.
int DpiOfWindow(HWND window);

// The system's DPI: the primary monitor's when the session began (96 for a thread that is not
// DPI aware).
int SystemDpi();

}  // namespace ld
