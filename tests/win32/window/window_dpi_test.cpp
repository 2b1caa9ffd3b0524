// The Win32 window on a screen at 150 % (a Wine prefix at 144 DPI) and on monitors of other DPIs:
// the same layout in the definition's pixels, with every place, size and font scaled.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "window/apply_layout.h"
#include "window/dpi_scaling.h"
#include "window/win32/main_window.h"
#include "window/window_definition.h"
#include "window_test_support.h"

namespace ld {
namespace {

constexpr int kScreenDpi = 144;

using testing::PlainStandInView;
using testing::Pump;

// A control's place in its parent's client area, and its outer size, in device pixels.
RECT DevicePlace(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

LONG StockGuiFontHeight() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font.lfHeight;
}

std::string Named(const ControlDefinition& d) {
  return "control " + std::to_string(static_cast<int>(d.id));
}

class WindowDpiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // What the program's manifest declares.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
  void SetUp() override {
    // The prefix's screen is at 150 %; at 96 every check below would hold unscaled.
    ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(kScreenDpi));
    window_ = Win32MainWindow::Create([](HWND parent, int l, int t, int w, int h) {
      return std::make_unique<PlainStandInView>(parent, l, t, w, h);
    });
    ASSERT_NE(window_, nullptr);
    access_ = window_->Access();
  }
  void TearDown() override { window_.reset(); }

  // Every control stands at the definition's place and size scaled to `dpi`, control access
  // reads the definition's own values, and the fonts are the definition's at `dpi`.
  void ExpectDefinitionAt(int dpi) {
    const auto s = [dpi](int pixels) { return ToDevicePixels(pixels, dpi); };
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      SCOPED_TRACE(Named(d) + " at " + std::to_string(dpi));
      HWND control = window_->Control(d.id);
      const RECT place = DevicePlace(control);
      EXPECT_EQ(place.left, s(d.left));
      EXPECT_EQ(place.top, s(d.top));
      EXPECT_EQ(place.right - place.left, s(d.width));
      EXPECT_EQ(access_->Left(d.id), d.left);
      EXPECT_EQ(access_->Top(d.id), d.top);
      EXPECT_EQ(access_->Width(d.id), d.width);
      // The edition list's window is its field, which follows the font.
      if (d.kind != ControlKind::DropDownList) {
        EXPECT_EQ(place.bottom - place.top, s(d.height));
        EXPECT_EQ(access_->Height(d.id), d.height);
      }
      if (d.kind == ControlKind::Panel || d.kind == ControlKind::BrowserView) {
        continue;
      }
      if (d.font.systemDefault) {
        EXPECT_EQ(FontHeight(control), MulDiv(StockGuiFontHeight(), dpi, kScreenDpi));
      } else {
        EXPECT_EQ(FontHeight(control), -s(d.font.pixelHeight));
      }
    }
  }

  std::unique_ptr<Win32MainWindow> window_;
  std::shared_ptr<ControlAccess> access_;
};

TEST_F(WindowDpiTest, atTheScreensDpi_theDefinitionIsScaledByOneAndAHalf) {
  RECT outer{};
  GetWindowRect(window_->Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 1650);
  EXPECT_EQ(outer.bottom - outer.top, 1050);
  EXPECT_EQ(access_->Width(ControlId::Window), 1100);
  EXPECT_EQ(access_->Height(ControlId::Window), 700);
  ExpectDefinitionAt(kScreenDpi);
  // The bold font of 按钮1 is 12 pixels of the definition, and the default GUI font is the
  // system's, which Wine makes at the screen's DPI: 1.5 times its 96-DPI height.
  EXPECT_EQ(FontHeight(window_->Control(ControlId::PreviewButton)), -18);
}

// The layout rules work in the definition's pixels: maximised, the view, the code box, the panel
// and the buttons follow the window's size read back in them, and stand scaled.
TEST_F(WindowDpiTest, layoutRules_placeTheControls_inTheDefinitionsPixelsScaled) {
  WindowHooks hooks;
  hooks.sizeChanged = [this] { ApplyLayout(*access_); };
  window_->SetHooks(hooks);
  window_->Start();
  ShowWindow(window_->Handle(), SW_MAXIMIZE);
  Pump();
  RECT outer{};
  GetWindowRect(window_->Handle(), &outer);
  const int w = ToDefinitionPixels(outer.right - outer.left, kScreenDpi);
  const int h = ToDefinitionPixels(outer.bottom - outer.top, kScreenDpi);
  EXPECT_EQ(access_->Width(ControlId::Window), w);
  EXPECT_EQ(access_->Height(ControlId::Window), h);
  const auto s = [](int pixels) { return ToDevicePixels(pixels, kScreenDpi); };
  struct Expected {
    ControlId id;
    int left, top, width, height;
  };
  const Expected expected[] = {
      {ControlId::BrowserView, 0, 0, w, h - 70},
      {ControlId::CodeBox, 0, h - 190, w, 120},
      {ControlId::OptionsPanel, 0, h - 70, w, 40},
      {ControlId::FullScreenButton, w - 90, 5, 70, 30},
      {ControlId::PreviewButton, w - 170, 5, 70, 30},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.id));
    const RECT place = DevicePlace(window_->Control(e.id));
    EXPECT_EQ(place.left, s(e.left));
    EXPECT_EQ(place.top, s(e.top));
    EXPECT_EQ(place.right - place.left, s(e.width));
    EXPECT_EQ(place.bottom - place.top, s(e.height));
  }
}

// Moved to a monitor of another DPI, the window takes the place Windows suggests and scales
// every control and font anew; back at the first DPI all is as it was.
TEST_F(WindowDpiTest, dpiChanged_takesTheSuggestedPlace_andScalesEveryControlAndFont) {
  for (const int dpi : {192, 96, 120, kScreenDpi}) {
    SCOPED_TRACE(dpi);
    const RECT suggested{30, 40, 30 + ToDevicePixels(1100, dpi), 40 + ToDevicePixels(700, dpi)};
    SendMessageW(window_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(window_->Handle(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    EXPECT_EQ(access_->Width(ControlId::Window), 1100);
    EXPECT_EQ(access_->Height(ControlId::Window), 700);
    ExpectDefinitionAt(dpi);
  }
}

}  // namespace
}  // namespace ld
