// The Win32 window as the shared window behaviour tests drive it.
// windows.h first: commctrl.h needs what it declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <memory>
#include <stdexcept>
#include <string>

#include "common/win32/gbk_text.h"
#include "window/win32/main_window.h"
#include "window/window_definition.h"
#include "window_test_support.h"
#include "window_under_test.h"

namespace ld::testing {
namespace {

WPARAM VirtualKey(Key key) {
  switch (key) {
    case Key::Tab:
      return VK_TAB;
    case Key::Down:
      return VK_DOWN;
    case Key::Up:
      return VK_UP;
    case Key::End:
      return VK_END;
    case Key::Home:
      return VK_HOME;
    case Key::PageDown:
      return VK_NEXT;
    case Key::PageUp:
      return VK_PRIOR;
    case Key::LetterT:
      return 'T';
  }
  return 0;
}

class Win32WindowUnderTest : public WindowUnderTest {
 public:
  Win32WindowUnderTest()
      : window_(Win32MainWindow::Create([](HWND parent, int l, int t, int w, int h) {
          return std::make_unique<PlainStandInView>(parent, l, t, w, h, true);
        })) {
    if (window_ == nullptr) {
      throw std::runtime_error("the window could not be made");
    }
    access_ = window_->Access();
  }

  ControlAccess& Access() override { return *access_; }

  void Start(const WindowHooks& hooks) override {
    window_->SetHooks(hooks);
    window_->Start();
    Pump();
  }

  bool Exists(ControlId control) override { return window_->Control(control) != nullptr; }

  ControlId ParentOf(ControlId control) override {
    HWND parent = GetParent(window_->Control(control));
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (window_->Control(d.id) == parent) {
        return d.id;
      }
    }
    return ControlId::Window;
  }

  std::vector<Text> ListItems(ControlId list) override {
    HWND box = window_->Control(list);
    std::vector<Text> items;
    const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)), L'\0');
      SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
      items.push_back(GbkFromWide(item));
    }
    return items;
  }

  std::optional<FontFacts> FontOf(ControlId control) override {
    const ControlKind kind = DefinitionOf(control).kind;
    if (kind == ControlKind::Panel || kind == ControlKind::BrowserView) {
      return std::nullopt;
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window_->Control(control), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    LOGFONTW gui{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    return FontFacts{std::wstring(font.lfFaceName) == std::wstring(gui.lfFaceName),
                     static_cast<int>(-font.lfHeight), static_cast<int>(font.lfWeight),
                     font.lfItalic || font.lfUnderline || font.lfStrikeOut};
  }

  void Focus(ControlId control) override { SetFocus(window_->Control(control)); }

  std::optional<ControlId> Focused() override {
    HWND focus = GetFocus();
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (window_->Control(d.id) == focus) {
        return d.id;
      }
    }
    return std::nullopt;
  }

  void Press(Key key) override { PressVirtualKey(VirtualKey(key)); }

  // Wine's closed list does not step on the wheel even unguarded, so here the wheel shows only that
  // nothing is chosen by it; the keys show the guard itself.
  void TurnWheel(ControlId control, int notches) override {
    HWND target = window_->Control(control);
    POINT centre{32, 10};
    ClientToScreen(target, &centre);
    SendMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA),
                 MAKELPARAM(centre.x, centre.y));
    Pump();
  }

  // In the opened list the keys move the choice, and Return takes it.
  void ChooseInOpenedList(ControlId list, int item) override {
    HWND box = window_->Control(list);
    SetFocus(box);
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == 0) {
      throw std::runtime_error("the list did not open");
    }
    PressVirtualKey(VK_HOME);
    for (int i = 0; i < item; ++i) {
      PressVirtualKey(VK_DOWN);
    }
    PressVirtualKey(VK_RETURN);
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0) {
      throw std::runtime_error("the list stayed open");
    }
  }

 private:
  // Through the window's own key handling first, as its message loop does.
  void PressVirtualKey(WPARAM key) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!window_->PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Pump();
  }

  std::unique_ptr<Win32MainWindow> window_;
  std::shared_ptr<ControlAccess> access_;
};

}  // namespace

std::unique_ptr<WindowUnderTest> MakeWindowUnderTest() {
  return std::make_unique<Win32WindowUnderTest>();
}

}  // namespace ld::testing
