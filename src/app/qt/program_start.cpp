#include "app/qt/program_start.h"

#include <QMessageBox>
#include <exception>

#include "window/qt/qt_text.h"
#include "window/window_definition.h"

namespace ld {

// "无法创建主窗口，程序将退出。"
const Text kWindowNotCreatedMessage =
    "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xd6\xf7\xb4\xb0\xbf\xda\xa3\xac\xb3\xcc\xd0\xf2\xbd\xab\xcd"
    "\xcb\xb3\xf6\xa1\xa3";

ProgramArguments FixedProgramArguments() {
  static char name[] = "lingdan-preview";
  static char* values[] = {name, nullptr};
  static int count = 1;
  return {count, values};
}

MainWindow* CreateMainWindowOrShowError(const ViewFactory& makeView) {
  try {
    return new MainWindow(makeView);
  } catch (const std::exception&) {
    // Whatever failed, the window is not there; what is said is the same.
  }
  QMessageBox box(QMessageBox::Critical, FromGbk(MainWindowDefinition().title),
                  FromGbk(kWindowNotCreatedMessage), QMessageBox::Ok);
  box.exec();
  return nullptr;
}

}  // namespace ld
