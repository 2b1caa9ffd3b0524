#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <exdisp.h>

#include "window/win32/main_window.h"
#include "window/window_handlers.h"

namespace ld::bench {

// Keeps the view's WebBrowser control for the driver to listen to; the program's view factory
// hands it over as it makes the view.
void WatchBrowser(IWebBrowser2* browser);

// Traces the program's events and, as LD_BENCH_PLAN says, clicks 按钮1 once the templates are in:
//   start              no clicks; the window closes as soon as the templates are installed
//   idle               no clicks; the window closes 3 s after the templates are installed
//   repeat:N           restart ticked, N previews of one small snippet (the page keeps its size)
//   accumulate:N       restart off, N previews whose blocks pile up in the page
// Each click fills the code box and then clicks 按钮1 by BM_CLICK, the button's own click path;
// the next one follows 30 ms after the view reported the end of the previous preview's navigation
// (DocumentComplete, or NavigateError from Wine without its HTML engine). Marks
// "mem-idle" 2 s after the first preview, "mem-step" every 100, "mem-end" 2 s after the last, and
// holds still for 500 ms after each, for the bench's driver to read the process's memory; then
// the window closes. Wraps services.controls; call before the handlers are made.
void InstallDriver(Win32MainWindow& window, WindowServices& services);

}  // namespace ld::bench
