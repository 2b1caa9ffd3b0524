// The main window's behaviours both backends share, one body each, run against the backend's window
// through WindowUnderTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window/apply_layout.h"
#include "window/window_definition.h"
#include "window_under_test.h"

namespace ld::testing {
namespace {

class WindowBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks.sizeChanged = [this] { ApplyLayout(window->Access()); };
  }
  void Start() { window->Start(hooks); }
  ControlAccess& access() { return window->Access(); }

  std::unique_ptr<WindowUnderTest> window = MakeWindowUnderTest();
  WindowHooks hooks;
};

TEST_F(WindowBehaviourTest, everyControl_standsAsTheDefinitionSays) {
  Start();
  for (const ControlDefinition& d : MainWindowDefinition().controls) {
    SCOPED_TRACE("control " + std::to_string(static_cast<int>(d.id)));
    ASSERT_TRUE(window->Exists(d.id));
    EXPECT_EQ(window->ParentOf(d.id), d.parent);
    EXPECT_EQ(access().Left(d.id), d.left);
    EXPECT_EQ(access().Top(d.id), d.top);
    EXPECT_EQ(access().Width(d.id), d.width);
    // A drop-down list is as high as its font makes its closed box.
    if (d.kind != ControlKind::DropDownList) {
      EXPECT_EQ(access().Height(d.id), d.height);
    }
    EXPECT_EQ(access().Visible(d.id), d.visible);
    EXPECT_EQ(access().Enabled(d.id), d.enabled);
    EXPECT_EQ(access().Ticked(d.id), d.ticked);
    // Only a list has a selection to give.
    if (d.kind == ControlKind::DropDownList) {
      EXPECT_EQ(access().Selection(d.id), d.selection);
      EXPECT_EQ(window->ListItems(d.id), d.items);
    } else if (d.kind != ControlKind::BrowserView && d.kind != ControlKind::Panel) {
      EXPECT_EQ(access().GetText(d.id), d.text);
    }
    if (const std::optional<FontFacts> font = window->FontOf(d.id)) {
      if (d.font.systemDefault) {
        EXPECT_TRUE(font->systemDefault);
      } else {
        EXPECT_EQ(font->pixelHeight, d.font.pixelHeight);
        EXPECT_EQ(font->weight, d.font.weight);
        EXPECT_FALSE(font->italicUnderlinedOrStruckOut);
      }
    }
  }
  EXPECT_EQ(access().GetText(ControlId::Window), MainWindowDefinition().title);
  // The code box holds the help text as its 560 bytes.
  EXPECT_EQ(access().GetText(ControlId::CodeBox).size(), 560u);
}

TEST_F(WindowBehaviourTest, tab_visitsOnlyTheTabStopsThatAreVisibleAndEnabled) {
  Start();
  auto visited = [&] {
    window->Focus(ControlId::EditionList);
    std::vector<std::optional<ControlId>> seen;
    for (int i = 0; i < 5; ++i) {
      seen.push_back(window->Focused());
      window->Press(Key::Tab);
    }
    return seen;
  };
  using enum ControlId;
  using Visits = std::vector<std::optional<ControlId>>;
  // 按钮2 starts disabled; after the view the focus comes round to the first stop again.
  EXPECT_EQ(visited(), (Visits{EditionList, PreviewButton, CodeBox, BrowserView, EditionList}));
  access().SetEnabled(FullScreenButton, true);
  access().SetVisible(CodeBox, false);
  EXPECT_EQ(visited(),
            (Visits{EditionList, PreviewButton, FullScreenButton, BrowserView, EditionList}));
}

TEST_F(WindowBehaviourTest, hiddenBoxes_holdAnyBytesUnchanged) {
  Start();
  const Text odd("\x80\xff\x00<html>\xa1\r\n\n\r\xfe", 13);
  access().SetText(ControlId::MarketTemplateBox, odd);
  EXPECT_EQ(access().GetText(ControlId::MarketTemplateBox), odd);
  Text page(8u << 20, '\0');
  for (std::size_t i = 0; i < page.size(); ++i) {
    page[i] = static_cast<char>(i * 131 % 251);
  }
  access().SetText(ControlId::WorkingPageBox, page);
  EXPECT_EQ(access().GetText(ControlId::WorkingPageBox), page);
  EXPECT_EQ(access().GetText(ControlId::MarketTemplateBox), odd);
}

TEST_F(WindowBehaviourTest, editionList_isChosenOnlyInItsOpenedList_neverByWheelOrKeysWhenClosed) {
  std::vector<int> chosen;
  hooks.editionChosen = [&] { chosen.push_back(access().Selection(ControlId::EditionList)); };
  Start();
  // Every way of stepping the closed list: the wheel while the focus is elsewhere, and the keys
  // while it has the focus.
  auto tryToStep = [&] {
    window->Focus(ControlId::CodeBox);
    window->TurnWheel(ControlId::EditionList, -1);
    window->TurnWheel(ControlId::EditionList, 1);
    window->Focus(ControlId::EditionList);
    for (Key key :
         {Key::Down, Key::Up, Key::End, Key::Home, Key::PageDown, Key::PageUp, Key::LetterT}) {
      window->Press(key);
    }
  };
  tryToStep();
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(access().Selection(ControlId::EditionList), 0);

  window->ChooseInOpenedList(ControlId::EditionList, 1);
  // The item already selected counts as a choice too.
  window->ChooseInOpenedList(ControlId::EditionList, 1);
  tryToStep();
  EXPECT_EQ(chosen, (std::vector<int>{1, 1}));
  EXPECT_EQ(access().Selection(ControlId::EditionList), 1);
}

}  // namespace
}  // namespace ld::testing
