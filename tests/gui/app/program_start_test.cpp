#include "app/qt/program_start.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "window/qt/qt_text.h"
#include "window/window_definition.h"

namespace ld {
namespace {

TEST(ProgramStartTest, argumentsHoldTheProgramsNameAlone) {
  const ProgramArguments arguments = FixedProgramArguments();
  ASSERT_EQ(arguments.count, 1);
  EXPECT_STREQ(arguments.values[0], "lingdan-preview");
  EXPECT_EQ(arguments.values[1], nullptr);
}

TEST(ProgramStartTest, windowThatCannotBeCreated_showsTheErrorMessageAndGivesNoWindow) {
  QString title, text;
  int boxes = 0;
  // Answers the box once it is open, as the user would.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      title = box->windowTitle();
      text = box->text();
      box->accept();
    }
  });
  answer.start(10);
  QtMainWindow* window = CreateMainWindowOrShowError(
      [](QWidget*) -> QWidget* { throw std::runtime_error("no engine"); });
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(ToGbk(title), MainWindowDefinition().title);
  EXPECT_EQ(ToGbk(text), kWindowNotCreatedMessage);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
}

}  // namespace
}  // namespace ld
