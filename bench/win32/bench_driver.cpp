#include "bench_driver.h"

#include <cstdlib>
#include <string>

#include "bench_snippet.h"
#include "bench_trace.h"

namespace ld::bench {

namespace {

IWebBrowser2* watchedBrowser = nullptr;

// The preview file beside the program: 效果.html.
std::wstring PreviewFilePath() {
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring path(module, length);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"\u6548\u679c.html";
}

class Driver {
 public:
  explicit Driver(Win32MainWindow& window) : window_(window) {
    const char* plan = std::getenv("LD_BENCH_PLAN");
    const std::string text = plan != nullptr ? plan : "idle";
    const auto colon = text.find(':');
    mode_ = text.substr(0, colon);
    total_ = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    StartScheduler();
    TraceFirstPaint(window.Handle());
    TraceStalls();
    if (watchedBrowser != nullptr) {
      TraceLoads(watchedBrowser, [this](const char* outcome) { Loaded(outcome); });
    }
    Mark("window-created");
  }

  void TemplatesInstalled() {
    Post([this] { Begin(); });
  }

 private:
  void Begin() {
    if (mode_ == "start") {
      Close();
      return;
    }
    if (mode_ == "idle" || total_ <= 0) {
      After(3000, [this] { MarkMemory("mem-idle", [this] { Close(); }); });
      return;
    }
    SendMessageW(window_.Control(ControlId::RestartOption), BM_SETCHECK,
                 mode_ == "repeat" ? BST_CHECKED : BST_UNCHECKED, 0);
    // The radio button's own click path clears the other regions of its group.
    SendMessageW(window_.Control(ControlId::WideAreaRadio), BM_CLICK, 0, 0);
    // Let the start settle before the first click.
    After(1000, [this] { Click(); });
  }

  void Click() {
    window_.Access()->SetText(ControlId::CodeBox, BenchSnippet(done_));
    awaiting_ = true;
    const int click = ++clicks_;
    Mark("click");
    SendMessageW(window_.Control(ControlId::PreviewButton), BM_CLICK, 0, 0);
    // A navigation the control never reports complete does not stop the run.
    After(3000, [this, click] {
      if (awaiting_ && click == clicks_) {
        Loaded("none");
      }
    });
  }

  void Loaded(const char* outcome) {
    if (!awaiting_) {
      return;
    }
    awaiting_ = false;
    ++done_;
    Mark("loaded", "bytes=" + std::to_string(FileBytes(PreviewFilePath())) + " outcome=" + outcome);
    if (done_ % 100 == 0) {
      MarkMemory("mem-step", [this] { Next(); });
    } else if (done_ == 1) {
      After(2000, [this] { MarkMemory("mem-idle", [this] { Next(); }); });
    } else {
      Next();
    }
  }

  void Next() {
    if (done_ >= total_) {
      After(2000, [this] { MarkMemory("mem-end", [this] { Close(); }); });
      return;
    }
    After(30, [this] { Click(); });
  }

  // The bench's driver reads the memory when it sees the mark; nothing runs meanwhile.
  static void MarkMemory(const char* name, std::function<void()> then) {
    Mark(name);
    After(500, std::move(then));
  }

  void Close() {
    Mark("done");
    PostMessageW(window_.Handle(), WM_CLOSE, 0, 0);
  }

  Win32MainWindow& window_;
  std::string mode_;
  int total_ = 0;
  int done_ = 0;
  int clicks_ = 0;
  bool awaiting_ = false;
};

}  // namespace

void WatchBrowser(IWebBrowser2* browser) {
  watchedBrowser = browser;
}

void InstallDriver(Win32MainWindow& window, WindowServices& services) {
  // The driver lives as long as the process: the window's last messages may still reach it.
  auto* driver = new Driver(window);
  services.controls = TraceControls(services.controls, [driver] { driver->TemplatesInstalled(); });
}

}  // namespace ld::bench
