#include "window/win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "window/apply_layout.h"
#include "window/window_definition.h"
#include "window_test_support.h"

namespace ld {
namespace {

// What the page in the stand-in view does with Esc, kept apart from the view, which goes with the
// window.
struct StandInPage {
  bool cancelsEscape = false;
  int escapesSeen = 0;
  bool windowOpenWhenSeen = false;
};

// A plain child window in place of the browser view: it records the addresses it is given, may
// claim Esc as a key of its own, and hands Esc to a stand-in page.
class StandInView : public Win32ViewHost {
 public:
  StandInView(HWND parent, int left, int top, int width, int height, StandInPage& page)
      : page_(page) {
    handle_ =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, left,
                        top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  HWND Handle() const override { return handle_; }
  bool TranslateKey(MSG& message) override {
    return usesEscape && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE;
  }
  bool PageCancelsEscape(MSG&) override {
    ++page_.escapesSeen;
    page_.windowOpenWhenSeen = IsWindow(GetParent(handle_)) != 0;
    return page_.cancelsEscape;
  }
  void SetViewAddress(const Text& address) override { address_ = address; }
  Text ViewAddress() override { return address_; }
  bool usesEscape = false;

 private:
  StandInPage& page_;
  HWND handle_ = nullptr;
  Text address_;
};

using testing::Pump;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Win32MainWindow::Create([this](HWND parent, int l, int t, int w, int h) {
      auto view = std::make_unique<StandInView>(parent, l, t, w, h, page_);
      view_ = view.get();
      return view;
    });
    ASSERT_NE(window_, nullptr);
    access_ = window_->Access();
    hooks_.sizeChanged = [this] {
      seen_.push_back("size " + std::to_string(access_->Width(ControlId::Window)) + "x" +
                      std::to_string(access_->Height(ControlId::Window)) + ", visible " +
                      std::to_string(IsWindowVisible(window_->Handle()) != 0));
      ApplyLayout(*access_);
    };
    hooks_.aboutToBeDestroyed = [this] {
      seen_.push_back("destroyed, code box " +
                      std::to_string(IsWindow(window_->Control(ControlId::CodeBox)) != 0));
    };
  }
  // The window goes before the fixture's members its handlers reach.
  void TearDown() override { window_.reset(); }
  // A new window in place of the fixture's, for a table of cases.
  void Rebuild() {
    window_.reset();
    view_ = nullptr;
    page_ = {};
    seen_.clear();
    hooks_ = {};
    SetUp();
  }
  void Start() {
    window_->SetHooks(hooks_);
    window_->Start();
    Pump();
  }
  // A key pressed while the focus is on the control, through the window's own key handling.
  void Press(ControlId focus, WPARAM key) {
    SetFocus(window_->Control(focus));
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!window_->PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Pump();
  }
  HWND At(ControlId id) const { return window_->Control(id); }

  std::unique_ptr<Win32MainWindow> window_;
  std::shared_ptr<ControlAccess> access_;
  StandInView* view_ = nullptr;
  StandInPage page_;
  WindowHooks hooks_;
  std::vector<std::string> seen_;
};

// What the shared window tests leave to each backend: the controls' classes, styles and frames,
// and the window's frame and place.
TEST_F(Win32WindowTest, everyControl_hasTheClassAndStylesOfItsKind) {
  Start();
  const WindowDefinition& definition = MainWindowDefinition();
  for (const ControlDefinition& d : definition.controls) {
    SCOPED_TRACE(std::string(d.name.size(), '?') + " id " + std::to_string(static_cast<int>(d.id)));
    HWND control = At(d.id);
    ASSERT_NE(control, nullptr);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // A selected radio button marks itself as a Tab stop; the window's own Tab handling passes it
    // by all the same (see the Tab test).
    if (d.kind != ControlKind::RadioButton) {
      EXPECT_EQ((style & WS_TABSTOP) != 0, d.tabStop);
    }
    const std::wstring kind = ClassOf(control);
    switch (d.kind) {
      case ControlKind::TransparentLabel:
        EXPECT_EQ(kind, L"Static");
        EXPECT_NE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
        break;
      case ControlKind::DropDownList:
        EXPECT_EQ(kind, L"ComboBox");
        EXPECT_EQ(style & 0x3, CBS_DROPDOWNLIST);
        break;
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
      case ControlKind::PushButton:
        EXPECT_EQ(kind, L"Button");
        break;
      case ControlKind::EditBox:
        EXPECT_EQ(kind, L"Edit");
        EXPECT_NE(style & ES_MULTILINE, 0);
        EXPECT_NE(style & ES_WANTRETURN, 0);
        EXPECT_NE(style & WS_VSCROLL, 0);
        EXPECT_EQ(style & (ES_NOHIDESEL | ES_AUTOHSCROLL | WS_HSCROLL | ES_READONLY), 0);
        EXPECT_NE(GetWindowLongPtrW(control, GWL_EXSTYLE) &
                      (d.edge == Edge::ThinSunken ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE),
                  0);
        break;
      case ControlKind::Panel:
      case ControlKind::BrowserView:
        break;
    }
  }
  // The window: fixed frame with caption buttons, outer size, centred on the whole screen.
  HWND window = window_->Handle();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(access_->Width(ControlId::Window), 1100);
  EXPECT_EQ(access_->Height(ControlId::Window), 700);
  EXPECT_EQ(access_->Left(ControlId::Window), (GetSystemMetrics(SM_CXSCREEN) - 1100) / 2);
  EXPECT_EQ(access_->Top(ControlId::Window), (GetSystemMetrics(SM_CYSCREEN) - 700) / 2);
}

TEST_F(Win32WindowTest, stacking_isTheDefinitionsFrontToBackOrder) {
  Start();
  auto order = [&](HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      children.push_back(child);
    }
    return children;
  };
  std::vector<HWND> expected;
  for (ControlId id : MainWindowDefinition().windowStacking) {
    expected.push_back(At(id));
  }
  EXPECT_EQ(order(window_->Handle()), expected);
  expected.clear();
  for (ControlId id : MainWindowDefinition().panelStacking) {
    expected.push_back(At(id));
  }
  EXPECT_EQ(order(At(ControlId::OptionsPanel)), expected);
}

TEST_F(Win32WindowTest, sizeChanged_runsOnceBeforeTheFirstShow_atTheDefinedSize) {
  Start();
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_[0], "size 1100x700, visible 0");
  EXPECT_EQ(std::count_if(seen_.begin(), seen_.end(),
                          [](const std::string& s) { return s.ends_with("visible 0"); }),
            1);
  // The layout rules at the defined size give the defined layout.
  EXPECT_EQ(access_->Top(ControlId::OptionsPanel), 630);
  EXPECT_EQ(access_->Left(ControlId::PreviewButton), 930);
}

TEST_F(Win32WindowTest, codeBox_crossesAsGbkWithCrLf) {
  Start();
  // "店招" and a line break, then a long text past the edit box's default limit.
  const Text typed = "a\xb5\xea\xd5\xd0\r\n<b>&nbsp;</b>" + Text(70000, 'x');
  access_->SetText(ControlId::CodeBox, typed);
  EXPECT_EQ(access_->GetText(ControlId::CodeBox), typed);
}

TEST_F(Win32WindowTest, notifications_reachTheirHandlers_afterTheControlHasChanged) {
  std::vector<std::string> events;
  hooks_.previewClicked = [&] { events.push_back("preview"); };
  hooks_.fullScreenClicked = [&] { events.push_back("full"); };
  hooks_.showCodeClicked = [&] {
    events.push_back("show " + std::to_string(access_->Ticked(ControlId::ShowCodeOption)));
  };
  hooks_.editionChosen = [&] {
    events.push_back("edition " + std::to_string(access_->Selection(ControlId::EditionList)));
  };
  hooks_.codeBoxDoubleClicked = [&] {
    events.push_back("double");
    access_->SetText(ControlId::CodeBox, "");
  };
  Start();
  SendMessageW(At(ControlId::ShowCodeOption), BM_CLICK, 0, 0);
  SendMessageW(At(ControlId::PreviewButton), BM_CLICK, 0, 0);
  SendMessageW(At(ControlId::FullScreenButton), BM_CLICK, 0, 0);  // disabled: nothing
  SendMessageW(At(ControlId::CodeBox), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"show 0", "preview", "double"}));
  EXPECT_EQ(access_->GetText(ControlId::CodeBox), "");
}

TEST_F(Win32WindowTest, escape_closesTheWindowWhereverTheFocusIs_unlessTheViewUsesIt) {
  Start();
  view_->usesEscape = true;
  Press(ControlId::BrowserView, VK_ESCAPE);
  EXPECT_TRUE(window_->Alive());
  // Return and F1 mean nothing to the window.
  Press(ControlId::PreviewButton, VK_RETURN);
  Press(ControlId::PreviewButton, VK_F1);
  EXPECT_TRUE(window_->Alive());
  Press(ControlId::CodeBox, VK_ESCAPE);
  EXPECT_FALSE(window_->Alive());
  EXPECT_EQ(seen_.back(), "destroyed, code box 1");
  EXPECT_THROW(access_->GetText(ControlId::CodeBox), WindowGone);
}

// A page's own Esc handler (a lightbox closing) runs before the window decides; the window closes
// only when the page did not cancel the key. Elsewhere Esc never reaches the page.
TEST_F(Win32WindowTest, escapeInTheView_reachesThePageFirst_andClosesOnlyIfThePageLeftItAlone) {
  struct Case {
    const char* what;
    ControlId focus;
    bool viewUsesKey, pageCancels;
    bool staysOpen;
    int escapesToPage;
  };
  const Case cases[] = {
      {"page cancels Esc", ControlId::BrowserView, false, true, true, 1},
      {"page leaves Esc alone", ControlId::BrowserView, false, false, false, 1},
      {"view uses Esc as its own key", ControlId::BrowserView, true, true, true, 0},
      {"focus in the code box", ControlId::CodeBox, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild();
    Start();
    view_->usesEscape = c.viewUsesKey;
    page_.cancelsEscape = c.pageCancels;
    Press(c.focus, VK_ESCAPE);
    EXPECT_EQ(window_->Alive(), c.staysOpen);
    EXPECT_EQ(page_.escapesSeen, c.escapesToPage);
    if (c.escapesToPage > 0) {
      EXPECT_TRUE(page_.windowOpenWhenSeen);
    }
  }
}

// A preview disables 按钮1, which has the focus after its click: the focus goes with it, and the
// system hands the next keys to the active window itself, as system keys. Esc still closes.
TEST_F(Win32WindowTest, escape_closesTheWindow_whenTheFocusedButtonWasDisabled) {
  Start();
  SetForegroundWindow(window_->Handle());
  SetFocus(At(ControlId::PreviewButton));
  access_->SetEnabled(ControlId::PreviewButton, false);
  Pump();
  ASSERT_EQ(GetFocus(), nullptr);
  INPUT keys[2] = {};
  keys[0].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_ESCAPE;
  keys[1] = keys[0];
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  // The window's own message loop, for half a second at most.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (window_->Alive() && std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!window_->PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(window_->Alive());
}

// Workers read the ticks and the edition list's selection without waiting for the window's
// thread: here it does not serve them at all. Whatever changed a choice, they read what the
// controls show.
TEST_F(Win32WindowTest, workersReadTheChoicesAsTheControlsShowThem_withoutWaitingForTheWindow) {
  Start();
  const std::vector<ControlId> ticks = {
      ControlId::ShopSignRadio, ControlId::NavigationRadio,  ControlId::PageHeaderRadio,
      ControlId::WideAreaRadio, ControlId::RightColumnRadio, ControlId::LeftColumnRadio,
      ControlId::FooterRadio,   ControlId::RestartOption,    ControlId::ShowCodeOption};
  HWND list = At(ControlId::EditionList);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"nothing yet", [] {}},
      {"the restart box clicked",
       [&] { SendMessageW(At(ControlId::RestartOption), BM_CLICK, 0, 0); }},
      {"the footer's radio button clicked",
       [&] { SendMessageW(At(ControlId::FooterRadio), BM_CLICK, 0, 0); }},
      {"the navigation's radio button clicked with the mouse",
       [&] {
         HWND radio = At(ControlId::NavigationRadio);
         SendMessageW(radio, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         SendMessageW(radio, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
       }},
      {"a tick set by a program",
       [&] { SendMessageW(At(ControlId::ShowCodeOption), BM_SETCHECK, BST_UNCHECKED, 0); }},
      {"the selection set by a program", [&] { SendMessageW(list, CB_SETCURSEL, 1, 0); }},
      {"the first item chosen in the opened list",
       [&] {
         SetFocus(list);
         SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
         Pump();
         Press(ControlId::EditionList, VK_HOME);
         Press(ControlId::EditionList, VK_RETURN);
       }},
  };
  for (const Change& change : changes) {
    change.make();
    Pump();
    std::vector<bool> shown;
    for (ControlId id : ticks) {
      shown.push_back(SendMessageW(At(id), BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
    const auto shownSelection = static_cast<std::int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0));

    std::vector<bool> read;
    std::int32_t readSelection = -2;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      for (ControlId id : ticks) {
        read.push_back(access_->Ticked(id));
      }
      readSelection = access_->Selection(ControlId::EditionList);
      done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool servedWithoutTheWindow = done;
    while (!done) {
      Pump(std::chrono::milliseconds(10));  // lets a worker that did cross go
    }
    worker.join();
    EXPECT_TRUE(servedWithoutTheWindow) << change.what << ": the worker waited for the window";
    EXPECT_EQ(read, shown) << change.what;
    EXPECT_EQ(readSelection, shownSelection) << change.what;
  }
  // The changes did change what the controls show.
  EXPECT_EQ(SendMessageW(At(ControlId::NavigationRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(At(ControlId::FooterRadio), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(At(ControlId::RestartOption), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(Win32WindowTest, workersAccessTheControls_untilTheWindowGoes_thenMeetWindowGone) {
  Start();
  std::atomic<int> gone{0};
  std::atomic<int> accesses{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 16; ++i) {
    workers.emplace_back([&, i] {
      try {
        for (;;) {
          access_->SetText(ControlId::CurrentSpacerBox, std::to_string(i));
          access_->GetText(ControlId::WorkingPageBox);
          access_->SetEnabled(ControlId::PreviewButton, i % 2 == 0);
          access_->Ticked(ControlId::RestartOption);
          ++accesses;
        }
      } catch (const WindowGone&) {
        ++gone;
      }
    });
  }
  // The window's thread keeps serving them, then the window is destroyed under them.
  Pump(std::chrono::milliseconds(300));
  const int before = accesses.load();
  DestroyWindow(window_->Handle());
  // Nothing here waits for a worker: the workers end on their own.
  while (gone.load() < 16) {
    Pump(std::chrono::milliseconds(10));
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  EXPECT_GT(before, 16);
  EXPECT_EQ(gone.load(), 16);
  EXPECT_FALSE(window_->Alive());
}

}  // namespace
}  // namespace ld
