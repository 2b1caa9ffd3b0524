// The Qt window as the shared window behaviour tests drive it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "fake_view.h"
#include "window/qt/main_window.h"
#include "window/qt/qt_text.h"
#include "window/window_definition.h"
#include "window_fixture.h"
#include "window_under_test.h"

namespace ld::testing {
namespace {

Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Tab:
      return Qt::Key_Tab;
    case Key::Down:
      return Qt::Key_Down;
    case Key::Up:
      return Qt::Key_Up;
    case Key::End:
      return Qt::Key_End;
    case Key::Home:
      return Qt::Key_Home;
    case Key::PageDown:
      return Qt::Key_PageDown;
    case Key::PageUp:
      return Qt::Key_PageUp;
    case Key::LetterT:
      return Qt::Key_T;
  }
  return Qt::Key_unknown;
}

class QtWindowUnderTest : public WindowUnderTest {
 public:
  QtWindowUnderTest()
      : window_(new QtMainWindow([](QWidget* parent) { return new FakeView(parent); })),
        access_(window_->Access()) {}
  ~QtWindowUnderTest() override { delete window_.data(); }

  ControlAccess& Access() override { return *access_; }

  void Start(const WindowHooks& hooks) override {
    window_->SetHooks(hooks);
    window_->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    // Keys reach only the active window.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.data()));
  }

  bool Exists(ControlId control) override {
    // Found by its defined name, as accessibility tools find it.
    QWidget* named = window_->findChild<QWidget*>(FromGbk(DefinitionOf(control).name));
    return named != nullptr && named == window_->Control(control);
  }

  ControlId ParentOf(ControlId control) override {
    QWidget* parent = window_->Control(control)->parentWidget();
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (window_->Control(d.id) == parent) {
        return d.id;
      }
    }
    return ControlId::Window;
  }

  std::vector<Text> ListItems(ControlId list) override {
    auto* box = static_cast<QComboBox*>(window_->Control(list));
    std::vector<Text> items;
    for (int i = 0; i < box->count(); ++i) {
      items.push_back(ToGbk(box->itemText(i)));
    }
    return items;
  }

  std::optional<FontFacts> FontOf(ControlId control) override {
    QWidget* widget = window_->Control(control);
    const QFont font = widget->font();
    return FontFacts{font == QApplication::font(widget), font.pixelSize(), font.weight(),
                     font.italic() || font.underline() || font.strikeOut()};
  }

  void Focus(ControlId control) override { window_->Control(control)->setFocus(); }

  std::optional<ControlId> Focused() override {
    QWidget* focus = QApplication::focusWidget();
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (window_->Control(d.id) == focus) {
        return d.id;
      }
    }
    return std::nullopt;
  }

  void Press(Key key) override { QTest::keyClick(QApplication::focusWidget(), QtKey(key)); }

  void TurnWheel(ControlId control, int notches) override {
    QWidget* widget = window_->Control(control);
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }

  void ChooseInOpenedList(ControlId list, int item) override {
    testing::ChooseInOpenedList(static_cast<QComboBox*>(window_->Control(list)), item);
  }

 private:
  QPointer<QtMainWindow> window_;
  std::shared_ptr<ControlAccess> access_;
};

}  // namespace

std::unique_ptr<WindowUnderTest> MakeWindowUnderTest() {
  return std::make_unique<QtWindowUnderTest>();
}

}  // namespace ld::testing
