// The real browser view inside the real main window: what the page does with a key decides
// whether the window sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "common/file_io.h"
#include "output/qt/browser_view.h"
#include "support/scratch_dir.h"
#include "wait_for.h"
#include "window/qt/main_window.h"

namespace ld {
namespace {

using testing::WaitFor;

class ViewInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = new QtMainWindow(CreateBrowserView);
    window_->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.data()));
    view_ = dynamic_cast<BrowserView*>(window_->Control(ControlId::BrowserView));
    ASSERT_NE(view_, nullptr);
    engine_ = qobject_cast<QWebEngineView*>(view_->EngineWidget());
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override { delete window_.data(); }

  // Shows a page whose script writes each key it sees into the title, and gives it the focus.
  void ShowPage(const std::string& onKeyDown) {
    const auto page = scratch_.path() / "keys.html";
    ASSERT_TRUE(WriteWholeFile(page,
                               "<html><body style=\"height:100%\"><p>keys</p><script>"
                               "document.addEventListener('keydown', function (e) {"
                               "  document.title = 'seen ' + e.key; " +
                                   onKeyDown + "});</script></body></html>"));
    bool loaded = false;
    QObject::connect(engine_->page(), &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    view_->SetViewAddress(page.string());
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    QWidget* page_widget = engine_->focusProxy() != nullptr ? engine_->focusProxy() : engine_;
    QTest::mouseClick(page_widget, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(WaitFor([&] { return page_widget->hasFocus(); }));
  }

  void PressEscapeInThePage() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return engine_.isNull() || engine_->title() == "seen Escape"; }));
  }

  testing::ScratchDir scratch_{"ld-view-in-window"};
  QPointer<QtMainWindow> window_;
  BrowserView* view_ = nullptr;
  QPointer<QWebEngineView> engine_;
};

TEST_F(ViewInWindowTest, escapeThePageLeavesUnused_closesTheWindow) {
  ShowPage("");
  PressEscapeInThePage();
  EXPECT_TRUE(WaitFor([&] { return window_.isNull(); }, 5000));
}

TEST_F(ViewInWindowTest, escapeThePageTakes_leavesTheWindowOpen) {
  ShowPage("if (e.key === 'Escape') e.preventDefault();");
  PressEscapeInThePage();
  QTest::qWait(500);
  EXPECT_FALSE(window_.isNull());
}

}  // namespace
}  // namespace ld
