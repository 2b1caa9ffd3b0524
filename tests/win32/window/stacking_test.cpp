#include "window/win32/stacking.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace ld {
namespace {

// A parent with five STATIC children, created in the order given by `creation` (indexes into
// the five), so each test starts from a known stacking.
class StackingTest : public ::testing::Test {
 protected:
  void Make(const std::vector<int>& creation) {
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    children_.assign(creation.size(), nullptr);
    for (int index : creation) {
      children_[index] = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent_,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
      ASSERT_NE(children_[index], nullptr);
    }
  }
  void TearDown() override {
    if (parent_ != nullptr) {
      DestroyWindow(parent_);
    }
  }
  std::vector<HWND> Stacking() const {
    std::vector<HWND> order;
    for (HWND child = GetWindow(parent_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      order.push_back(child);
    }
    return order;
  }

  HWND parent_ = nullptr;
  std::vector<HWND> children_;
};

TEST_F(StackingTest, anyCreationOrder_endsInTheGivenFrontToBackOrder) {
  const std::vector<std::vector<int>> creations = {
      {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 0, 2, 3, 4}, {0, 1, 2, 4, 3}};
  for (const std::vector<int>& creation : creations) {
    Make(creation);
    StackFrontToBack(children_);
    EXPECT_EQ(Stacking(), children_)
        << "created as " << creation[0] << creation[1] << creation[2] << creation[3] << creation[4];
    DestroyWindow(parent_);
    parent_ = nullptr;
  }
}

TEST_F(StackingTest, windowsMadeInTheirOrder_standFrontToBackAlready) {
  // What the window relies on to move nothing at its start: a new child goes below the others.
  Make({0, 1, 2, 3, 4});
  EXPECT_EQ(Stacking(), children_);
}

}  // namespace
}  // namespace ld
