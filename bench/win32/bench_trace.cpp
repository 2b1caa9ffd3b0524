#include "bench_trace.h"

#include <exdispid.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ld::bench {

namespace {

long long NowNs() {
  static const long long frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest apart: the product of the count and 1e9 would overflow.
  const long long seconds = counter.QuadPart / frequency;
  const long long rest = counter.QuadPart % frequency;
  return seconds * 1000000000LL + rest * 1000000000LL / frequency;
}

WNDPROC windowProcedure = nullptr;

LRESULT CALLBACK FirstPaintProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC own = windowProcedure;
  if (message == WM_PAINT) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    const LRESULT result = CallWindowProcW(own, window, message, wParam, lParam);
    Mark("first-paint");
    return result;
  }
  return CallWindowProcW(own, window, message, wParam, lParam);
}

// The scheduler's window and its pending work: posted actions own a heap copy handed over in the
// message; timed ones wait in a table by timer id.
constexpr UINT kRunMessage = WM_APP + 0x1d;
HWND schedulerWindow = nullptr;
std::map<UINT_PTR, std::function<void()>> timed;
UINT_PTR nextTimer = 1;

LRESULT CALLBACK SchedulerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunMessage) {
    std::unique_ptr<std::function<void()>> action(reinterpret_cast<std::function<void()>*>(lParam));
    (*action)();
    return 0;
  }
  if (message == WM_TIMER) {
    KillTimer(window, wParam);
    const auto found = timed.find(wParam);
    if (found != timed.end()) {
      const std::function<void()> action = std::move(found->second);
      timed.erase(found);
      action();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

long long lastTickNs = 0;

void CALLBACK StallTick(HWND, UINT, UINT_PTR, DWORD) {
  const long long now = NowNs();
  // The first tick is the loop's start: the time before it is not a stall of the loop.
  const double gapMs = lastTickNs == 0 ? 0 : static_cast<double>(now - lastTickNs) / 1e6;
  lastTickNs = now;
  if (gapMs > 50) {
    char detail[32];
    std::snprintf(detail, sizeof detail, "ms=%.1f", gapMs);
    Mark("stall", detail);
  }
}

// Listens to the control's DWebBrowserEvents2; lives as long as the process, so references are
// not counted.
class LoadListener : public IDispatch {
 public:
  LoadListener(IWebBrowser2* browser, std::function<void(const char*)> loaded)
      : browser_(browser), loaded_(std::move(loaded)) {
    IConnectionPointContainer* points = nullptr;
    if (browser == nullptr || FAILED(browser->QueryInterface(IID_IConnectionPointContainer,
                                                             reinterpret_cast<void**>(&points)))) {
      return;
    }
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
      DWORD cookie = 0;
      point->Advise(static_cast<IDispatch*>(this), &cookie);
      point->Release();
    }
    points->Release();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    // Without an HTML engine Wine ends every navigation with NavigateError instead.
    if ((id != DISPID_DOCUMENTCOMPLETE && id != DISPID_NAVIGATEERROR) || parameters->cArgs < 2) {
      return S_OK;
    }
    // The first argument is the frame the event is about; only the control's own counts.
    const VARIANT& frame = parameters->rgvarg[parameters->cArgs - 1];
    IUnknown* frameObject = frame.vt == VT_DISPATCH ? frame.pdispVal : nullptr;
    if (frameObject != nullptr && !SameObject(frameObject)) {
      return S_OK;
    }
    loaded_(id == DISPID_DOCUMENTCOMPLETE ? "complete" : "error");
    return S_OK;
  }

 private:
  bool SameObject(IUnknown* other) const {
    IUnknown* mine = nullptr;
    IUnknown* theirs = nullptr;
    browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
    other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
    const bool same = mine != nullptr && mine == theirs;
    if (mine != nullptr) {
      mine->Release();
    }
    if (theirs != nullptr) {
      theirs->Release();
    }
    return same;
  }

  IWebBrowser2* browser_;
  std::function<void(const char*)> loaded_;
};

class Tracing : public ControlAccess {
 public:
  Tracing(std::shared_ptr<ControlAccess> inner, std::function<void()> installed)
      : inner_(std::move(inner)),
        installed_(std::move(installed)),
        windowThread_(std::this_thread::get_id()) {}

  std::int32_t Left(ControlId c) override { return inner_->Left(c); }
  std::int32_t Top(ControlId c) override { return inner_->Top(c); }
  std::int32_t Width(ControlId c) override { return inner_->Width(c); }
  std::int32_t Height(ControlId c) override { return inner_->Height(c); }
  void SetLeft(ControlId c, std::int32_t v) override { inner_->SetLeft(c, v); }
  void SetTop(ControlId c, std::int32_t v) override { inner_->SetTop(c, v); }
  void SetWidth(ControlId c, std::int32_t v) override { inner_->SetWidth(c, v); }
  void SetHeight(ControlId c, std::int32_t v) override { inner_->SetHeight(c, v); }
  bool Visible(ControlId c) override { return inner_->Visible(c); }
  void SetVisible(ControlId c, bool v) override { inner_->SetVisible(c, v); }
  bool Enabled(ControlId c) override { return inner_->Enabled(c); }
  void SetEnabled(ControlId c, bool v) override {
    if (c == ControlId::PreviewButton && v && FromWorker()) {
      Mark("file-written");
    }
    inner_->SetEnabled(c, v);
    Verbose("set-enabled", c, v);
  }
  Text GetText(ControlId c) override {
    Text t = inner_->GetText(c);
    Verbose("get-text", c, t.size());
    return t;
  }
  void SetText(ControlId c, Text t) override {
    const bool first = c == ControlId::WorkingPageBox && !t.empty() && FromWorker() &&
                       !installedSeen_.exchange(true);
    const auto size = t.size();
    inner_->SetText(c, std::move(t));
    Verbose("set-text", c, size);
    if (first) {
      Mark("templates-installed", std::to_string(size));
      installed_();
    }
  }
  std::size_t TextLength(ControlId c) override {
    const std::size_t length = inner_->TextLength(c);
    Verbose("text-length", c, length);
    return length;
  }
  bool Ticked(ControlId c) override {
    const bool ticked = inner_->Ticked(c);
    Verbose("ticked", c, ticked);
    return ticked;
  }
  std::int32_t Selection(ControlId c) override {
    const std::int32_t selection = inner_->Selection(c);
    Verbose("selection", c, selection);
    return selection;
  }
  Text Address(ControlId c) override { return inner_->Address(c); }
  void SetAddress(ControlId c, Text a) override {
    Mark("navigate");
    inner_->SetAddress(c, std::move(a));
  }

 private:
  bool FromWorker() const { return std::this_thread::get_id() != windowThread_; }
  // LD_BENCH_VERBOSE=1: a mark after each of these accesses, to see where a preview's time goes.
  void Verbose(const char* access, ControlId c, std::size_t value) const {
    if (verbose_) {
      Mark(access, "control=" + std::to_string(static_cast<int>(c)) +
                       " value=" + std::to_string(value) + (FromWorker() ? " worker" : ""));
    }
  }

  std::shared_ptr<ControlAccess> inner_;
  std::function<void()> installed_;
  std::thread::id windowThread_;
  std::atomic<bool> installedSeen_{false};
  bool verbose_ = std::getenv("LD_BENCH_VERBOSE") != nullptr;
};

}  // namespace

void Mark(const char* name, const std::string& detail) {
  const long long ns = NowNs();
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  std::printf("LDTRACE %s %lld %s\n", name, ns, detail.c_str());
  std::fflush(stdout);
}

void TraceFirstPaint(HWND window) {
  windowProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FirstPaintProcedure)));
}

void StartScheduler() {
  WNDCLASSEXW schedulerClass{};
  schedulerClass.cbSize = sizeof schedulerClass;
  schedulerClass.lpfnWndProc = &SchedulerProcedure;
  schedulerClass.hInstance = GetModuleHandleW(nullptr);
  schedulerClass.lpszClassName = L"LdBenchScheduler";
  RegisterClassExW(&schedulerClass);
  schedulerWindow = CreateWindowExW(0, schedulerClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                    HWND_MESSAGE, nullptr, schedulerClass.hInstance, nullptr);
}

void Post(std::function<void()> action) {
  auto* held = new std::function<void()>(std::move(action));
  if (!PostMessageW(schedulerWindow, kRunMessage, 0, reinterpret_cast<LPARAM>(held))) {
    delete held;
  }
}

void After(UINT ms, std::function<void()> action) {
  const UINT_PTR id = nextTimer++;
  timed[id] = std::move(action);
  SetTimer(schedulerWindow, id, ms, nullptr);
}

void TraceStalls() {
  SetTimer(nullptr, 0, 5, &StallTick);
}

void TraceLoads(IWebBrowser2* browser, std::function<void(const char* outcome)> loaded) {
  new LoadListener(browser, std::move(loaded));
}

std::shared_ptr<ControlAccess> TraceControls(std::shared_ptr<ControlAccess> inner,
                                             std::function<void()> installed) {
  return std::make_shared<Tracing>(std::move(inner), std::move(installed));
}

long long FileBytes(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    return -1;
  }
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace ld::bench
