#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <utility>
#include <vector>

#include "window_fixture.h"

namespace ld::testing {
namespace {

using MainWindowTest = WindowTest;

// What the shared window tests leave to each backend: the widgets' own geometry (the drop-down
// list's height included), the list's kind, and the buttons' text colours.
TEST_F(MainWindowTest, everyWidget_hasItsDefinedGeometry_andTheListIsNotEditable) {
  StartWindow();
  for (const ControlDefinition& d : MainWindowDefinition().controls) {
    SCOPED_TRACE(FromGbk(d.name).toStdString());
    QWidget* w = Widget(d.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(d.left, d.top, d.width, d.height));
    EXPECT_EQ(w->isVisible(), d.visible);
    EXPECT_EQ(w->isEnabled(), d.enabled);
  }
  auto* list = static_cast<QComboBox*>(Widget(ControlId::EditionList));
  EXPECT_FALSE(list->isEditable());
  // Black text, greyed out while disabled.
  const QPalette buttons = Widget(ControlId::FullScreenButton)->palette();
  EXPECT_EQ(buttons.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
  EXPECT_NE(buttons.color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(MainWindowTest, window_isCentredAtItsOuterSize) {
  StartWindow();
  EXPECT_EQ(access->Width(ControlId::Window), 1100);
  EXPECT_EQ(access->Height(ControlId::Window), 700);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(access->Left(ControlId::Window), (screen.width() - 1100) / 2);
  EXPECT_EQ(access->Top(ControlId::Window), (screen.height() - 700) / 2);
  EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(MainWindowTest, hooks_runInTheirOrderAroundTheFirstShow) {
  std::vector<std::string> seen;
  hooks.creationComplete = [&] {
    seen.push_back("created, visible " + std::to_string(window->isVisible()));
  };
  hooks.sizeChanged = [&, a = access.get()] {
    seen.push_back("size " + std::to_string(a->Width(ControlId::Window)) + "x" +
                   std::to_string(a->Height(ControlId::Window)) + ", visible " +
                   std::to_string(window->isVisible()));
    ApplyLayout(*a);
  };
  window->SetHooks(hooks);
  StartWindow();
  // Before the first show: creation complete, then one size change at the defined size.
  std::vector<std::string> beforeShow;
  for (const std::string& s : seen) {
    if (s.ends_with("visible 0")) {
      beforeShow.push_back(s);
    }
  }
  EXPECT_EQ(beforeShow,
            (std::vector<std::string>{"created, visible 0", "size 1100x700, visible 0"}));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], "size 1100x700, visible 0");
}

TEST_F(MainWindowTest, resizing_placesTheControlsAsTheLayoutRulesSay) {
  StartWindow();
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1500, 1000}, Size{120, 50}, Size{1100, 700}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    access->SetWidth(ControlId::Window, s.width);
    access->SetHeight(ControlId::Window, s.height);
    QCoreApplication::processEvents();
    const int w = access->Width(ControlId::Window);
    const int h = access->Height(ControlId::Window);
    EXPECT_EQ(Widget(ControlId::BrowserView)->geometry(), QRect(0, 0, w, std::max(h - 70, 0)));
    EXPECT_EQ(Widget(ControlId::CodeBox)->geometry(), QRect(0, h - 190, w, 120));
    EXPECT_EQ(Widget(ControlId::OptionsPanel)->geometry(), QRect(0, h - 70, w, 40));
    EXPECT_EQ(Widget(ControlId::FullScreenButton)->geometry(), QRect(w - 90, 5, 70, 30));
    EXPECT_EQ(Widget(ControlId::PreviewButton)->geometry(), QRect(w - 170, 5, 70, 30));
    EXPECT_EQ(Widget(ControlId::ShowCodeOption)->geometry(), QRect(838, 14, 74, 16));
  }
  EXPECT_EQ(access->Width(ControlId::Window), 1100);
  EXPECT_EQ(Widget(ControlId::CodeBox)->y(), 510);
}

TEST_F(MainWindowTest, codeBoxCoversTheViewsFoot_untilItIsHidden) {
  StartWindow();
  auto viewColourAt = [&](QPoint p) { return window->grab().toImage().pixelColor(p); };
  const QPoint inCodeBox(550, 570);
  const QPoint aboveIt(550, 300);
  EXPECT_EQ(viewColourAt(aboveIt), FakeView::kColour);
  EXPECT_EQ(viewColourAt(inCodeBox), QColor(234, 234, 234));
  access->SetVisible(ControlId::CodeBox, false);
  EXPECT_EQ(viewColourAt(inCodeBox), FakeView::kColour);
  access->SetVisible(ControlId::CodeBox, true);
  EXPECT_EQ(viewColourAt(inCodeBox), QColor(234, 234, 234));
  // The panel is in front of everything and outlined in dotted grey.
  const QImage image = window->grab().toImage();
  int grey = 0;
  for (int x = 0; x < 40; ++x) {
    grey += image.pixelColor(x, 630) == QColor(128, 128, 128);
  }
  EXPECT_GE(grey, 10);
  EXPECT_LT(grey, 40);
}

TEST_F(MainWindowTest, escInTheCodeBox_closesAndDestroysTheWindow) {
  StartWindow();
  QWidget* code = Widget(ControlId::CodeBox);
  QTest::keyClick(code, Qt::Key_Escape, Qt::ShiftModifier);
  QTest::keyClick(code, Qt::Key_Return);
  QTest::keyClick(code, Qt::Key_F1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(destroyedHookRuns, 0);
  QTest::keyClick(code, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(destroyedHookRuns, 1);
  EXPECT_THROW(access->GetText(ControlId::CodeBox), WindowGone);
}

TEST_F(MainWindowTest, escInTheView_closesOnlyWhenThePageLeavesTheKey) {
  StartWindow();
  auto* view = static_cast<FakeView*>(Widget(ControlId::BrowserView));
  view->usesEscape = true;
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  view->usesEscape = false;
  QTest::keyClick(view, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(MainWindowTest, codeBox_givesItsTextAsGb18030WithCrLf) {
  StartWindow();
  EXPECT_EQ(access->GetText(ControlId::CodeBox), HelpText());
  EXPECT_EQ(access->GetText(ControlId::CodeBox).size(), 560u);
  // A character outside GBK, a non-breaking space and a line break.
  const Text typed = "a\xa8\xa0\r\n\x95\x32\x82\x36<b>&nbsp;</b>";
  access->SetText(ControlId::CodeBox, typed);
  auto* box = static_cast<QPlainTextEdit*>(Widget(ControlId::CodeBox));
  EXPECT_EQ(box->document()->blockCount(), 2);
  EXPECT_EQ(access->GetText(ControlId::CodeBox), typed);
  QTest::keyClicks(box, "x");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(access->GetText(ControlId::CodeBox).substr(0, 3), "x\r\n");
}

TEST_F(MainWindowTest, codeBox_showsItsSelectionOnlyWhileItHasTheFocus) {
  StartWindow();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
  auto* box = static_cast<QPlainTextEdit*>(Widget(ControlId::CodeBox));
  auto picture = [&](bool selected, QWidget* focus) {
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::Start);
    if (selected) {
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    box->setTextCursor(cursor);
    focus->setFocus();
    QCoreApplication::processEvents();
    return box->viewport()->grab().toImage();
  };
  QWidget* elsewhere = Widget(ControlId::PreviewButton);
  EXPECT_TRUE(picture(true, elsewhere) == picture(false, elsewhere));
  // With the focus the selection shows.
  EXPECT_FALSE(picture(true, box) == picture(false, box));
  EXPECT_TRUE(box->textCursor().hasSelection());
}

TEST_F(MainWindowTest, controlEvents_reachTheirHooksAfterTheControlHasChanged) {
  std::vector<std::string> seen;
  hooks.showCodeClicked = [&, a = access.get()] {
    seen.push_back("show " + std::to_string(a->Ticked(ControlId::ShowCodeOption)));
  };
  hooks.previewClicked = [&] { seen.push_back("preview"); };
  hooks.fullScreenClicked = [&] { seen.push_back("full"); };
  hooks.editionChosen = [&, a = access.get()] {
    seen.push_back("edition " + std::to_string(a->Selection(ControlId::EditionList)));
  };
  hooks.codeBoxDoubleClicked = [&, a = access.get()] {
    seen.push_back("double");
    a->SetText(ControlId::CodeBox, "");
  };
  window->SetHooks(hooks);
  StartWindow();
  QTest::mouseClick(Widget(ControlId::ShowCodeOption), Qt::LeftButton, {}, QPoint(5, 8));
  QTest::mouseClick(Widget(ControlId::PreviewButton), Qt::LeftButton);
  QTest::mouseClick(Widget(ControlId::FullScreenButton), Qt::LeftButton);  // disabled
  ChooseInOpenedList(static_cast<QComboBox*>(Widget(ControlId::EditionList)), 0);
  QTest::mouseDClick(static_cast<QPlainTextEdit*>(Widget(ControlId::CodeBox))->viewport(),
                     Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<std::string>{"show 0", "preview", "edition 0", "double"}));
  EXPECT_EQ(access->GetText(ControlId::CodeBox), "");
  EXPECT_EQ(access->Selection(ControlId::EditionList), 0);
}

TEST_F(MainWindowTest, editionList_opensByItsKeys_withoutChoosing) {
  std::vector<int> chosen;
  hooks.editionChosen = [&, a = access.get()] {
    chosen.push_back(a->Selection(ControlId::EditionList));
  };
  window->SetHooks(hooks);
  StartWindow();
  auto* list = static_cast<QComboBox*>(Widget(ControlId::EditionList));
  for (const auto& [key, held] :
       {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_Space, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
    list->setFocus();
    QTest::keyClick(list, key, held);
    EXPECT_TRUE(PumpUntil([&] { return list->view()->isVisible(); })) << key;
    list->hidePopup();
    ASSERT_TRUE(PumpUntil([&] { return !list->view()->isVisible(); }));
  }
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, radioButtons_formOneExclusiveGroup) {
  StartWindow();
  QTest::mouseClick(Widget(ControlId::FooterRadio), Qt::LeftButton, {}, QPoint(5, 8));
  int selected = 0;
  for (ControlId id = ControlId::ShopSignRadio; id <= ControlId::FooterRadio;
       id = static_cast<ControlId>(static_cast<int>(id) + 1)) {
    selected += access->Ticked(id);
  }
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(access->Ticked(ControlId::FooterRadio));
}

}  // namespace
}  // namespace ld::testing
