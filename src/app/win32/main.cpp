// The program on Windows: create the main window hidden, run its creation, show it, process its
// messages until it is destroyed, end.
// windows.h first: the other Windows headers need what it declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/bench_mark.h"
#include "common/file_io.h"
#include "common/program_files.h"
#include "common/start_task.h"
#include "common/win32/gbk_text.h"
#include "output/win32/web_browser_view.h"
#include "output/win32/win32_shell.h"
#include "templates/wininet/http_get_wininet.h"
#include "window/win32/look/themed_look.h"
#include "window/win32/main_window.h"
#include "window/win32/win32_message_box.h"
#include "window/window_definition.h"
#include "window/window_handlers.h"

namespace {

// The WebBrowser control as the window holds its view.
class BrowserViewHost : public ld::Win32ViewHost {
 public:
  explicit BrowserViewHost(std::unique_ptr<ld::WebBrowserView> view) : view_(std::move(view)) {}
  HWND Handle() const override { return view_->Handle(); }
  bool TranslateKey(MSG& message) override { return view_->TranslateKey(message); }
  bool PageCancelsEscape(MSG& message) override { return view_->PageCancelsEscape(message); }
  void SetViewAddress(const ld::Text& address) override { view_->SetViewAddress(address); }
  ld::Text ViewAddress() override { return view_->ViewAddress(); }

 private:
  std::unique_ptr<ld::WebBrowserView> view_;
};

std::unique_ptr<ld::Win32ViewHost> MakeView(HWND parent, int left, int top, int width, int height) {
  LD_BENCH_MARK("view-creating");
  std::unique_ptr<ld::WebBrowserView> view =
      ld::WebBrowserView::Create(parent, left, top, width, height);
  if (view == nullptr) {
    return nullptr;
  }
  LD_BENCH_MARK("view-created");
  LD_BENCH_HOOK(WatchBrowser(view->Browser()));
  return std::make_unique<BrowserViewHost>(std::move(view));
}

}  // namespace

int main() {
  LD_BENCH_MARK("main");
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The view's container needs OLE on the window's thread.
  OleInitialize(nullptr);
  LD_BENCH_MARK("ole-initialised");

  std::unique_ptr<ld::Win32MainWindow> window = ld::Win32MainWindow::Create(MakeView);
  if (window == nullptr) {
    MessageBoxW(nullptr, ld::WideFromGbk(ld::kWindowNotCreatedMessage).c_str(),
                ld::WideFromGbk(ld::MainWindowDefinition().title).c_str(), MB_OK | MB_ICONERROR);
    return EXIT_FAILURE;
  }

  ld::WindowServices services;
  services.controls = window->Access();
  services.messages = std::make_shared<ld::Win32MessageBox>();
  services.shell = std::make_shared<ld::Win32Shell>();
  // The process's client lives as long as the process: held, not owned.
  services.http =
      std::shared_ptr<ld::HttpClient>(std::shared_ptr<void>(), &ld::ProcessHttpClient());
  services.themedLook = ld::ThemedLook;
  services.startTask = ld::StartTask;
  services.programFiles = ld::RunningProgramFiles;
  LD_BENCH_HOOK(InstallDriver(*window, services));
  window->SetHooks(ld::MakeWindowHandlers(services));

  window->Start();
  LD_BENCH_MARK("started");
  const int status = window->RunMessageLoop();
  // A task may still wait for the network; nothing waits for it. Only a preview's write of the
  // page, which the window's removal may have missed, is waited for and undone.
  ld::ProcessFileGate().CloseAndRemove(ld::RunningProgramFiles().previewFile);
  std::fflush(nullptr);
  std::_Exit(status);
}
