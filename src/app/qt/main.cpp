// The program: create the main window hidden, run its creation, show it, process its messages
// until it is destroyed, end.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/bench_mark.h"
#include "app/qt/program_start.h"
#include "common/file_io.h"
#include "common/program_files.h"
#include "common/start_task.h"
#include "output/qt/browser_view.h"
#include "output/qt/qt_shell.h"
#include "templates/curl/http_get_curl.h"
#include "window/qt/main_window.h"
#include "window/qt/qt_message_box.h"
#include "window/qt/themed_look.h"
#include "window/window_handlers.h"

int main() {
  LD_BENCH_MARK("main");
#ifdef __GLIBC__
  // Each preview copies megabyte page texts between the window's thread and a task's thread. With
  // an arena per thread, each arena keeps its own free megabytes after a preview, about 6 MiB at a
  // 1 MB page; with one arena the next preview reuses the same blocks. Handing large blocks back
  // to the system instead would cost every preview about 2 ms per megabyte in page faults.
  mallopt(M_ARENA_MAX, 1);
#endif
  ld::PrepareBrowserEngine();
  const ld::ProgramArguments arguments = ld::FixedProgramArguments();
  QApplication app(arguments.count, arguments.values);
  LD_BENCH_MARK("application-created");
  // The program ends when its one window is gone, not when the last window of any kind closes:
  // the not-ready message box has no owner.
  QApplication::setQuitOnLastWindowClosed(false);

  auto* window = ld::CreateMainWindowOrShowError(ld::CreateBrowserView);
  if (window == nullptr) {
    return EXIT_FAILURE;
  }
  QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);

  ld::WindowServices services;
  services.controls = window->Access();
  services.messages = window->MessageBox();
  services.shell = std::make_shared<ld::QtShell>();
  // The process's client lives as long as the process: held, not owned.
  services.http =
      std::shared_ptr<ld::HttpClient>(std::shared_ptr<void>(), &ld::ProcessHttpClient());
  services.themedLook = ld::ThemedLook;
  services.startTask = ld::StartTask;
#ifdef __GLIBC__
  // A preview leaves megabytes of free room in the heap (the copies of the page it made). Once no
  // task has ended for a second, that room goes back to the system. Not at once after each task:
  // the next preview would then fault its pages in again, about 2 ms per megabyte here.
  QTimer trimTimer;
  trimTimer.setSingleShot(true);
  trimTimer.setInterval(1000);
  QObject::connect(&trimTimer, &QTimer::timeout, [] { malloc_trim(0); });
  services.startTask = [&trimTimer](std::function<void()> routine) {
    ld::StartTask([&trimTimer, routine = std::move(routine)] {
      routine();
      QMetaObject::invokeMethod(
          &trimTimer, [&trimTimer] { trimTimer.start(); }, Qt::QueuedConnection);
    });
  };
#endif
  services.programFiles = ld::RunningProgramFiles;
  LD_BENCH_HOOK(InstallDriver(window, services));
  window->SetHooks(ld::MakeWindowHandlers(services));

  window->Start();
  const int status = QApplication::exec();
  // A task may still wait for the network; nothing waits for it. Only a preview's write of the
  // page, which the window's removal may have missed, is waited for and undone.
  ld::ProcessFileGate().CloseAndRemove(ld::RunningProgramFiles().previewFile);
  std::fflush(nullptr);
  std::_Exit(status);
}
