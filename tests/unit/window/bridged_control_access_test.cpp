#include "window/bridged_control_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/fake_controls.h"
#include "window/held_control_state.h"

namespace ld {
namespace {

using testing::FakeControls;

// Carries each access straight to a fake window and counts the crossings, as a window's thread
// would serve them while the caller waits.
class CountingCarrier : public ControlAccessCarrier {
 public:
  void Run(const std::function<void(ControlAccess&)>& access) override {
    ++crossings;
    if (closed) {
      throw WindowGone();
    }
    access(window);
  }
  FakeControls window;
  int crossings = 0;
  bool closed = false;
};

class BridgedControlAccessTest : public ::testing::Test {
 protected:
  std::shared_ptr<CountingCarrier> carrier_ = std::make_shared<CountingCarrier>();
  std::shared_ptr<HeldControlState> held_ = std::make_shared<HeldControlState>();
  BridgedControlAccess access_{carrier_, held_};
};

TEST_F(BridgedControlAccessTest, hiddenBoxesTexts_areServedOnTheCallersThreadWithoutCrossing) {
  access_.SetText(ControlId::WorkingPageBox, std::string(5000, 'p'));
  EXPECT_EQ(access_.TextLength(ControlId::WorkingPageBox), 5000u);
  EXPECT_EQ(access_.GetText(ControlId::WorkingPageBox), std::string(5000, 'p'));
  EXPECT_EQ(held_->GetText(ControlId::WorkingPageBox), std::string(5000, 'p'));
  EXPECT_EQ(carrier_->crossings, 0);
  EXPECT_TRUE(carrier_->window.Accesses().empty());
}

// What the window keeps is served at once; what it does not keep, or no longer knows, is asked of
// the control across the carrier.
TEST_F(BridgedControlAccessTest, keptStateIsServedAtOnce_theRestCrosses) {
  carrier_->window.At(ControlId::RestartOption).ticked = true;
  carrier_->window.At(ControlId::EditionList).selection = 1;
  carrier_->window.At(ControlId::CodeBox).text = "in the box";
  EXPECT_TRUE(access_.Ticked(ControlId::RestartOption));
  EXPECT_EQ(access_.Selection(ControlId::EditionList), 1);
  EXPECT_EQ(access_.GetText(ControlId::CodeBox), "in the box");
  EXPECT_EQ(carrier_->crossings, 3);

  held_->KeepTicked(ControlId::RestartOption, false);
  held_->KeepSelection(ControlId::EditionList, 0);
  held_->KeepText(ControlId::CodeBox, "kept");
  EXPECT_FALSE(access_.Ticked(ControlId::RestartOption));
  EXPECT_EQ(access_.Selection(ControlId::EditionList), 0);
  EXPECT_EQ(access_.GetText(ControlId::CodeBox), "kept");
  EXPECT_EQ(carrier_->crossings, 3);

  held_->ForgetText(ControlId::CodeBox);
  EXPECT_EQ(access_.GetText(ControlId::CodeBox), "in the box");
  EXPECT_EQ(carrier_->crossings, 4);
  // Writes to the code box always reach the control.
  access_.SetText(ControlId::CodeBox, "new");
  EXPECT_EQ(carrier_->window.At(ControlId::CodeBox).text, "new");
  EXPECT_EQ(carrier_->crossings, 5);
}

TEST_F(BridgedControlAccessTest, afterTheWindowWent_heldAndCrossingAccessesThrowWindowGone) {
  held_->KeepTicked(ControlId::RestartOption, true);
  held_->Close();
  carrier_->closed = true;
  EXPECT_THROW(access_.GetText(ControlId::WorkingPageBox), WindowGone);
  EXPECT_THROW(access_.TextLength(ControlId::WorkingPageBox), WindowGone);
  EXPECT_THROW(access_.SetText(ControlId::WorkingPageBox, "x"), WindowGone);
  EXPECT_THROW(access_.Ticked(ControlId::RestartOption), WindowGone);
  EXPECT_THROW(access_.SetEnabled(ControlId::PreviewButton, true), WindowGone);
}

}  // namespace
}  // namespace ld
