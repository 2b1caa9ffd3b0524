#include "output/win32/web_browser_view.h"

#include <ole2.h>

#include <utility>

#include "common/win32/gbk_text.h"
#include "output/win32/browser_container.h"

namespace ld {

namespace {

constexpr wchar_t kHostClass[] = L"LdBrowserViewHost";

BrowserContainer* ContainerOf(HWND host) {
  return reinterpret_cast<BrowserContainer*>(GetWindowLongPtrW(host, GWLP_USERDATA));
}

// The host window holds a reference to its container from its first message to its last.
LRESULT CALLBACK HostProcedure(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* container =
        static_cast<BrowserContainer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    container->AttachHost(host);
    SetWindowLongPtrW(
        host, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(ComPtr<BrowserContainer>::Share(container).Detach()));
    return DefWindowProcW(host, message, wParam, lParam);
  }
  BrowserContainer* container = ContainerOf(host);
  if (container == nullptr) {
    return DefWindowProcW(host, message, wParam, lParam);
  }
  switch (message) {
    case WM_SIZE:
      container->Resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETFOCUS:
      container->Focus();
      return 0;
    case WM_DESTROY:
      // The control's window is still there, a child of this one: the control closes it.
      container->Detach();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(host, GWLP_USERDATA, 0);
      container->ForgetHost();
      {
        // The window gives back the reference it took at WM_NCCREATE.
        const ComPtr<BrowserContainer> windowsReference(container);
      }
      return DefWindowProcW(host, message, wParam, lParam);
    default:
      return DefWindowProcW(host, message, wParam, lParam);
  }
}

bool RegisterHostClass() {
  WNDCLASSEXW hostClass{};
  hostClass.cbSize = sizeof(hostClass);
  hostClass.lpfnWndProc = HostProcedure;
  hostClass.hInstance = GetModuleHandleW(nullptr);
  hostClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Before the control draws, and wherever it leaves room, the view shows white.
  hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  hostClass.lpszClassName = kHostClass;
  return RegisterClassExW(&hostClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A BSTR that frees itself; SysAllocStringLen keeps the length whatever the text holds.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text)
      : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // Takes over a BSTR a call handed out.
  static Bstr Adopt(BSTR handedOut) { return Bstr(handedOut); }
  BSTR get() const { return value_; }

 private:
  explicit Bstr(BSTR handedOut) : value_(handedOut) {}

  BSTR value_;
};

}  // namespace

std::unique_ptr<WebBrowserView> WebBrowserView::Create(HWND parent, int left, int top, int width,
                                                       int height) {
  static const bool registered = RegisterHostClass();
  if (!registered) {
    return nullptr;
  }
  ComPtr<BrowserContainer> container(BrowserContainer::New());
  // WS_CLIPSIBLINGS: the window's controls stacked over the view keep their own pixels.
  const HWND host = CreateWindowExW(
      0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
      left, top, width, height, parent, nullptr, GetModuleHandleW(nullptr), container.Get());
  if (host == nullptr) {
    return nullptr;
  }
  std::unique_ptr<WebBrowserView> view(new WebBrowserView(std::move(container)));
  if (view->container_->Embed()) {
    // The outcomes are not looked at: an engine without zoom (Wine's) still shows the page.
    IWebBrowser2* browser = view->container_->Browser();
    browser->put_Offline(VARIANT_TRUE);
    browser->put_Silent(VARIANT_TRUE);
    VARIANT textSize;
    VariantInit(&textSize);
    textSize.vt = VT_I4;
    textSize.lVal = 2;
    browser->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &textSize, nullptr);
  }
  return view;
}

WebBrowserView::WebBrowserView(ComPtr<BrowserContainer> container)
    : container_(std::move(container)) {}

WebBrowserView::~WebBrowserView() {
  if (const HWND host = container_->Host(); host != nullptr) {
    DestroyWindow(host);
  }
}

HWND WebBrowserView::Handle() const {
  return container_->Host();
}

IWebBrowser2* WebBrowserView::Browser() const {
  return container_->Browser();
}

int WebBrowserView::LiveContainers() {
  return BrowserContainer::LiveCount();
}

void WebBrowserView::SetViewAddress(const Text& address) {
  IWebBrowser2* browser = container_->Browser();
  if (browser == nullptr) {
    return;
  }
  const Bstr url(WideFromGbk(address));
  const Bstr noFrame(std::wstring{});
  const Bstr noHeaders(std::wstring{});
  // No history entry: the engine's back and forward (Backspace outside a text field among them)
  // then find no earlier preview to take the view to.
  VARIANT flags;
  VariantInit(&flags);
  flags.vt = VT_I4;
  flags.lVal = navNoHistory;
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_BSTR;
  target.bstrVal = noFrame.get();
  VARIANT postData;
  VariantInit(&postData);
  VARIANT headers;
  VariantInit(&headers);
  headers.vt = VT_BSTR;
  headers.bstrVal = noHeaders.get();
  browser->Navigate(url.get(), &flags, &target, &postData, &headers);
}

Text WebBrowserView::ViewAddress() {
  IWebBrowser2* browser = container_->Browser();
  if (browser == nullptr) {
    return {};
  }
  BSTR location = nullptr;
  if (FAILED(browser->get_LocationURL(&location)) || location == nullptr) {
    return {};
  }
  const Bstr held = Bstr::Adopt(location);
  return GbkFromWide(std::wstring_view(location, SysStringLen(location)));
}

bool WebBrowserView::TranslateKey(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
    return false;
  }
  // Keys typed into the window's other controls are theirs, never the page's.
  const HWND host = container_->Host();
  if (host == nullptr || (message.hwnd != host && !IsChild(host, message.hwnd))) {
    return false;
  }
  return container_->TranslateKey(message);
}

bool WebBrowserView::PageCancelsEscape(MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) {
    return false;
  }
  const HWND host = container_->Host();
  if (host == nullptr || (message.hwnd != host && !IsChild(host, message.hwnd))) {
    return false;
  }
  return container_->PageCancelsKey(message);
}

}  // namespace ld
