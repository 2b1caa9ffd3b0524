// The browser container's answers to the engine about the untrusted page, asked for the way the
// engine asks: by QueryInterface on the client site and through its IServiceProvider. Wine has no
// HTML engine, so it never asks by itself; these tests ask and check each answer.
#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <docobj.h>
#include <gtest/gtest.h>
#include <mshtmhst.h>
#include <servprov.h>
#include <urlmon.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "output/win32/browser_container.h"
#include "output/win32/web_browser_view.h"
#include "test_window.h"

namespace ld {
namespace {

using testing::OleThread;
using testing::TestWindow;

// CGID_DocHostCommandHandler of mshtmhst.h, which no import library of the toolchain defines.
constexpr GUID kDocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
// CGID_MSHTML: a command group the host has nothing to say about.
constexpr GUID kMshtmlCommands = {
    0xde4ba900, 0x59ca, 0x11cf, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// An interface pointer that is released with the object.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  void** out() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// A container with no host window and no control, as the engine's client site.
class BrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = BrowserContainer::LiveCount();
    container_ = BrowserContainer::New();
    site_ = static_cast<IOleClientSite*>(container_);
  }
  void TearDown() override {
    site_->Release();
    EXPECT_EQ(BrowserContainer::LiveCount(), before_);
  }

  // What the engine gets when it asks the site for the interface.
  template <typename Interface>
  void Ask(REFIID iid, Held<Interface>& answer) {
    ASSERT_EQ(site_->QueryInterface(iid, answer.out()), S_OK);
    ASSERT_NE(answer.get(), nullptr);
  }

  int before_ = 0;
  BrowserContainer* container_ = nullptr;
  IOleClientSite* site_ = nullptr;
};

TEST_F(BrowserHostTest, siteAnswersTheHostInterfaces_asOneObjectWhoseReferencesBalance) {
  Held<IUnknown> identity;
  ASSERT_EQ(site_->QueryInterface(IID_IUnknown, identity.out()), S_OK);
  for (const IID& iid : {IID_IDocHostUIHandler, __uuidof(IDocHostShowUI), IID_IOleCommandTarget,
                         IID_IServiceProvider}) {
    Held<IUnknown> answer;
    ASSERT_EQ(site_->QueryInterface(iid, answer.out()), S_OK);
    ASSERT_NE(answer.get(), nullptr);
    // The same object, so the engine's references count on the container's one count.
    Held<IUnknown> again;
    ASSERT_EQ(answer->QueryInterface(IID_IUnknown, again.out()), S_OK);
    EXPECT_EQ(again.get(), identity.get());
    Held<IOleClientSite> back;
    EXPECT_EQ(answer->QueryInterface(IID_IOleClientSite, back.out()), S_OK);
  }
  // TearDown checks that the last release frees the container.
}

struct PageDialog {
  const char* what;
  DWORD type;
  LRESULT pressed;
};

TEST_F(BrowserHostTest, pageDialogs_areAnsweredWithoutShowingAnything) {
  Held<IDocHostShowUI> showUi;
  ASSERT_NO_FATAL_FAILURE(Ask(__uuidof(IDocHostShowUI), showUi));
  const PageDialog dialogs[] = {
      {"alert", MB_OK | MB_ICONWARNING, IDOK},
      {"confirm, leave page", MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {"yes or no", MB_YESNO | MB_ICONQUESTION, IDYES},
      {"yes, no or cancel", MB_YESNOCANCEL, IDYES},
      {"retry or cancel: no retry that asks again", MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
  };
  wchar_t text[] = L"页面的消息";
  wchar_t caption[] = L"Windows Internet Explorer";
  for (const PageDialog& dialog : dialogs) {
    LRESULT pressed = -1;
    // A message box would hold this thread until someone closed it.
    EXPECT_EQ(showUi->ShowMessage(nullptr, text, caption, dialog.type, nullptr, 0, &pressed), S_OK)
        << dialog.what;
    EXPECT_EQ(pressed, dialog.pressed) << dialog.what;
  }
  POINT at{10, 10};
  EXPECT_EQ(showUi->ShowHelp(nullptr, nullptr, HELP_CONTEXT, 0, at, nullptr), S_OK);
}

struct EngineCommand {
  const char* what;
  const GUID* group;
  DWORD command;
  HRESULT answer;
};

TEST_F(BrowserHostTest, scriptError_scriptsGoOnWithoutDialog_otherCommandsLeftToTheEngine) {
  Held<IOleCommandTarget> commands;
  ASSERT_NO_FATAL_FAILURE(Ask(IID_IOleCommandTarget, commands));

  VARIANT goOn;
  VariantInit(&goOn);
  EXPECT_EQ(commands->Exec(&kDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR,
                           OLECMDEXECOPT_DODEFAULT, nullptr, &goOn),
            S_OK);
  EXPECT_EQ(goOn.vt, VT_BOOL);
  EXPECT_EQ(goOn.boolVal, VARIANT_TRUE);

  const EngineCommand others[] = {
      {"another command of the host's group", &kDocHostCommandHandler, OLECMDID_SHOWFIND,
       OLECMDERR_E_NOTSUPPORTED},
      {"the standard group", nullptr, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_NOTSUPPORTED},
      {"a group the host does not know", &kMshtmlCommands, OLECMDID_SHOWSCRIPTERROR,
       OLECMDERR_E_UNKNOWNGROUP},
  };
  for (const EngineCommand& other : others) {
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(commands->Exec(other.group, other.command, OLECMDEXECOPT_DODEFAULT, nullptr, &out),
              other.answer)
        << other.what;
    EXPECT_EQ(out.vt, VT_EMPTY) << other.what;
  }
}

TEST_F(BrowserHostTest, menusAndHelp_showNothing_pageHasNoBorder) {
  Held<IDocHostUIHandler> handler;
  ASSERT_NO_FATAL_FAILURE(Ask(IID_IDocHostUIHandler, handler));
  POINT at{50, 50};
  // S_OK: the host showed the menu, so the engine shows none, on the page, a link, an image or a
  // selection.
  for (const DWORD menu :
       {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_ANCHOR, CONTEXT_MENU_IMAGE, CONTEXT_MENU_TEXTSELECT}) {
    EXPECT_EQ(handler->ShowContextMenu(menu, &at, nullptr, nullptr), S_OK) << menu;
  }
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_NE(info.dwFlags & DOCHOSTUIFLAG_DISABLE_HELP_MENU, 0u);
  EXPECT_NE(info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER, 0u);
  // Without it the engine draws the page at 96 DPI in a view of a scaled window.
  EXPECT_NE(info.dwFlags & DOCHOSTUIFLAG_DPI_AWARE, 0u);
  EXPECT_EQ(info.pchHostCss, nullptr);
  EXPECT_EQ(info.pchHostNS, nullptr);
}

struct Key {
  const char* what;
  UINT message;
  WPARAM key;
  bool ctrl;
  bool alt;
  bool swallowed;
};

// The engine's shortcuts that take the view away from the preview or open another window or
// dialog are swallowed; the keys of typing, of the page and of the window are not.
constexpr Key kKeys[] = {
    {"Alt+Left: back", WM_SYSKEYDOWN, VK_LEFT, false, true, true},
    {"Alt+Right: forward", WM_SYSKEYDOWN, VK_RIGHT, false, true, true},
    {"Alt+Home: home page", WM_SYSKEYDOWN, VK_HOME, false, true, true},
    {"browser Back key", WM_KEYDOWN, VK_BROWSER_BACK, false, false, true},
    {"Ctrl+N: new window", WM_KEYDOWN, 'N', true, false, true},
    {"Ctrl+O: open dialog", WM_KEYDOWN, 'O', true, false, true},
    {"Ctrl+L: open dialog", WM_KEYDOWN, 'L', true, false, true},
    {"Ctrl+P: print dialog", WM_KEYDOWN, 'P', true, false, true},
    {"Ctrl+F: find dialog", WM_KEYDOWN, 'F', true, false, true},
    {"Backspace: the page's text fields need it", WM_KEYDOWN, VK_BACK, false, false, false},
    {"N", WM_KEYDOWN, 'N', false, false, false},
    {"A", WM_KEYDOWN, 'A', false, false, false},
    {"Ctrl+C: copy", WM_KEYDOWN, 'C', true, false, false},
    {"Ctrl+A: select all", WM_KEYDOWN, 'A', true, false, false},
    {"Left: the caret", WM_KEYDOWN, VK_LEFT, false, false, false},
    {"Ctrl+Alt+N: AltGr types a character", WM_KEYDOWN, 'N', true, true, false},
    {"Tab: the window's focus order", WM_KEYDOWN, VK_TAB, false, false, false},
    {"Esc: closes the window", WM_KEYDOWN, VK_ESCAPE, false, false, false},
    {"F5: reloads the preview", WM_KEYDOWN, VK_F5, false, false, false},
    {"key up of Ctrl+N", WM_KEYUP, 'N', true, false, false},
};

// Sets Ctrl and Alt in the calling thread's key state, which GetKeyState reads, and restores the
// state it found.
class HeldModifiers {
 public:
  HeldModifiers(bool ctrl, bool alt) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::memcpy(state, saved_, sizeof(state));
    for (const int key : {VK_CONTROL, VK_LCONTROL}) {
      state[key] = ctrl ? 0x80 : 0;
    }
    for (const int key : {VK_MENU, VK_LMENU}) {
      state[key] = alt ? 0x80 : 0;
    }
    SetKeyboardState(state);
  }
  ~HeldModifiers() { SetKeyboardState(saved_); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE saved_[256];
};

MSG KeyMessage(HWND window, const Key& key) {
  constexpr LPARAM kAltDown = LPARAM{1} << 29;
  MSG message{};
  message.hwnd = window;
  message.message = key.message;
  message.wParam = key.key;
  message.lParam = 1 | (key.message == WM_SYSKEYDOWN && key.alt ? kAltDown : 0);
  return message;
}

TEST_F(BrowserHostTest, engineShortcuts_areSwallowed_typingAndWindowKeysAreNot) {
  Held<IDocHostUIHandler> handler;
  ASSERT_NO_FATAL_FAILURE(Ask(IID_IDocHostUIHandler, handler));
  for (const Key& key : kKeys) {
    HeldModifiers modifiers(key.ctrl, key.alt);
    MSG message = KeyMessage(nullptr, key);
    // S_OK: "the message was handled", so the engine does not act on it.
    EXPECT_EQ(handler->TranslateAccelerator(&message, nullptr, 0), key.swallowed ? S_OK : S_FALSE)
        << key.what;
  }
}

// The same keys offered by the window's loop to the view, with the control's window focused.
TEST(WebBrowserViewKeys, engineShortcuts_neverReachTheEngine_otherKeysAreLeftToIt) {
  OleThread ole;
  ASSERT_TRUE(ole.initialized());
  TestWindow window(800, 600);
  const auto view = WebBrowserView::Create(window.handle(), 0, 0, 800, 600);
  ASSERT_NE(view, nullptr);
  const HWND control = GetWindow(view->Handle(), GW_CHILD);
  ASSERT_NE(control, nullptr);
  for (const Key& key : kKeys) {
    HeldModifiers modifiers(key.ctrl, key.alt);
    MSG message = KeyMessage(control, key);
    // Wine's control uses none of these keys itself.
    EXPECT_EQ(view->TranslateKey(message), key.swallowed) << key.what;
  }
}

struct UrlAction {
  const char* what;
  DWORD action;
  bool refused;
};

TEST_F(BrowserHostTest, securityManager_refusesActiveXCrossDomainDataAndLocalFiles_leavesTheRest) {
  Held<IServiceProvider> services;
  ASSERT_NO_FATAL_FAILURE(Ask(IID_IServiceProvider, services));
  Held<IInternetSecurityManager> manager;
  ASSERT_EQ(services->QueryService(SID_SInternetSecurityManager, IID_IInternetSecurityManager,
                                   manager.out()),
            S_OK);
  ASSERT_NE(manager.get(), nullptr);

  const wchar_t page[] = L"file:///C:/预览/效果.html";
  const UrlAction actions[] = {
      {"run ActiveX", URLACTION_ACTIVEX_RUN, true},
      {"unsafe ActiveX", URLACTION_ACTIVEX_OVERRIDE_OBJECT_SAFETY, true},
      {"script ActiveX marked safe", URLACTION_SCRIPT_SAFE_ACTIVEX, true},
      {"download unsigned ActiveX", URLACTION_DOWNLOAD_UNSIGNED_ACTIVEX, true},
      {"download signed ActiveX", URLACTION_DOWNLOAD_SIGNED_ACTIVEX, true},
      {"data across domains", URLACTION_CROSS_DOMAIN_DATA, true},
      {"local path in an upload", URLACTION_HTML_INCLUDE_FILE_PATH, true},
      {"move or copy files", URLACTION_SHELL_MOVE_OR_COPY, true},
      {"file download", URLACTION_SHELL_FILE_DOWNLOAD, true},
      {"launch programs and files", URLACTION_SHELL_VERB, true},
      {"shell execute", URLACTION_SHELL_EXECUTE_HIGHRISK, true},
      {"run scripts", URLACTION_SCRIPT_RUN, false},
      {"submit forms", URLACTION_HTML_SUBMIT_FORMS, false},
      {"download fonts", URLACTION_HTML_FONT_DOWNLOAD, false},
      {"style sheet behaviours", URLACTION_BEHAVIOR_RUN, false},
      {"cookies", URLACTION_COOKIES, false},
  };
  constexpr DWORD kUntouched = 0xA5A5A5A5;
  for (const UrlAction& action : actions) {
    DWORD policy = kUntouched;
    const HRESULT answer =
        manager->ProcessUrlAction(page, action.action, reinterpret_cast<BYTE*>(&policy),
                                  sizeof(policy), nullptr, 0, PUAF_NOUI, 0);
    if (action.refused) {
      // S_FALSE: "a valid URL policy that is not URLPOLICY_ALLOW".
      EXPECT_EQ(answer, S_FALSE) << action.what;
      EXPECT_EQ(policy, static_cast<DWORD>(URLPOLICY_DISALLOW)) << action.what;
    } else {
      EXPECT_EQ(answer, INET_E_DEFAULT_ACTION) << action.what;
      EXPECT_EQ(policy, kUntouched) << action.what;
    }
  }

  // A refused action never reads as allowed, not even to a caller without room for the policy.
  BYTE tooSmall = 0;
  const HRESULT cramped = manager->ProcessUrlAction(page, URLACTION_ACTIVEX_RUN, &tooSmall,
                                                    sizeof(tooSmall), nullptr, 0, 0, 0);
  EXPECT_TRUE(FAILED(cramped)) << std::hex << cramped;

  // The zone stays the engine's, so the page's scripts run as a local page's do.
  DWORD zone = 0xA5A5A5A5;
  EXPECT_EQ(manager->MapUrlToZone(page, &zone, 0), INET_E_DEFAULT_ACTION);

  // The manager is the caller's alone: this release frees it.
  EXPECT_EQ(manager->AddRef(), 2u);
  EXPECT_EQ(manager->Release(), 1u);
}

TEST_F(BrowserHostTest, otherServices_areNotOffered) {
  Held<IServiceProvider> services;
  ASSERT_NO_FATAL_FAILURE(Ask(IID_IServiceProvider, services));
  Held<IUnknown> other;
  EXPECT_EQ(services->QueryService(IID_IWebBrowserApp, IID_IUnknown, other.out()), E_NOINTERFACE);
  EXPECT_EQ(other.get(), nullptr);
}

}  // namespace
}  // namespace ld
