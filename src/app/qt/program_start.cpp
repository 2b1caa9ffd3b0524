#include "app/qt/program_start.h"

#include <QMessageBox>
#include <exception>

#include "window/qt/qt_text.h"
#include "window/window_definition.h"

namespace ld {

ProgramArguments FixedProgramArguments() {
  static char name[] = "lingdan-preview";
  static char* values[] = {name, nullptr};
  static int count = 1;
  return {count, values};
}

QtMainWindow* CreateMainWindowOrShowError(const ViewFactory& makeView) {
  try {
    return new QtMainWindow(makeView);
  } catch (const std::exception&) {
    // Whatever failed, the window is not there; what is said is the same.
  }
  QMessageBox box(QMessageBox::Critical, FromGbk(MainWindowDefinition().title),
                  FromGbk(kWindowNotCreatedMessage), QMessageBox::Ok);
  box.exec();
  return nullptr;
}

}  // namespace ld
