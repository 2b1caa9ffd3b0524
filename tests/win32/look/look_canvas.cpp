#include "look_canvas.h"

#include <fstream>
#include <string>

#include "support/scratch_dir.h"

namespace ld {

void PrintTo(const Rgb& colour, std::ostream* out) {
  *out << "RGB(" << int{colour.r} << "," << int{colour.g} << "," << int{colour.b} << ")";
}

namespace testing {
namespace {

constexpr wchar_t kWindowClass[] = L"LdLookTestWindow";
// Far from the top left corner of the screen, where the tests park the mouse pointer so that no
// control shows the look's hover rim.
constexpr int kWindowLeft = 200;
constexpr int kWindowTop = 150;

constexpr char kVersion6Manifest[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
          processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
</assembly>
)";

HFONT MakeFont(int pixelHeight) {
  // Without smoothing, text pixels take exactly the text colour.
  return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

void RegisterWindowClass(WNDPROC proc) {
  static const bool registered = [proc] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

Rgb ToRgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

Rgb SystemColour(int index) {
  return ToRgb(GetSysColor(index));
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void PrintTo(ControlLibrary library, std::ostream* out) {
  *out << (library == ControlLibrary::kClassic ? "classic controls" : "version 6 controls");
}

void Repaint(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
}

ControlLibraryScope::ControlLibraryScope(ControlLibrary library) {
  if (library == ControlLibrary::kClassic) {
    ready_ = true;
    return;
  }
  const ScratchDir dir("look-manifest");
  const std::filesystem::path manifest = dir.path() / "controls.manifest";
  std::ofstream(manifest, std::ios::binary) << kVersion6Manifest;
  const std::wstring source = manifest.wstring();
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.lpSource = source.c_str();
  context_ = CreateActCtxW(&request);
  ready_ = context_ != INVALID_HANDLE_VALUE && ActivateActCtx(context_, &cookie_);
}

ControlLibraryScope::~ControlLibraryScope() {
  if (cookie_ != 0) {
    DeactivateActCtx(0, cookie_);
  }
  if (context_ != INVALID_HANDLE_VALUE) {
    ReleaseActCtx(context_);
  }
}

TestWindow::TestWindow(int width, int height) : labelColour_(GetSysColor(COLOR_WINDOWTEXT)) {
  RegisterWindowClass(&TestWindow::Proc);
  hwnd_ = CreateWindowExW(0, kWindowClass, L"look test", WS_POPUP | WS_CLIPCHILDREN, kWindowLeft,
                          kWindowTop, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetCursorPos(0, 0);
  UpdateWindow(hwnd_);
  fonts_.push_back(MakeFont(11));
}

TestWindow::~TestWindow() {
  DestroyWindow(hwnd_);
  PumpMessages();
  for (HFONT font : fonts_) {
    DeleteObject(font);
  }
}

HWND TestWindow::Add(const wchar_t* className, DWORD style, DWORD exStyle, RECT place,
                     const wchar_t* text) {
  HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style,
                                 place.left, place.top, place.right, place.bottom, hwnd_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.front()), TRUE);
  return control;
}

void TestWindow::SetFont(HWND control, int pixelHeight) {
  fonts_.push_back(MakeFont(pixelHeight));
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.back()), TRUE);
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_CTLCOLORSTATIC && self) {
    SetTextColor(reinterpret_cast<HDC>(wParam), self->labelColour_);
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

Snapshot Snapshot::Client(HWND window, Refresh refresh) {
  return Snapshot(window, false, refresh);
}

Snapshot Snapshot::Whole(HWND window, Refresh refresh) {
  return Snapshot(window, true, refresh);
}

Snapshot::Snapshot(HWND window, bool whole, Refresh refresh) : window_(window), whole_(whole) {
  if (refresh == Refresh::kRepaintAll) {
    Repaint(window);
  }
  PumpMessages();
  RECT area{};
  if (whole) {
    area = SizeOf(window);
  } else {
    GetClientRect(window, &area);
  }
  width_ = area.right;
  height_ = area.bottom;
  HDC source = whole ? GetWindowDC(window) : GetDC(window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(source);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  pixels_.assign(first, first + static_cast<size_t>(width_) * height_);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(window, source);
}

POINT Snapshot::Origin(HWND control) const {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT origin{rect.left, rect.top};
  if (whole_) {
    RECT window{};
    GetWindowRect(window_, &window);
    origin.x -= window.left;
    origin.y -= window.top;
  } else {
    ScreenToClient(window_, &origin);
  }
  return origin;
}

Rgb Snapshot::At(HWND control, int x, int y) const {
  const POINT origin = Origin(control);
  x += origin.x;
  y += origin.y;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return {};
  }
  const std::uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

std::vector<Rgb> Snapshot::Region(HWND control) const {
  const RECT size = SizeOf(control);
  std::vector<Rgb> region;
  for (int y = 0; y < size.bottom; ++y) {
    for (int x = 0; x < size.right; ++x) {
      region.push_back(At(control, x, y));
    }
  }
  return region;
}

RECT SizeOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace testing
}  // namespace ld
