#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <exdisp.h>

#include <functional>
#include <memory>
#include <string>

#include "common/control_access.h"

namespace ld::bench {

// Prints "LDTRACE <name> <ns> [detail]" on standard output, at once. The stamp is
// QueryPerformanceCounter in nanoseconds; Wine counts it from the system's CLOCK_MONOTONIC_RAW
// at 10 MHz, so the bench's driver compares it with its own reading of that clock.
void Mark(const char* name, const std::string& detail = {});

// Marks "first-paint" after the first WM_PAINT of the top-level window. Replaces the window's
// procedure for that one message (no comctl32, which the bare window does not load).
void TraceFirstPaint(HWND window);

// The bench's own work on the window's thread, through a message-only window of its own. Start
// on the window's thread before the others; Post may be called from any thread, After only from
// the window's thread.
void StartScheduler();
void Post(std::function<void()> action);
void After(UINT ms, std::function<void()> action);

// Marks "stall" with the gap in ms whenever the calling thread's message loop went longer than
// 50 ms without running a 5 ms timer: the moments a click or a close would have waited.
void TraceStalls();

// Calls loaded() on the window's thread whenever a navigation of the control's top-level document
// ends: with "complete" at DocumentComplete, with "error" at NavigateError (Wine without its HTML
// engine ends every navigation so). The listener lives as long as the process.
void TraceLoads(IWebBrowser2* browser, std::function<void(const char* outcome)> loaded);

// Wraps the window's control access: marks "templates-installed" the first time the working page
// gets text from a worker and calls installed(); marks "file-written" when a preview re-enables
// 按钮1 from its worker (the file has been written by then); marks "navigate" when the view's
// address is set.
std::shared_ptr<ControlAccess> TraceControls(std::shared_ptr<ControlAccess> inner,
                                             std::function<void()> installed);

// The size of a file in bytes, -1 when it cannot be read.
long long FileBytes(const std::wstring& path);

}  // namespace ld::bench
