#include "window/win32/control_windows.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "common/win32/gbk_text.h"
#include "window/dpi_scaling.h"

namespace ld {
namespace {

constexpr wchar_t kPanelClass[] = L"LdPreviewOptionsPanel";
constexpr UINT_PTR kSubclassId = 1;
constexpr COLORREF kPanelOutline = RGB(128, 128, 128);

struct ControlStyle {
  const wchar_t* windowClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD extended = 0;
};

ControlStyle StyleOf(const ControlDefinition& d) {
  ControlStyle s;
  switch (d.kind) {
    case ControlKind::TransparentLabel:
      s.windowClass = L"STATIC";
      s.style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
      s.extended |= WS_EX_TRANSPARENT;
      break;
    case ControlKind::DropDownList:
      s.windowClass = L"COMBOBOX";
      s.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    case ControlKind::RadioButton:
      s.style |= BS_AUTORADIOBUTTON | BS_MULTILINE | BS_VCENTER | BS_LEFT;
      // The first radio button opens the one group of seven.
      if (d.id == ControlId::ShopSignRadio) {
        s.style |= WS_GROUP;
      }
      break;
    case ControlKind::CheckBox:
      s.style |= BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER | BS_LEFT;
      // The first check box ends the radio buttons' group.
      if (d.id == ControlId::RestartOption) {
        s.style |= WS_GROUP;
      }
      break;
    case ControlKind::PushButton:
      s.style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
      break;
    case ControlKind::EditBox:
      s.windowClass = L"EDIT";
      // Multi-line, wrapping at the right edge, a vertical scroll bar, Enter a line break; the
      // selection is hidden while the box does not have the focus.
      s.style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT | WS_VSCROLL;
      s.extended |= d.edge == Edge::ThinSunken ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Panel:
    case ControlKind::BrowserView:
      break;
  }
  if (d.tabStop) {
    s.style |= WS_TABSTOP;
  }
  if (d.visible) {
    s.style |= WS_VISIBLE;
  }
  if (!d.enabled) {
    s.style |= WS_DISABLED;
  }
  return s;
}

// The control as the definition makes it, with its text (only a button, a label and the code box
// show theirs) and font. A drop-down list's window is its field and opened list together.
HWND CreateDefined(const ControlDefinition& d, HWND parent, int dpi, HFONT font, int height) {
  const ControlStyle s = StyleOf(d);
  const bool showsText = d.kind != ControlKind::DropDownList &&
                         (d.kind != ControlKind::EditBox || d.id == ControlId::CodeBox);
  const std::wstring text = showsText ? WideFromGbk(d.text) : std::wstring();
  HWND control = CreateWindowExW(s.extended, s.windowClass, text.c_str(), s.style,
                                 ToDevicePixels(d.left, dpi), ToDevicePixels(d.top, dpi),
                                 ToDevicePixels(d.width, dpi), ToDevicePixels(height, dpi), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ChildId(d.id))),
                                 GetModuleHandleW(nullptr), nullptr);
  if (control != nullptr) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (control != nullptr && d.kind == ControlKind::EditBox) {
    // No limit on the length of the text.
    SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control, EM_SETSEL, 0, 0);
  }
  return control;
}

bool RegisterPanelClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW options{};
  options.cbSize = sizeof options;
  options.lpfnWndProc = procedure;
  options.hInstance = instance;
  options.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  options.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  options.lpszClassName = kPanelClass;
  // A second window of the process finds the class registered already.
  return RegisterClassExW(&options) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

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

HWND CreatePlainControl(const ControlDefinition& d, HWND parent, int dpi, HFONT font) {
  return CreateDefined(d, parent, dpi, font, d.height);
}

// --- The options panel ---

std::unique_ptr<Win32OptionsPanel> Win32OptionsPanel::Create(const ControlDefinition& d,
                                                             HWND window, const int& dpi,
                                                             Forward forward) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterPanelClass(instance, &Procedure)) {
    return nullptr;
  }
  std::unique_ptr<Win32OptionsPanel> panel(new Win32OptionsPanel(dpi, std::move(forward)));
  panel->panel_ = CreateWindowExW(
      WS_EX_CONTROLPARENT, kPanelClass, L"",
      WS_CHILD | WS_CLIPSIBLINGS | (d.visible ? WS_VISIBLE : 0), ToDevicePixels(d.left, dpi),
      ToDevicePixels(d.top, dpi), ToDevicePixels(d.width, dpi), ToDevicePixels(d.height, dpi),
      window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ChildId(d.id))), instance, panel.get());
  if (panel->panel_ == nullptr) {
    return nullptr;
  }
  return panel;
}

Win32OptionsPanel::~Win32OptionsPanel() {
  if (panel_ != nullptr && IsWindow(panel_)) {
    SetWindowLongPtrW(panel_, GWLP_USERDATA, 0);
  }
}

void Win32OptionsPanel::Paint() {
  // Button face with a dotted grey outline along the client edge, no fill, no 3-D effect.
  const PaintDc paint(panel_);
  const HDC dc = paint.Get();
  RECT client;
  GetClientRect(panel_, &client);
  const GdiObject<HPEN> pen(CreatePen(PS_DOT, 1, kPanelOutline));
  const SelectedObject selectedPen(dc, pen.Get());
  const SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  // A dotted pen is one pixel wide: a thicker outline is drawn as nested rectangles.
  for (int i = 0; i < ToDevicePixels(1, dpi_); ++i) {
    Rectangle(dc, client.left + i, client.top + i, client.right - i, client.bottom - i);
  }
}

LRESULT CALLBACK Win32OptionsPanel::Procedure(HWND panel, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created =
        static_cast<Win32OptionsPanel*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->panel_ = panel;
    SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<Win32OptionsPanel*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(panel, message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT:
      self->Paint();
      return 0;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return self->forward_(panel, message, wParam, lParam);
    case WM_NCDESTROY:
      SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
      self->panel_ = nullptr;
      return DefWindowProcW(panel, message, wParam, lParam);
    default:
      return DefWindowProcW(panel, message, wParam, lParam);
  }
}

// --- Radio buttons and check boxes ---

std::unique_ptr<Win32ChoiceButton> Win32ChoiceButton::Create(const ControlDefinition& d,
                                                             HWND parent, int dpi, HFONT font,
                                                             HeldControlState& held) {
  std::unique_ptr<Win32ChoiceButton> choice(new Win32ChoiceButton(d.id, held));
  choice->button_ = CreateDefined(d, parent, dpi, font, d.height);
  if (choice->button_ == nullptr) {
    return nullptr;
  }
  SendMessageW(choice->button_, BM_SETCHECK, d.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  held.KeepTicked(d.id, d.ticked);
  SetWindowSubclass(choice->button_, &Procedure, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(choice.get()));
  return choice;
}

Win32ChoiceButton::~Win32ChoiceButton() {
  if (button_ != nullptr) {
    RemoveWindowSubclass(button_, &Procedure, kSubclassId);
  }
}

void Win32ChoiceButton::KeepTick() {
  held_.KeepTicked(id_, SendMessageW(button_, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

LRESULT CALLBACK Win32ChoiceButton::Procedure(HWND button, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32ChoiceButton*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(button, &Procedure, kSubclassId);
    self->button_ = nullptr;
    return DefSubclassProc(button, message, wParam, lParam);
  }
  const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  // A tick set by the user, the keyboard, a program or a radio button of the group.
  if (message == BM_SETCHECK) {
    self->KeepTick();
  }
  return result;
}

// --- The edition list ---

std::unique_ptr<Win32EditionList> Win32EditionList::Create(const ControlDefinition& d, HWND parent,
                                                           int dpi, HFONT font,
                                                           HeldControlState& held, HWND window) {
  std::unique_ptr<Win32EditionList> list(new Win32EditionList(d.id, held, window));
  list->list_ = CreateDefined(d, parent, dpi, font, kDroppedHeight);
  if (list->list_ == nullptr) {
    return nullptr;
  }
  for (const Text& item : d.items) {
    SendMessageW(list->list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromGbk(item).c_str()));
  }
  // Selecting the first item at creation raises no selection event.
  SendMessageW(list->list_, CB_SETCURSEL, static_cast<WPARAM>(d.selection), 0);
  held.KeepSelection(d.id, d.selection);
  list->SetRowHeight(font, dpi);
  SetWindowSubclass(list->list_, &Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(list.get()));
  return list;
}

Win32EditionList::~Win32EditionList() {
  if (list_ != nullptr) {
    RemoveWindowSubclass(list_, &Procedure, kSubclassId);
  }
}

bool Win32EditionList::IsOpen() const {
  return SendMessageW(list_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void Win32EditionList::Notified(UINT code) {
  if (code == CBN_SELENDOK) {
    PostMessageW(window_, kChosenMessage, 0, 0);
  }
}

void Win32EditionList::SetRowHeight(HFONT font, int dpi) {
  TEXTMETRICW metrics{};
  {
    const WindowDc dc = WindowDc::Client(list_);
    const SelectedObject selected(dc.Get(), font);
    GetTextMetricsW(dc.Get(), &metrics);
  }
  SendMessageW(list_, CB_SETITEMHEIGHT, 0, metrics.tmHeight + ToDevicePixels(1, dpi));
}

void Win32EditionList::KeepSelection() {
  const LRESULT selection = SendMessageW(list_, CB_GETCURSEL, 0, 0);
  held_.KeepSelection(id_, selection == CB_ERR ? -1 : static_cast<std::int32_t>(selection));
}

LRESULT CALLBACK Win32EditionList::Procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32EditionList*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(list, &Procedure, kSubclassId);
    self->list_ = nullptr;
    return DefSubclassProc(list, message, wParam, lParam);
  }
  if (!self->IsOpen()) {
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
    self->KeepSelection();
  }
  return result;
}

// --- The code box ---

std::unique_ptr<Win32CodeBox> Win32CodeBox::Create(const ControlDefinition& d, HWND parent, int dpi,
                                                   HFONT font,
                                                   std::function<void()> doubleClicked) {
  std::unique_ptr<Win32CodeBox> box(
      new Win32CodeBox(ColourRef(d.background), std::move(doubleClicked)));
  box->box_ = CreateDefined(d, parent, dpi, font, d.height);
  if (box->box_ == nullptr) {
    return nullptr;
  }
  SetWindowSubclass(box->box_, &Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(box.get()));
  return box;
}

Win32CodeBox::~Win32CodeBox() {
  if (box_ != nullptr) {
    RemoveWindowSubclass(box_, &Procedure, kSubclassId);
  }
}

LRESULT Win32CodeBox::Colour(HDC dc) const {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, background_);
  return reinterpret_cast<LRESULT>(brush_.Get());
}

LRESULT CALLBACK Win32CodeBox::Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32CodeBox*>(data);
  if (message == WM_LBUTTONDBLCLK && self->doubleClicked_) {
    self->doubleClicked_();
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(box, &Procedure, kSubclassId);
    self->box_ = nullptr;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace ld
