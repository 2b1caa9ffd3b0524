// The look at 150 % (a Wine prefix at 144 DPI): each control drawn in a window at the screen's DPI
// against the same control drawn at 96 DPI, in a window of a thread that is not DPI aware. Rings,
// rims and marks are the 96-DPI ones scaled by 1.5; the gradients between them are not compared.
#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look_canvas.h"
#include "window/dpi_scaling.h"
#include "window/look/look_scheme.h"
#include "window/win32/look/themed_look.h"

namespace ld {
namespace {

using testing::ControlLibrary;
using testing::ControlLibraryScope;
using testing::Refresh;
using testing::SizeOf;
using testing::Snapshot;
using testing::TestWindow;

constexpr int kScreenDpi = 144;

struct Control {
  const char* name;
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
  RECT place;  // left, top, width, height at 96 DPI
};

// As the window uses them: an edit box with a client edge, the drop-down list, a push button, a
// ticked check box and a selected radio button.
const Control kControls[] = {
    {"edit box", WC_EDITW, ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, {10, 10, 120, 96}},
    {"drop-down list", WC_COMBOBOXW, CBS_DROPDOWNLIST, 0, {150, 10, 64, 160}},
    {"push button", WC_BUTTONW, BS_PUSHBUTTON, 0, {10, 120, 70, 30}},
    {"check box", WC_BUTTONW, BS_AUTOCHECKBOX | BS_VCENTER, 0, {100, 120, 73, 16}},
    {"radio button", WC_BUTTONW, BS_AUTORADIOBUTTON | BS_VCENTER, 0, {100, 150, 48, 16}},
};

// The controls drawn by the look in a window of the given DPI awareness, and their pixels.
class Drawn {
 public:
  Drawn(DPI_AWARENESS_CONTEXT awareness, int dpi) : dpi_(dpi) {
    const DPI_AWARENESS_CONTEXT previous = SetThreadDpiAwarenessContext(awareness);
    window_ = std::make_unique<TestWindow>(Scaled(240), Scaled(180));
    for (const Control& c : kControls) {
      const RECT& p = c.place;
      HWND control = window_->Add(
          c.className, c.style, c.exStyle,
          {Scaled(p.left), Scaled(p.top), Scaled(p.right), Scaled(p.bottom)}, L"\x9875\x5c3e");
      if (lstrcmpW(c.className, WC_COMBOBOXW) == 0) {
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"\x96c6\x5e02\x7248"));
        SendMessageW(control, CB_SETCURSEL, 0, 0);
      }
      SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
      controls_.push_back(control);
    }
    ThemedLook(2);
    shot_.emplace(Snapshot::Client(window_->hwnd(), Refresh::kRepaintAll));
    windowDpi_ = static_cast<int>(GetDpiForWindow(controls_.front()));
    SetThreadDpiAwarenessContext(previous);
  }
  ~Drawn() { ThemedLook(0); }

  int Scaled(int pixels) const { return ToDevicePixels(pixels, dpi_); }
  int windowDpi() const { return windowDpi_; }
  HWND control(std::size_t i) const { return controls_[i]; }

  // The lengths of the first runs of one colour each, from the middle of a side inward.
  std::vector<int> Bands(std::size_t i, char side, int count) const {
    const RECT size = SizeOf(controls_[i]);
    const int w = size.right;
    const int h = size.bottom;
    int x = side == 'l' ? 0 : side == 'r' ? w - 1 : w / 2;
    int y = side == 't' ? 0 : side == 'b' ? h - 1 : h / 2;
    const int dx = side == 'l' ? 1 : side == 'r' ? -1 : 0;
    const int dy = side == 't' ? 1 : side == 'b' ? -1 : 0;
    std::vector<int> bands;
    while (static_cast<int>(bands.size()) < count && x >= 0 && x < w && y >= 0 && y < h) {
      const Rgb colour = shot_->At(controls_[i], x, y);
      int length = 0;
      while (x >= 0 && x < w && y >= 0 && y < h && shot_->At(controls_[i], x, y) == colour) {
        ++length;
        x += dx;
        y += dy;
      }
      bands.push_back(length);
    }
    return bands;
  }

  // Width and height of the smallest rectangle holding every pixel of `colour` among the
  // control's first `columns` columns; 0 by 0 when there is none.
  std::pair<int, int> Extent(std::size_t i, Rgb colour, int columns) const {
    const RECT size = SizeOf(controls_[i]);
    int left = size.right, top = size.bottom, right = -1, bottom = -1;
    for (int y = 0; y < size.bottom; ++y) {
      for (int x = 0; x < std::min<int>(columns, size.right); ++x) {
        if (shot_->At(controls_[i], x, y) == colour) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return right < 0 ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
  }

 private:
  int dpi_;
  int windowDpi_ = 0;
  std::unique_ptr<TestWindow> window_;
  std::vector<HWND> controls_;
  std::optional<Snapshot> shot_;
};

// Bands of the 96-DPI drawing as they stand at `dpi`: each boundary between them scaled.
std::vector<int> ScaledBands(const std::vector<int>& bands, int dpi) {
  std::vector<int> scaled;
  int edge = 0;
  for (int band : bands) {
    scaled.push_back(ToDevicePixels(edge + band, dpi) - ToDevicePixels(edge, dpi));
    edge += band;
  }
  return scaled;
}

class LookDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(kScreenDpi));
    ASSERT_TRUE(library_.ready());
  }
  const ControlLibraryScope library_{ControlLibrary::kVersion6};
};

TEST_F(LookDpiTest, ringsRimsAndMarks_areThe96DpiOnesScaledByOneAndAHalf) {
  const Drawn reference(DPI_AWARENESS_CONTEXT_UNAWARE, 96);
  const Drawn scaled(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, kScreenDpi);
  ASSERT_EQ(reference.windowDpi(), 96);
  ASSERT_EQ(scaled.windowDpi(), kScreenDpi);

  // The outer ring of the edit box and the drop-down list on every side (the inner one takes the
  // colour of the inside). The push button's rim on every side, with the seam above its foot.
  struct Edge {
    std::size_t control;
    const char* sides;
    int bands;
  };
  const Edge edges[] = {{0, "tlrb", 1}, {1, "tlb", 1}, {2, "tlr", 1}, {2, "b", 2}};
  for (const Edge& e : edges) {
    for (const char* side = e.sides; *side != '\0'; ++side) {
      SCOPED_TRACE(std::string(kControls[e.control].name) + ", side " + *side);
      const std::vector<int> at96 = reference.Bands(e.control, *side, e.bands);
      ASSERT_EQ(at96.size(), static_cast<std::size_t>(e.bands));
      EXPECT_EQ(scaled.Bands(e.control, *side, e.bands), ScaledBands(at96, kScreenDpi));
    }
  }

  // The edit box's edge, both rings, is as wide as its 96-DPI one scaled.
  const auto edge = [](HWND control) {
    RECT outer{};
    GetWindowRect(control, &outer);
    POINT client{0, 0};
    ClientToScreen(control, &client);
    return std::vector<int>{client.x - outer.left, client.y - outer.top};
  };
  std::vector<int> scaledEdge = edge(reference.control(0));
  for (int& width : scaledEdge) {
    width = ToDevicePixels(width, kScreenDpi);
  }
  EXPECT_EQ(edge(scaled.control(0)), scaledEdge);

  // The indicators: the check box's frame and tick, the radio button's circle and dot.
  const LookScheme colours = LookSchemeColours(2).value();
  struct Mark {
    std::size_t control;
    const char* what;
    Rgb colour;
  };
  const Mark marks[] = {
      {3, "check box frame", colours.indicatorBorder},
      {3, "tick", colours.mark},
      {4, "radio circle", colours.indicatorBorder},
      {4, "radio dot", colours.mark},
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.what);
    const auto [width, height] = reference.Extent(m.control, m.colour, 13);
    ASSERT_GT(width, 0);
    const auto [scaledWidth, scaledHeight] =
        scaled.Extent(m.control, m.colour, ToDevicePixels(13, kScreenDpi));
    // A round shape may take one pixel more or less than its 96-DPI one scaled.
    EXPECT_NEAR(scaledWidth, ToDevicePixels(width, kScreenDpi), 1);
    EXPECT_NEAR(scaledHeight, ToDevicePixels(height, kScreenDpi), 1);
  }
}

}  // namespace
}  // namespace ld
