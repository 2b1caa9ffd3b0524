#include "window/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/win32/gbk_text.h"
#include "window/dpi_scaling.h"
#include "window/win32/control_windows.h"
#include "window/win32/look/window_dpi.h"
#include "window/win32/primary_monitor.h"
#include "window/win32/stacking.h"
#include "window/win32/win32_bridge.h"
#include "window/win32/win32_control_access.h"
#include "window/window_definition.h"

namespace ld {
namespace {

constexpr wchar_t kWindowClass[] = L"LdPreviewMainWindow";

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW main{};
  main.cbSize = sizeof main;
  main.style = CS_DBLCLKS;
  main.lpfnWndProc = procedure;
  main.hInstance = instance;
  main.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  main.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszClassName = kWindowClass;
  // A second window of the process finds the class registered already.
  return RegisterClassExW(&main) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool HeldDown(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

std::unique_ptr<Win32MainWindow> Win32MainWindow::Create(const Win32ViewFactory& makeView) {
  std::unique_ptr<Win32MainWindow> window(new Win32MainWindow());
  if (!window->Build(makeView)) {
    return nullptr;
  }
  return window;
}

Win32MainWindow::Win32MainWindow() = default;

// The window goes first: its controls' subclass procedures let go of the objects before these go.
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
  if (!RegisterWindowClass(instance, &WindowProcedure)) {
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
  fonts_ = Win32WindowFonts(dpi_);
  handles_[static_cast<std::size_t>(ControlId::Window)] = window_;

  // The panel first: the controls on it need their parent.
  panel_ = Win32OptionsPanel::Create(
      DefinitionOf(ControlId::OptionsPanel), window_, dpi_,
      [this](HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
        return window_ != nullptr ? OnMessage(message, wParam, lParam)
                                  : DefWindowProcW(panel, message, wParam, lParam);
      });
  if (panel_ == nullptr) {
    return false;
  }
  handles_[static_cast<std::size_t>(ControlId::OptionsPanel)] = panel_->Handle();
  for (const ControlDefinition& d : definition.controls) {
    BuildControl(d);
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
// the window's thread: each choice control keeps its copy as it changes.
void Win32MainWindow::BuildControl(const ControlDefinition& d) {
  HWND parent = Control(d.parent);
  const HFONT font = fonts_.For(d);
  HWND control = nullptr;
  switch (d.kind) {
    case ControlKind::Panel:
    case ControlKind::BrowserView:
      return;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      if (auto choice = Win32ChoiceButton::Create(d, parent, dpi_, font, *held_)) {
        control = choice->Handle();
        choices_.push_back(std::move(choice));
      }
      break;
    case ControlKind::DropDownList:
      editionList_ = Win32EditionList::Create(d, parent, dpi_, font, *held_, window_);
      control = editionList_ != nullptr ? editionList_->Handle() : nullptr;
      break;
    case ControlKind::EditBox:
      if (d.id == ControlId::CodeBox) {
        codeBox_ = Win32CodeBox::Create(d, parent, dpi_, font,
                                        [this] { Announce(hooks_.codeBoxDoubleClicked); });
        control = codeBox_ != nullptr ? codeBox_->Handle() : nullptr;
      } else {
        control = CreatePlainControl(d, parent, dpi_, font);
      }
      break;
    case ControlKind::TransparentLabel:
    case ControlKind::PushButton:
      control = CreatePlainControl(d, parent, dpi_, font);
      break;
  }
  handles_[static_cast<std::size_t>(d.id)] = control;
}

void Win32MainWindow::Announce(const std::function<void()>& hook) {
  if (hook) {
    hook();
  }
}

int Win32MainWindow::Scaled(int pixels) const {
  return ToDevicePixels(pixels, dpi_);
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
    const int height = d.kind == ControlKind::DropDownList ? Win32EditionList::kDroppedHeight
                                                           : direct_->Height(d.id);
    places.push_back({d.id, direct_->Left(d.id), direct_->Top(d.id), direct_->Width(d.id), height});
  }
  dpi_ = dpi;
  {
    // The old fonts go once every control has its new one.
    const Win32WindowFonts oldFonts = std::exchange(fonts_, Win32WindowFonts(dpi_));
    for (const ControlDefinition& d : MainWindowDefinition().controls) {
      if (d.kind != ControlKind::Panel && d.kind != ControlKind::BrowserView) {
        SendMessageW(Control(d.id), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.For(d)), TRUE);
      }
      if (d.kind == ControlKind::DropDownList) {
        editionList_->SetRowHeight(fonts_.For(d), dpi_);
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
    if (FocusWithin(Control(ControlId::EditionList)) && editionList_->IsOpen()) {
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
    return codeBox_->Colour(dc);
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

LRESULT Win32MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const ControlId id = ControlOfChildId(LOWORD(wParam));
  const UINT code = HIWORD(wParam);
  // A click may have ticked a radio button and cleared the others of its group.
  if (code == BN_CLICKED) {
    for (const auto& choice : choices_) {
      choice->KeepTick();
    }
  }
  if (id == ControlId::EditionList) {
    editionList_->KeepSelection();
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
  } else if (id == ControlId::EditionList) {
    editionList_->Notified(code);
  }
  return 0;
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == Win32Bridge::CallMessage()) {
    return bridge_ != nullptr ? bridge_->Serve(lParam) : 0;
  }
  switch (message) {
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case Win32EditionList::kChosenMessage:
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

}  // namespace ld
