// The browser view under Wine. Wine has no HTML engine here, so the control draws nothing: these
// tests check what it does report (its windows, settings, navigations and location), not pixels.
#include "output/win32/web_browser_view.h"

#include <exdispid.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/program_files.h"
#include "common/win32/scoped_handles.h"
#include "output/win32/dispatch_sink.h"
#include "output/win32/new_window_refusal.h"
#include "support/scratch_dir.h"
#include "test_window.h"

namespace ld {
namespace {

using testing::OleThread;
using testing::PumpMessagesFor;
using testing::PumpMessagesUntil;
using testing::TestWindow;

constexpr DWORD kNavigationTimeoutMs = 10000;

// Listens to the control's events and keeps the address of every navigation it begins.
// It lives on the test's stack.
class NavigationRecorder final : public DispatchSink<IDispatch, LastRelease::LeavesAlone> {
 public:
  explicit NavigationRecorder(IWebBrowser2* browser) : DispatchSink(DIID_DWebBrowserEvents2) {
    ComPtr<IConnectionPointContainer> points;
    if (browser != nullptr &&
        SUCCEEDED(points.Keep(
            browser->QueryInterface(IID_IConnectionPointContainer, points.PutVoid()))) &&
        SUCCEEDED(
            point_.Keep(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point_.Put()))) &&
        FAILED(point_->Advise(static_cast<IDispatch*>(this), &cookie_))) {
      point_.Reset();
    }
  }
  ~NavigationRecorder() override {
    if (point_) {
      point_->Unadvise(cookie_);
    }
  }

  bool connected() const { return static_cast<bool>(point_); }
  const std::vector<std::wstring>& begun() const { return begun_; }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (id != DISPID_BEFORENAVIGATE2 || parameters->cArgs < 2) {
      return S_OK;
    }
    // Arguments come last first: the address is the second from the end.
    const VARIANT* url = &parameters->rgvarg[parameters->cArgs - 2];
    if (url->vt == (VT_BYREF | VT_VARIANT)) {
      url = url->pvarVal;
    }
    begun_.push_back(url->vt == VT_BSTR && url->bstrVal != nullptr ? url->bstrVal : L"");
    return S_OK;
  }

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
  std::vector<std::wstring> begun_;
};

RECT ClientArea(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  return area;
}

// The place of a child window in its parent's client area.
RECT PlaceInParent(HWND child) {
  RECT place{};
  GetWindowRect(child, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Whether a location names the file at that GBK path, in whichever URL form the control chose:
// "file://C:\dir\file.html" (Wine) or "file:///C:/dir%20name/file.html".
bool NamesFile(Text location, const Text& path) {
  for (std::size_t at = location.find("%20"); at != Text::npos; at = location.find("%20", at)) {
    location.replace(at, 3, " ");
  }
  for (char& c : location) {
    if (c == '/') {
      c = '\\';
    }
  }
  return location.starts_with("file:") && location.ends_with(path);
}

class WebBrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ole_.initialized()); }

  // The preview page in a directory whose name has Chinese characters and a space.
  std::filesystem::path WritePage(const std::wstring& name) {
    const std::filesystem::path directory = scratch_.path() / L"预览 目录";
    std::filesystem::create_directories(directory);
    const std::filesystem::path page = directory / name;
    std::ofstream(page, std::ios::binary) << "<html><body>preview</body></html>";
    return page;
  }

  OleThread ole_;
  testing::ScratchDir scratch_{"view"};
  TestWindow window_{1100, 700};
};

TEST_F(WebBrowserViewTest, created_isChildTabStopFilledByControlWithNothingLoaded) {
  const auto view = WebBrowserView::Create(window_.handle(), 10, 20, 400, 300);
  ASSERT_NE(view, nullptr);
  const HWND host = view->Handle();
  ASSERT_TRUE(IsWindow(host));
  EXPECT_EQ(GetParent(host), window_.handle());
  const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
  for (const LONG_PTR bit : {WS_CHILD, WS_VISIBLE, WS_TABSTOP, WS_CLIPCHILDREN}) {
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  }
  const RECT place = PlaceInParent(host);
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.top, 20);
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 300);

  const HWND control = GetWindow(host, GW_CHILD);
  ASSERT_NE(control, nullptr);
  const RECT controlPlace = PlaceInParent(control);
  EXPECT_EQ(controlPlace.left, 0);
  EXPECT_EQ(controlPlace.top, 0);
  EXPECT_EQ(controlPlace.right, 400);
  EXPECT_EQ(controlPlace.bottom, 300);

  IWebBrowser2* browser = view->Browser();
  ASSERT_NE(browser, nullptr);
  VARIANT_BOOL offline = VARIANT_FALSE;
  VARIANT_BOOL silent = VARIANT_FALSE;
  ASSERT_EQ(browser->get_Offline(&offline), S_OK);
  ASSERT_EQ(browser->get_Silent(&silent), S_OK);
  EXPECT_EQ(offline, VARIANT_TRUE);
  EXPECT_EQ(silent, VARIANT_TRUE);

  // A navigation at creation would have set the location by now.
  PumpMessagesFor(300);
  EXPECT_EQ(view->ViewAddress(), "");
}

TEST_F(WebBrowserViewTest, hostResized_controlTakesTheNewSize) {
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  const HWND control = GetWindow(view->Handle(), GW_CHILD);
  ASSERT_NE(control, nullptr);
  const SIZE sizes[] = {{700, 400}, {1100, 630}, {1, 1}, {1024, 700}};
  for (const SIZE size : sizes) {
    MoveWindow(view->Handle(), 0, 0, size.cx, size.cy, TRUE);
    const RECT area = ClientArea(control);
    EXPECT_EQ(area.right, size.cx) << size.cx << "x" << size.cy;
    EXPECT_EQ(area.bottom, size.cy) << size.cx << "x" << size.cy;
  }
}

TEST_F(WebBrowserViewTest, gbkPathInChineseDirectory_isNavigatedAndReportedAsLocation) {
  const Text page = PathText(WritePage(L"效果.html"));
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);

  view->SetViewAddress(page);

  ASSERT_TRUE(
      PumpMessagesUntil([&] { return !view->ViewAddress().empty(); }, kNavigationTimeoutMs));
  const Text location = view->ViewAddress();
  EXPECT_TRUE(NamesFile(location, page)) << location;
}

// A folder 936 cannot spell in full, with a '#': the control is given the wide path itself, and
// the location it reports names the preview file, so 按钮2 hands it over.
TEST_F(WebBrowserViewTest, folderBeyondGbk_isNavigatedByItsWidePath_andReportedAsThePreviewFile) {
  const std::filesystem::path directory = scratch_.path() / L"\ud55c\uae00 #1 \u9884\u89c8";
  std::filesystem::create_directories(directory);
  const std::filesystem::path page = directory / L"效果.html";
  std::ofstream(page, std::ios::binary) << "<html><body>preview</body></html>";
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  NavigationRecorder navigations(view->Browser());
  ASSERT_TRUE(navigations.connected());

  view->SetViewAddress(PathText(page));

  ASSERT_TRUE(PumpMessagesUntil(
      [&] { return !navigations.begun().empty() && !view->ViewAddress().empty(); },
      kNavigationTimeoutMs));
  EXPECT_EQ(navigations.begun().front(), page.wstring());
  const Text location = view->ViewAddress();
  EXPECT_TRUE(AddressNamesFile(location, page)) << location;
}

TEST_F(WebBrowserViewTest, sameAddressTwice_navigatesTwice) {
  const std::filesystem::path file = WritePage(L"效果.html");
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  NavigationRecorder navigations(view->Browser());
  ASSERT_TRUE(navigations.connected());

  for (std::size_t round = 1; round <= 2; ++round) {
    view->SetViewAddress(PathText(file));
    ASSERT_TRUE(PumpMessagesUntil([&] { return navigations.begun().size() >= round; },
                                  kNavigationTimeoutMs))
        << "round " << round;
  }
  // No third one follows on its own.
  PumpMessagesFor(300);
  ASSERT_EQ(navigations.begun().size(), 2u);
  for (const std::wstring& address : navigations.begun()) {
    EXPECT_EQ(address, file.wstring());
  }
}

// Raises a control event on the listener as the control does, with a Cancel argument the listener
// may set; says whether it did. The arguments come last first.
bool Cancelled(IDispatch* listener, DISPID event) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  IDispatch* newWindow = nullptr;
  VARIANT arguments[7];
  for (VARIANT& argument : arguments) {
    VariantInit(&argument);
  }
  UINT count = 0;
  if (event == DISPID_NEWWINDOW3 || event == DISPID_NEWWINDOW2) {
    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl) or NewWindow2(ppDisp, Cancel);
    // the addresses may stay empty.
    count = event == DISPID_NEWWINDOW3 ? 5 : 2;
    arguments[count - 1].vt = VT_BYREF | VT_DISPATCH;
    arguments[count - 1].ppdispVal = &newWindow;
    arguments[count - 2].vt = VT_BYREF | VT_BOOL;
    arguments[count - 2].pboolVal = &cancel;
    if (count == 5) {
      arguments[2].vt = VT_I4;
      arguments[2].lVal = 0x2;  // NWMF_USERINITED
    }
  } else {
    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel).
    count = 7;
    arguments[0].vt = VT_BYREF | VT_BOOL;
    arguments[0].pboolVal = &cancel;
  }
  DISPPARAMS parameters{arguments, nullptr, count, 0};
  listener->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                   nullptr, nullptr);
  EXPECT_EQ(newWindow, nullptr);
  return cancel == VARIANT_TRUE;
}

// Wine's engine never asks for a new window; the events are raised here as the engine raises them.
TEST(NewWindowRefusalTest, newWindowsAreCancelled_navigationsInTheViewAreNot) {
  NewWindowRefusal* refusal = NewWindowRefusal::New();
  EXPECT_TRUE(Cancelled(refusal, DISPID_NEWWINDOW3));
  EXPECT_TRUE(Cancelled(refusal, DISPID_NEWWINDOW2));
  EXPECT_FALSE(Cancelled(refusal, DISPID_BEFORENAVIGATE2));
  refusal->Release();
}

TEST_F(WebBrowserViewTest, newWindowRefusal_listensWhileTheControlLives_andGoesWithIt) {
  const int before = NewWindowRefusal::LiveCount();
  auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  // Only the control's event source holds the listener once it is connected.
  EXPECT_EQ(NewWindowRefusal::LiveCount(), before + 1);

  view.reset();

  EXPECT_EQ(NewWindowRefusal::LiveCount(), before);
}

TEST_F(WebBrowserViewTest, parentDestroyed_hostGoesAndControlLetsGoOfContainer) {
  const int before = WebBrowserView::LiveContainers();
  auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  const HWND host = view->Handle();
  view->SetViewAddress(PathText(WritePage(L"效果.html")));
  PumpMessagesUntil([&] { return !view->ViewAddress().empty(); }, kNavigationTimeoutMs);

  DestroyWindow(window_.handle());

  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(view->Handle(), nullptr);
  EXPECT_EQ(view->Browser(), nullptr);
  // The view outlives its windows harmlessly.
  EXPECT_EQ(view->ViewAddress(), "");
  view->SetViewAddress("C:\\nothing.html");
  MSG key{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(view->TranslateKey(key));
  // Only the view's own reference is left; the control gave its back when the host went.
  EXPECT_EQ(WebBrowserView::LiveContainers(), before + 1);
  view.reset();
  EXPECT_EQ(WebBrowserView::LiveContainers(), before);
}

TEST_F(WebBrowserViewTest, viewDestroyedFirst_destroysHostAndFreesContainer) {
  const int before = WebBrowserView::LiveContainers();
  auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  const HWND host = view->Handle();

  view.reset();

  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(GetWindow(window_.handle(), GW_CHILD), nullptr);
  EXPECT_EQ(WebBrowserView::LiveContainers(), before);
}

TEST_F(WebBrowserViewTest, noParentWindow_givesNoViewAndLeavesNothing) {
  const int before = WebBrowserView::LiveContainers();
  const HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  DestroyWindow(gone);

  EXPECT_EQ(WebBrowserView::Create(gone, 0, 0, 100, 100), nullptr);
  EXPECT_EQ(WebBrowserView::LiveContainers(), before);
}

// A thread that never initialised OLE cannot make the control: the view is a blank host.
TEST(WebBrowserViewWithoutOle, blankHostIgnoresAddressesAndGoesCleanly) {
  const int before = WebBrowserView::LiveContainers();
  std::thread([] {
    TestWindow window(800, 600);
    auto view = WebBrowserView::Create(window.handle(), 0, 0, 800, 600);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(IsWindow(view->Handle()));
    EXPECT_EQ(view->Browser(), nullptr);
    EXPECT_EQ(GetWindow(view->Handle(), GW_CHILD), nullptr);
    view->SetViewAddress("C:\\page.html");
    EXPECT_EQ(view->ViewAddress(), "");
    MSG key{view->Handle(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_FALSE(view->TranslateKey(key));
    SetFocus(view->Handle());
    MoveWindow(view->Handle(), 0, 0, 300, 200, TRUE);
  }).join();
  EXPECT_EQ(WebBrowserView::LiveContainers(), before);
}

TEST_F(WebBrowserViewTest, focusGivenToHost_endsInsideControl) {
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  const HWND control = GetWindow(view->Handle(), GW_CHILD);
  ASSERT_NE(control, nullptr);
  ShowWindow(window_.handle(), SW_SHOW);
  SetForegroundWindow(window_.handle());
  SetFocus(window_.handle());
  ASSERT_EQ(GetFocus(), window_.handle());

  SetFocus(view->Handle());

  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == control || IsChild(control, focus)) << focus;
}

TEST_F(WebBrowserViewTest, escOnBlankView_isLeftToTheWindow) {
  const auto view = WebBrowserView::Create(window_.handle(), 0, 0, 1100, 630);
  ASSERT_NE(view, nullptr);
  const HWND control = GetWindow(view->Handle(), GW_CHILD);
  ASSERT_NE(control, nullptr);
  MSG key{control, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};

  // The control answers S_FALSE, a success code, for a key it leaves alone.
  EXPECT_FALSE(view->TranslateKey(key));
  // Handed to a page that cancels nothing, Esc is still the window's.
  EXPECT_FALSE(view->PageCancelsEscape(key));
}

}  // namespace
}  // namespace ld
