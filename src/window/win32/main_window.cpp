#include "window/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/win32/gbk_text.h"
#include "window/dpi_scaling.h"
#include "window/start_placement.h"
#include "window/win32/look/window_dpi.h"
#include "window/win32/stacking.h"
#include "window/win32/win32_bridge.h"
#include "window/win32/win32_control_access.h"
#include "window/window_definition.h"

namespace ld {
namespace {

constexpr wchar_t kWindowClass[] = L"LdPreviewMainWindow";
constexpr wchar_t kPanelClass[] = L"LdPreviewOptionsPanel";
constexpr UINT_PTR kSubclassId = 1;
// The edition list's handler runs once the list has closed on the user's choice.
constexpr UINT kEditionChosenMessage = WM_APP + 1;
// Field and opened list of the edition list together.
constexpr int kEditionListDroppedHeight = 160;
constexpr COLORREF kPanelOutline = RGB(128, 128, 128);

// Child control ids stay clear of IDOK and IDCANCEL.
int ChildId(ControlId control) {
  return 100 + static_cast<int>(control);
}

ControlId ControlOfChildId(int id) {
  return static_cast<ControlId>(id - 100);
}

COLORREF ColourRef(const Colour& colour) {
  return colour.buttonFace ? GetSysColor(COLOR_BTNFACE)
                           : RGB(colour.red, colour.green, colour.blue);
}

bool RegisterClasses(HINSTANCE instance, WNDPROC window, WNDPROC panel) {
  WNDCLASSEXW main{};
  main.cbSize = sizeof main;
  main.style = CS_DBLCLKS;
  main.lpfnWndProc = window;
  main.hInstance = instance;
  main.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  main.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszClassName = kWindowClass;
  WNDCLASSEXW options{};
  options.cbSize = sizeof options;
  options.lpfnWndProc = panel;
  options.hInstance = instance;
  options.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  options.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  options.lpszClassName = kPanelClass;
  // A second window of the process finds the classes registered already.
  const bool mainOk = RegisterClassExW(&main) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  const bool panelOk =
      RegisterClassExW(&options) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return mainOk && panelOk;
}

bool HeldDown(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

// The primary monitor and its work area (the monitor less the task bar and docked bars), in
// desktop coordinates.
StartPlacement PlacementOnPrimaryMonitor(int width, int height) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (primary == nullptr || !GetMonitorInfoW(primary, &info)) {
    // The primary screen's size, with the work area the system gives for it.
    info.rcMonitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0)) {
      info.rcWork = info.rcMonitor;
    }
  }
  const auto rect = [](const RECT& r) {
    return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  return PlaceAtStart(rect(info.rcMonitor), rect(info.rcWork), width, height);
}

}  // namespace

std::unique_ptr<Win32MainWindow> Win32MainWindow::Create(const Win32ViewFactory& makeView) {
  std::unique_ptr<Win32MainWindow> window(new Win32MainWindow());
  if (!window->Build(makeView)) {
    return nullptr;
  }
  return window;
}

Win32MainWindow::~Win32MainWindow() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
}

HWND Win32MainWindow::Control(ControlId control) const {
  return handles_[static_cast<std::size_t>(control)];
}

void Win32MainWindow::SetHooks(WindowHooks hooks) {
  hooks_ = std::move(hooks);
}

bool Win32MainWindow::Build(const Win32ViewFactory& makeView) {
  const WindowDefinition& definition = MainWindowDefinition();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance, &WindowProcedure, &PanelProcedure)) {
    return false;
  }
  // A fixed frame: caption, system menu, minimise and maximise, no sizing border. The place the
  // definition holds is not used; Start places the window. Places and sizes are scaled by the
  // DPI of the window's monitor, first guessed as the system's.
  dpi_ = SystemDpi();
  window_ = CreateWindowExW(
      0, kWindowClass, WideFromGbk(definition.title).c_str(),
      WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
      Scaled(definition.unusedLeft), Scaled(definition.unusedTop), Scaled(definition.width),
      Scaled(definition.height), nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    return false;
  }
  if (const int dpi = DpiOfWindow(window_); dpi != dpi_) {
    dpi_ = dpi;
    SetWindowPos(window_, nullptr, 0, 0, Scaled(definition.width), Scaled(definition.height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  MakeGuiFont();
  handles_[static_cast<std::size_t>(ControlId::Window)] = window_;
  codeBoxBrush_.Reset(CreateSolidBrush(ColourRef(DefinitionOf(ControlId::CodeBox).background)));

  // The panel first: the controls on it need their parent.
  const ControlDefinition& panel = DefinitionOf(ControlId::OptionsPanel);
  handles_[static_cast<std::size_t>(ControlId::OptionsPanel)] = CreateWindowExW(
      WS_EX_CONTROLPARENT, kPanelClass, L"",
      WS_CHILD | WS_CLIPSIBLINGS | (panel.visible ? WS_VISIBLE : 0), Scaled(panel.left),
      Scaled(panel.top), Scaled(panel.width), Scaled(panel.height), window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ChildId(ControlId::OptionsPanel))), instance,
      this);
  for (std::size_t i = 0; i < definition.controls.size(); ++i) {
    BuildControl(i);
  }
  const ControlDefinition& view = DefinitionOf(ControlId::BrowserView);
  if (makeView) {
    view_ = makeView(window_, Scaled(view.left), Scaled(view.top), Scaled(view.width),
                     Scaled(view.height));
  }
  if (view_ != nullptr) {
    handles_[static_cast<std::size_t>(ControlId::BrowserView)] = view_->Handle();
  }
  for (HWND handle : handles_) {
    if (handle == nullptr) {
      return false;
    }
  }

  for (const std::vector<ControlId>* stacking :
       {&definition.windowStacking, &definition.panelStacking}) {
    std::vector<HWND> frontToBack;
    for (ControlId id : *stacking) {
      frontToBack.push_back(Control(id));
    }
    StackFrontToBack(frontToBack);
  }

  direct_ = std::make_unique<Win32ControlAccess>(handles_, view_.get(), *held_, dpi_);
  for (const ControlDefinition& d : definition.controls) {
    if (d.kind == ControlKind::EditBox && d.id != ControlId::CodeBox) {
      direct_->SetText(d.id, d.text);
    }
  }
  bridge_ = std::make_shared<Win32Bridge>(window_, direct_.get(), held_);
  access_ = std::make_shared<BridgedControlAccess>(bridge_, held_);
  return true;
}

// Workers read the ticks and the edition list's selection from the held state without waiting for
// the window's thread. The window's thread renews them after every message that may change one:
// a tick set by the user, the keyboard or a program, a click's notification, and the list's
// selection set or chosen.
void Win32MainWindow::KeepChoices() {
  for (const ControlDefinition& d : MainWindowDefinition().controls) {
    if (Control(d.id) == nullptr) {
      continue;  // not built yet; BuildControl keeps each choice as it sets it
    }
    if (d.kind == ControlKind::CheckBox || d.kind == ControlKind::RadioButton) {
      held_->KeepTicked(d.id, SendMessageW(Control(d.id), BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (d.kind == ControlKind::DropDownList) {
      const LRESULT selection = SendMessageW(Control(d.id), CB_GETCURSEL, 0, 0);
      held_->KeepSelection(d.id, selection == CB_ERR ? -1 : static_cast<std::int32_t>(selection));
    }
  }
}

void Win32MainWindow::BuildControl(std::size_t index) {
  const ControlDefinition& d = MainWindowDefinition().controls[index];
  if (d.kind == ControlKind::Panel || d.kind == ControlKind::BrowserView) {
    return;
  }
  const wchar_t* windowClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD extended = 0;
  std::wstring text = WideFromGbk(d.text);
  int height = d.height;
  switch (d.kind) {
    case ControlKind::TransparentLabel:
      windowClass = L"STATIC";
      style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
      extended |= WS_EX_TRANSPARENT;
      break;
    case ControlKind::DropDownList:
      windowClass = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      height = kEditionListDroppedHeight;
      text.clear();
      break;
    case ControlKind::RadioButton:
      style |= BS_AUTORADIOBUTTON | BS_MULTILINE | BS_VCENTER | BS_LEFT;
      // The first radio button opens the one group of seven.
      if (d.id == ControlId::ShopSignRadio) {
        style |= WS_GROUP;
      }
      break;
    case ControlKind::CheckBox:
      style |= BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER | BS_LEFT;
      // The first check box ends the radio buttons' group.
      if (d.id == ControlId::RestartOption) {
        style |= WS_GROUP;
      }
      break;
    case ControlKind::PushButton:
      style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
      break;
    case ControlKind::EditBox:
      windowClass = L"EDIT";
      // Multi-line, wrapping at the right edge, a vertical scroll bar, Enter a line break; the
      // selection is hidden while the box does not have the focus.
      style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT | WS_VSCROLL;
      extended |= d.edge == Edge::ThinSunken ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE;
      if (d.id != ControlId::CodeBox) {
        text.clear();
      }
      break;
    case ControlKind::Panel:
    case ControlKind::BrowserView:
      return;
  }
  if (d.tabStop) {
    style |= WS_TABSTOP;
  }
  if (d.visible) {
    style |= WS_VISIBLE;
  }
  if (!d.enabled) {
    style |= WS_DISABLED;
  }
  HWND parent = Control(d.parent);
  HWND control = CreateWindowExW(extended, windowClass, text.c_str(), style, Scaled(d.left),
                                 Scaled(d.top), Scaled(d.width), Scaled(height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ChildId(d.id))),
                                 GetModuleHandleW(nullptr), nullptr);
  handles_[static_cast<std::size_t>(d.id)] = control;
  if (control == nullptr) {
    return;
  }

  const HFONT font = FontOf(d);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  switch (d.kind) {
    case ControlKind::DropDownList: {
      for (const Text& item : d.items) {
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(item).c_str()));
      }
      // Selecting the first item at creation raises no selection event.
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(d.selection), 0);
      held_->KeepSelection(d.id, d.selection);
      SetListRowHeight(control, font);
      SetWindowSubclass(control, &EditionListProcedure, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
      break;
    }
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      SendMessageW(control, BM_SETCHECK, d.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
      held_->KeepTicked(d.id, d.ticked);
      SetWindowSubclass(control, &ChoiceProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
      break;
    case ControlKind::EditBox:
      // No limit on the length of the text.
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
      SendMessageW(control, EM_SETSEL, 0, 0);
      if (d.id == ControlId::CodeBox) {
        SetWindowSubclass(control, &CodeBoxProcedure, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
      }
      break;
    default:
      break;
  }
}

void Win32MainWindow::Announce(const std::function<void()>& hook) {
  if (hook) {
    hook();
  }
}

int Win32MainWindow::Scaled(int pixels) const {
  return ToDevicePixels(pixels, dpi_);
}

// The default GUI font is made at the system's DPI; a window on a monitor of another DPI gets a
// copy of it at its own.
void Win32MainWindow::MakeGuiFont() {
  const int system = SystemDpi();
  if (dpi_ == system) {
    return;
  }
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  font.lfHeight = MulDiv(font.lfHeight, dpi_, system);
  guiFont_.Reset(CreateFontIndirectW(&font));
}

HFONT Win32MainWindow::FontOf(const ControlDefinition& d) {
  if (d.font.systemDefault) {
    return guiFont_ ? guiFont_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  if (!boldFont_) {
    // No face name: the system's default face at this character height and weight.
    boldFont_.Reset(CreateFontW(-Scaled(d.font.pixelHeight), 0, 0, 0, d.font.weight, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                PROOF_QUALITY, DEFAULT_PITCH, nullptr));
  }
  return boldFont_.Get();
}

// The rows of the opened list are one pixel taller than the font's normal row.
void Win32MainWindow::SetListRowHeight(HWND list, HFONT font) const {
  TEXTMETRICW metrics{};
  {
    const WindowDc dc = WindowDc::Client(list);
    const SelectedObject selected(dc.Get(), font);
    GetTextMetricsW(dc.Get(), &metrics);
  }
  SendMessageW(list, CB_SETITEMHEIGHT, 0, metrics.tmHeight + Scaled(1));
}

void Win32MainWindow::FollowDpi(int dpi, const RECT& suggested) {
  if (dpi <= 0 || direct_ == nullptr) {
    return;
  }
  // Every control's place in the definition's pixels, read at the old DPI before anything moves.
  struct Place {
    ControlId id;
    int left, top, width, height;
  };
  std::vector<Place> places;
  for (const ControlDefinition& d : MainWindowDefinition().controls) {
    // The edition list's window is its field and opened list together.
    const int height =
        d.kind == ControlKind::DropDownList ? kEditionListDroppedHeight : direct_->Height(d.id);
    places.push_back({d.id, direct_->Left(d.id), direct_->Top(d.id), direct_->Width(d.id), height});
  }
  dpi_ = dpi;
  {
    // The old fonts go once every control has its new one.
    const GdiObject<HFONT> oldBold = std::move(boldFont_);
    const GdiObject<HFONT> oldGui = std::move(guiFont_);
    MakeGuiFont();
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (d.kind != ControlKind::Panel && d.kind != ControlKind::BrowserView) {
        SendMessageW(Control(d.id), WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(d)), TRUE);
      }
      if (d.kind == ControlKind::DropDownList) {
        SetListRowHeight(Control(d.id), FontOf(d));
      }
    }
    for (const Place& p : places) {
      // The frame too: the look's edges are as wide as the DPI makes them.
      SetWindowPos(Control(p.id), nullptr, Scaled(p.left), Scaled(p.top), Scaled(p.width),
                   Scaled(p.height), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  // The size change lays the window out anew at the new DPI.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32MainWindow::Start() {
  const WindowDefinition& definition = MainWindowDefinition();
  Announce(hooks_.creationComplete);
  // The window was created at its defined outer size.
  Announce(hooks_.sizeChanged);
  started_ = true;
  const StartPlacement placement =
      PlacementOnPrimaryMonitor(Scaled(definition.width), Scaled(definition.height));
  SetWindowPos(window_, nullptr, placement.left, placement.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Too big for the work area: maximised, the size change lays it out anew.
  ShowWindow(window_, placement.maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
  UpdateWindow(window_);
  SetFocus(Control(ControlId::CodeBox));
}

int Win32MainWindow::RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool Win32MainWindow::FocusWithin(HWND ancestor) const {
  HWND focus = GetFocus();
  return ancestor != nullptr && focus != nullptr && (focus == ancestor || IsChild(ancestor, focus));
}

void Win32MainWindow::MoveTabFocus(bool backwards) {
  const std::vector<ControlId>& order = TabOrder();
  std::size_t current = order.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (FocusWithin(Control(order[i]))) {
      current = i;
    }
  }
  const std::size_t count = order.size();
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t start = current == count ? (backwards ? 0 : count - 1) : current;
    const std::size_t next = backwards ? (start + count - step) % count : (start + step) % count;
    HWND candidate = Control(order[next]);
    if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
      SetFocus(candidate);
      return;
    }
  }
}

bool Win32MainWindow::PreTranslate(MSG& message) {
  if (window_ == nullptr || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
    return false;
  }
  // With no window focused, as after the focused 按钮1 was disabled by its preview, the keys go
  // to the active window itself, as system keys; the window still holds the keyboard then.
  const bool unfocused = GetFocus() == nullptr && message.hwnd == window_;
  if (!unfocused && !FocusWithin(window_)) {
    return false;
  }
  // The view sees the keys first while it has the focus.
  const bool inView = view_ != nullptr && FocusWithin(view_->Handle());
  if (inView && view_->TranslateKey(message)) {
    return true;
  }
  constexpr LPARAM kAltDown = LPARAM{1} << 29;  // the context code of a key message
  const bool keyDown =
      message.message == WM_KEYDOWN ||
      (unfocused && message.message == WM_SYSKEYDOWN && !(message.lParam & kAltDown));
  if (!keyDown) {
    return false;
  }
  const bool held = HeldDown(VK_CONTROL) || HeldDown(VK_SHIFT) || HeldDown(VK_MENU);
  if (message.wParam == VK_ESCAPE && !held) {
    // An opened edition list closes on Esc; the window stays.
    if (FocusWithin(Control(ControlId::EditionList)) &&
        SendMessageW(Control(ControlId::EditionList), CB_GETDROPPEDSTATE, 0, 0) != 0) {
      return false;
    }
    // In the view the page sees Esc first; a page that cancels it keeps the window open.
    if (inView && view_->PageCancelsEscape(message)) {
      return true;
    }
    SendMessageW(window_, WM_CLOSE, 0, 0);
    return true;
  }
  if (message.wParam == VK_TAB && !HeldDown(VK_CONTROL) && !HeldDown(VK_MENU)) {
    MoveTabFocus(HeldDown(VK_SHIFT));
    return true;
  }
  return false;
}

LRESULT Win32MainWindow::Colour(UINT message, HDC dc, HWND control) {
  const ControlId id = ControlOfChildId(GetDlgCtrlID(control));
  if (id == ControlId::EditionLabel || id == ControlId::RegionLabel) {
    // No background of their own: the panel shows through.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  }
  if (id == ControlId::CodeBox) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, ColourRef(DefinitionOf(id).background));
    return reinterpret_cast<LRESULT>(codeBoxBrush_.Get());
  }
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Win32Bridge::CallMessage()) {
    return bridge_ != nullptr ? bridge_->Serve(lParam) : 0;
  }
  switch (message) {
    case WM_COMMAND: {
      const ControlId id = ControlOfChildId(LOWORD(wParam));
      const UINT code = HIWORD(wParam);
      if (code == BN_CLICKED || id == ControlId::EditionList) {
        KeepChoices();
      }
      // A control the user cannot use reports nothing, whoever asks it to click.
      if (lParam != 0 && !IsWindowEnabled(reinterpret_cast<HWND>(lParam))) {
        return 0;
      }
      if (code == BN_CLICKED && id == ControlId::PreviewButton) {
        Announce(hooks_.previewClicked);
      } else if (code == BN_CLICKED && id == ControlId::FullScreenButton) {
        Announce(hooks_.fullScreenClicked);
      } else if (code == BN_CLICKED && id == ControlId::ShowCodeOption) {
        Announce(hooks_.showCodeClicked);
      } else if (code == CBN_SELENDOK && id == ControlId::EditionList) {
        PostMessageW(window_, kEditionChosenMessage, 0, 0);
      }
      return 0;
    }
    case kEditionChosenMessage:
      Announce(hooks_.editionChosen);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      return Colour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the new DPI and the place Windows suggests for it.
      FollowDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SIZE:
      // Before the first show Start announces the size itself, once.
      if (started_) {
        Announce(hooks_.sizeChanged);
      }
      return 0;
    case WM_HELP:
      // F1 opens no help.
      return TRUE;
    case WM_DESTROY:
      // The controls still exist here.
      Announce(hooks_.aboutToBeDestroyed);
      if (bridge_ != nullptr) {
        bridge_->Close();
      }
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

LRESULT CALLBACK Win32MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->view_.reset();
    self->window_ = nullptr;
    self->handles_.fill(nullptr);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32MainWindow::PanelMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // Button face with a dotted grey outline along the client edge, no fill, no 3-D effect.
      const PaintDc paint(panel);
      const HDC dc = paint.Get();
      RECT client;
      GetClientRect(panel, &client);
      const GdiObject<HPEN> pen(CreatePen(PS_DOT, 1, kPanelOutline));
      const SelectedObject selectedPen(dc, pen.Get());
      const SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      // A dotted pen is one pixel wide: a thicker outline is drawn as nested rectangles.
      for (int i = 0; i < Scaled(1); ++i) {
        Rectangle(dc, client.left + i, client.top + i, client.right - i, client.bottom - i);
      }
      return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // The panel's controls report to the window, as if they were its own.
      return OnMessage(message, wParam, lParam);
    default:
      return DefWindowProcW(panel, message, wParam, lParam);
  }
}

LRESULT CALLBACK Win32MainWindow::PanelProcedure(HWND panel, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        panel, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) {
    return DefWindowProcW(panel, message, wParam, lParam);
  }
  return self->PanelMessage(panel, message, wParam, lParam);
}

LRESULT CALLBACK Win32MainWindow::EditionListProcedure(HWND list, UINT message, WPARAM wParam,
                                                       LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  // An edition is chosen only in the opened list: the closed list ignores the wheel and the keys
  // that would step its item, each of which would otherwise replace the working page.
  const bool open = SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (!open) {
    if (message == WM_MOUSEWHEEL) {
      return 0;
    }
    if (message == WM_KEYDOWN) {
      switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
          return 0;
        default:
          break;
      }
    }
    // Typed letters would pick an item by its first character.
    if (message == WM_CHAR) {
      return 0;
    }
  }
  const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
  // A selection a program sets raises no notification.
  if (message == CB_SETCURSEL) {
    reinterpret_cast<Win32MainWindow*>(self)->KeepChoices();
  }
  return result;
}

LRESULT CALLBACK Win32MainWindow::ChoiceProcedure(HWND button, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(button, &ChoiceProcedure, kSubclassId);
  }
  const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  // Every tick that changes passes here: a radio button clears the others of its group with it.
  if (message == BM_SETCHECK) {
    reinterpret_cast<Win32MainWindow*>(self)->KeepChoices();
  }
  return result;
}

LRESULT CALLBACK Win32MainWindow::CodeBoxProcedure(HWND box, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  if (message == WM_LBUTTONDBLCLK) {
    // The handler runs first; the box's own handling of the double-click goes on.
    reinterpret_cast<Win32MainWindow*>(self)->Announce(
        reinterpret_cast<Win32MainWindow*>(self)->hooks_.codeBoxDoubleClicked);
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(box, &CodeBoxProcedure, kSubclassId);
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace ld
