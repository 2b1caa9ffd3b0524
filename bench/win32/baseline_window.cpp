// The bare window: a top-level window of the program's outer size and frame holding only the
// WebBrowser control in the program's own view, at the view's defined place. It loads a page and
// navigates to it again N times, traced at the same points as the program.
// Usage: ld_bench_baseline_win <page file> <reloads> [grow]; with 0 reloads it closes once the page
// has loaded.
// With "grow", each reload first adds to the page the block that one of the program's accumulated
// previews adds, where it adds it.
// windows.h first: the other Windows headers need what it declares.
// clang-format off
#include <windows.h>
#include <ole2.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "bench_snippet.h"
#include "bench_trace.h"
#include "composition/markers.h"
#include "output/win32/web_browser_view.h"
#include "window/window_definition.h"

namespace {

// The bench snippet and the spacer block in front of the WideArea code-area marker, which stays.
void GrowPage(const std::string& pageFile, int serial) {
  std::string page;
  {
    std::ifstream in(pageFile, std::ios::binary);
    page.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string block = ld::bench::BenchSnippet(serial) + std::string(ld::kSpacerBlock);
  const auto at = page.find(ld::kWideAreaCodeAreaMarker);
  page.insert(at == std::string::npos ? page.size() : at, block);
  std::ofstream out(pageFile, std::ios::binary | std::ios::trunc);
  out.write(page.data(), static_cast<std::streamsize>(page.size()));
}

long long PageBytes(const std::string& pageFile) {
  std::ifstream in(pageFile, std::ios::binary | std::ios::ate);
  return in ? static_cast<long long>(in.tellg()) : -1;
}

LRESULT CALLBACK BareProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class Reloads {
 public:
  Reloads(HWND window, ld::WebBrowserView& view, std::string pageFile, int total, bool grow)
      : window_(window), view_(view), pageFile_(std::move(pageFile)), total_(total), grow_(grow) {}

  void Load() { Navigate(); }

  void Loaded(const char* outcome) {
    if (!awaiting_) {
      return;
    }
    awaiting_ = false;
    ++done_;
    // The first load has no click before it: it is the page's first show, not a reload.
    ld::bench::Mark(done_ == 1 ? "first-loaded" : "loaded",
                    "bytes=" + std::to_string(PageBytes(pageFile_)) + " outcome=" + outcome);
    if (done_ == 1 && total_ == 0) {
      // Only the start was wanted.
      Close();
    } else if (done_ == 1) {
      ld::bench::After(2000, [this] {
        ld::bench::Mark("mem-idle");
        ld::bench::After(500, [this] { Reload(); });
      });
    } else if ((done_ - 1) % 100 == 0) {
      ld::bench::Mark("mem-step");
      ld::bench::After(500, [this] { Next(); });
    } else {
      Next();
    }
  }

 private:
  void Next() {
    if (done_ > total_) {
      ld::bench::After(2000, [this] {
        ld::bench::Mark("mem-end");
        ld::bench::After(500, [this] { Close(); });
      });
      return;
    }
    ld::bench::After(30, [this] { Reload(); });
  }

  void Close() {
    ld::bench::Mark("done");
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }

  void Reload() {
    ld::bench::Mark("click");
    if (grow_) {
      GrowPage(pageFile_, done_ - 1);
    }
    Navigate();
  }

  // The program's own path: a navigation to the address the view shows. A navigation the control
  // never reports ended does not stop the run.
  void Navigate() {
    awaiting_ = true;
    const int navigation = ++navigations_;
    view_.SetViewAddress(pageFile_);
    ld::bench::After(3000, [this, navigation] {
      if (awaiting_ && navigation == navigations_) {
        Loaded("none");
      }
    });
  }

  HWND window_;
  ld::WebBrowserView& view_;
  std::string pageFile_;
  int total_;
  bool grow_;
  int done_ = 0;
  int navigations_ = 0;
  bool awaiting_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  ld::bench::Mark("main");
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <page file> <reloads> [grow]\n", argv[0]);
    return 2;
  }
  OleInitialize(nullptr);
  ld::bench::Mark("ole-initialised");
  ld::bench::StartScheduler();

  WNDCLASSEXW bareClass{};
  bareClass.cbSize = sizeof bareClass;
  bareClass.lpfnWndProc = &BareProcedure;
  bareClass.hInstance = GetModuleHandleW(nullptr);
  bareClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  bareClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  bareClass.lpszClassName = L"LdBenchBareWindow";
  RegisterClassExW(&bareClass);
  const ld::WindowDefinition& definition = ld::MainWindowDefinition();
  // The program's frame: caption, system menu, minimise and maximise, no sizing border.
  HWND window = CreateWindowExW(
      0, bareClass.lpszClassName, L"ld-bench-baseline",
      WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN, 0, 0,
      definition.width, definition.height, nullptr, nullptr, bareClass.hInstance, nullptr);
  ld::bench::Mark("view-creating");
  const ld::ControlDefinition& place = ld::DefinitionOf(ld::ControlId::BrowserView);
  std::unique_ptr<ld::WebBrowserView> view =
      ld::WebBrowserView::Create(window, place.left, place.top, place.width, place.height);
  if (window == nullptr || view == nullptr) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  ld::bench::Mark("view-created");
  ld::bench::TraceFirstPaint(window);
  ld::bench::TraceStalls();
  ld::bench::Mark("window-created");

  Reloads reloads(window, *view, argv[1], std::atoi(argv[2]),
                  argc > 3 && std::string(argv[3]) == "grow");
  ld::bench::TraceLoads(view->Browser(),
                        [&reloads](const char* outcome) { reloads.Loaded(outcome); });
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - definition.width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - definition.height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  ld::bench::Mark("started");
  reloads.Load();

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(message.wParam));
}
