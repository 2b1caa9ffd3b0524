// The browser container's answers to the engine about the untrusted page: its dialogs, its script
// errors, the engine's shortcuts and menus, and the security manager it gets.
#include "output/win32/browser_container.h"
#include "output/win32/page_security_manager.h"

namespace ld {

namespace {

// CGID_DocHostCommandHandler of mshtmhst.h, which no import library of the toolchain defines.
constexpr GUID kDocHostCommandHandler = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

enum class Held { Nothing, Ctrl, Alt };

struct EngineShortcut {
  WPARAM key;
  Held held;
};

// Backspace is not here: the page's own text fields need it. Outside them it goes back in
// history, and the view's navigations add no history entry (navNoHistory), so there is no
// earlier page to go back to. F5 only reloads the preview.
constexpr EngineShortcut kEngineShortcuts[] = {
    {VK_LEFT, Held::Alt},              // back
    {VK_RIGHT, Held::Alt},             // forward
    {VK_HOME, Held::Alt},              // the home page
    {VK_BROWSER_BACK, Held::Nothing},  // the keyboard's own browser keys
    {VK_BROWSER_FORWARD, Held::Nothing},
    {VK_BROWSER_HOME, Held::Nothing},
    {VK_BROWSER_SEARCH, Held::Nothing},
    {'N', Held::Ctrl},  // a new browser window
    {'O', Held::Ctrl},  // the open-location dialog
    {'L', Held::Ctrl},  // the same dialog
    {'P', Held::Ctrl},  // the print dialog
    {'F', Held::Ctrl},  // the find dialog
};

constexpr LPARAM kAltDown = LPARAM{1} << 29;  // the context code of a key message

bool HeldDown(int key) {
  return GetKeyState(key) < 0;
}

// The button that lets the page go on without asking again: OK for alert, OK or Yes for confirm
// and for the prompt before leaving a page, and never a retry that would ask once more.
LRESULT GoOnAnswer(DWORD type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_ABORTRETRYIGNORE:
      return IDIGNORE;
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_CANCELTRYCONTINUE:
      return IDCONTINUE;
    default:
      return IDOK;
  }
}

}  // namespace

bool BrowserContainer::IsEngineShortcut(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
    return false;
  }
  const bool ctrl = HeldDown(VK_CONTROL);
  const bool alt = (message.lParam & kAltDown) != 0 || HeldDown(VK_MENU);
  // Ctrl and Alt together (AltGr on many keyboards) type characters.
  if (ctrl && alt) {
    return false;
  }
  const Held held = ctrl ? Held::Ctrl : alt ? Held::Alt : Held::Nothing;
  for (const EngineShortcut& shortcut : kEngineShortcuts) {
    if (message.wParam == shortcut.key && held == shortcut.held) {
      return true;
    }
  }
  return false;
}

// IDocHostUIHandler

// S_OK: the host showed its menu, so the engine shows none. The engine's menu offers "open in new
// window", back, forward, view source and print; the preview needs none of them.
HRESULT BrowserContainer::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  return S_OK;
}

// No 3-D border around the page, no help entries; everything else as the engine has it.
HRESULT BrowserContainer::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) {
    return E_POINTER;
  }
  // The page's zoom follows the window's DPI, as the window's own controls do.
  info->dwFlags =
      DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_DPI_AWARE;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

// S_FALSE: the host shows no UI of its own; the engine merges its menus into a frame that has
// none, as it did without a handler.
HRESULT BrowserContainer::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                 IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
  return S_FALSE;
}

HRESULT BrowserContainer::HideUI() {
  return S_OK;
}

HRESULT BrowserContainer::UpdateUI() {
  return S_OK;
}

HRESULT BrowserContainer::OnDocWindowActivate(BOOL) {
  return S_OK;
}

HRESULT BrowserContainer::OnFrameWindowActivate(BOOL) {
  return S_OK;
}

HRESULT BrowserContainer::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
  return S_OK;
}

// S_OK: "the message was handled", so the engine does not carry out the shortcut. Every other key
// (letters, editing keys, Tab, Esc, F5) is the page's and then the window's.
HRESULT BrowserContainer::TranslateAccelerator(LPMSG message, const GUID*, DWORD) {
  return message != nullptr && IsEngineShortcut(*message) ? S_OK : S_FALSE;
}

// S_FALSE with no key: the engine reads the user's own settings.
HRESULT BrowserContainer::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key != nullptr) {
    *key = nullptr;
  }
  return S_FALSE;
}

// E_NOTIMPL: the engine keeps its own drop target.
HRESULT BrowserContainer::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
  if (replacement != nullptr) {
    *replacement = nullptr;
  }
  return E_NOTIMPL;
}

// The page's window.external reaches nothing of the host.
HRESULT BrowserContainer::GetExternal(IDispatch** external) {
  if (external != nullptr) {
    *external = nullptr;
  }
  return E_NOTIMPL;
}

// S_FALSE: the address is not translated.
HRESULT BrowserContainer::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated != nullptr) {
    *translated = nullptr;
  }
  return S_FALSE;
}

// S_FALSE: the data object is not replaced.
HRESULT BrowserContainer::FilterDataObject(IDataObject*, IDataObject** replacement) {
  if (replacement != nullptr) {
    *replacement = nullptr;
  }
  return S_FALSE;
}

// IDocHostShowUI

// The page's alert, confirm and the prompt before it is left are answered here as the Linux view
// answers them: alert shows nothing, confirm and leaving say yes. S_OK: the host showed the
// message, so the engine shows no message box on the window's thread; *result is the button
// "pressed".
HRESULT BrowserContainer::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD type, LPOLESTR, DWORD,
                                      LRESULT* result) {
  if (result != nullptr) {
    *result = GoOnAnswer(type);
  }
  return S_OK;
}

// S_OK: the host showed the help, so the engine opens no help window.
HRESULT BrowserContainer::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*) {
  return S_OK;
}

// IOleCommandTarget

HRESULT BrowserContainer::QueryStatus(const GUID* group, ULONG count, OLECMD* commands,
                                      OLECMDTEXT*) {
  if (commands == nullptr) {
    return E_POINTER;
  }
  if (group != nullptr && *group != kDocHostCommandHandler) {
    return OLECMDERR_E_UNKNOWNGROUP;
  }
  for (ULONG i = 0; i < count; ++i) {
    const bool handled = group != nullptr && commands[i].cmdID == OLECMDID_SHOWSCRIPTERROR;
    commands[i].cmdf = handled ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
  }
  return S_OK;
}

// A script error of the page comes here before the engine would show its "An error has occurred
// on this page" dialog: S_OK shows none, and VARIANT_TRUE in pvaOut lets the page's scripts go on.
// Other commands get the engine's own handling: OLECMDERR_E_NOTSUPPORTED in a group the host
// knows, OLECMDERR_E_UNKNOWNGROUP in any other.
HRESULT BrowserContainer::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out) {
  if (group == nullptr) {
    return OLECMDERR_E_NOTSUPPORTED;
  }
  if (*group != kDocHostCommandHandler) {
    return OLECMDERR_E_UNKNOWNGROUP;
  }
  if (command != OLECMDID_SHOWSCRIPTERROR) {
    return OLECMDERR_E_NOTSUPPORTED;
  }
  if (out != nullptr) {
    VariantClear(out);
    out->vt = VT_BOOL;
    out->boolVal = VARIANT_TRUE;
  }
  return S_OK;
}

// IServiceProvider

// The engine's security manager asks the site for a custom manager to consult first.
HRESULT BrowserContainer::QueryService(REFGUID service, REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (service != SID_SInternetSecurityManager) {
    return E_NOINTERFACE;
  }
  const ComPtr<PageSecurityManager> manager(PageSecurityManager::New());
  return manager->QueryInterface(iid, object);
}

}  // namespace ld
