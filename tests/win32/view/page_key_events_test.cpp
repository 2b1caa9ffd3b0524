// Esc handed to the page: Wine has no HTML engine, so a stand-in document plays the engine's part.
// Its window fires the document's key events while it handles the key-down, as the engine does,
// with the page's handlers before the document's (on the element) and after it (on the window).
#include "output/win32/page_key_events.h"

#include <gtest/gtest.h>
#include <mshtmdid.h>
#include <mshtml.h>
#include <windows.h>

#include <optional>
#include <vector>

#include "output/win32/dispatch_sink.h"
#include "test_window.h"

namespace ld {
namespace {

// DIID_HTMLDocumentEvents2.
constexpr GUID kDocumentEvents = {
    0x3050f613, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// The engine's event object: a key code and the returnValue handlers set.
class StandInEvent final : public DispatchSink<IHTMLEventObj, LastRelease::LeavesAlone> {
 public:
  explicit StandInEvent(LONG key) : DispatchSink(IID_IHTMLEventObj), key_(key) {
    VariantInit(&returnValue_);
  }
  ~StandInEvent() override { VariantClear(&returnValue_); }
  void SetReturnValue(bool value) {
    VariantClear(&returnValue_);
    returnValue_.vt = VT_BOOL;
    returnValue_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_returnValue(VARIANT v) override {
    return VariantCopy(&returnValue_, &v);
  }
  HRESULT STDMETHODCALLTYPE get_returnValue(VARIANT* p) override {
    VariantInit(p);
    return VariantCopy(p, &returnValue_);
  }
  HRESULT STDMETHODCALLTYPE get_keyCode(LONG* p) override {
    *p = key_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_srcElement(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_altKey(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ctrlKey(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_shiftKey(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_cancelBubble(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_cancelBubble(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_fromElement(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_toElement(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_keyCode(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_button(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_type(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_qualifier(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_reason(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_x(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_y(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_clientX(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_clientY(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_offsetX(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_offsetY(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_screenX(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_screenY(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_srcFilter(IDispatch**) override { return E_NOTIMPL; }

 private:
  const LONG key_;
  VARIANT returnValue_;
};

// The document's event source: the listeners advised on HTMLDocumentEvents2, fired by hand.
class StandInDocument final : public IDispatch,
                              public IConnectionPointContainer,
                              public IConnectionPoint {
 public:
  explicit StandInDocument(bool offersKeyEvents) : offersKeyEvents_(offersKeyEvents) {}
  ~StandInDocument() {
    for (IDispatch* sink : sinks_) {
      if (sink != nullptr) {
        sink->Release();
      }
    }
  }
  int Listeners() const {
    int count = 0;
    for (IDispatch* sink : sinks_) {
      count += sink != nullptr ? 1 : 0;
    }
    return count;
  }
  void FireKeyDown(StandInEvent& event) {
    for (IDispatch* sink : sinks_) {
      if (sink == nullptr) {
        continue;
      }
      VARIANT argument;
      argument.vt = VT_DISPATCH;
      argument.pdispVal = &event;
      DISPPARAMS parameters{&argument, nullptr, 1, 0};
      sink->Invoke(DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN, IID_NULL, 0, DISPATCH_METHOD, &parameters,
                   nullptr, nullptr, nullptr);
    }
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
      *object = static_cast<IConnectionPointContainer*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!offersKeyEvents_ || iid != kDocumentEvents) {
      *point = nullptr;
      return CONNECT_E_NOCONNECTION;
    }
    *point = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* dispatch = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
      return CONNECT_E_CANNOTCONNECT;
    }
    sinks_.push_back(dispatch);
    *cookie = static_cast<DWORD>(sinks_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    if (cookie == 0 || cookie > sinks_.size() || sinks_[cookie - 1] == nullptr) {
      return CONNECT_E_NOCONNECTION;
    }
    sinks_[cookie - 1]->Release();
    sinks_[cookie - 1] = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  LONG references_ = 1;
  const bool offersKeyEvents_;
  std::vector<IDispatch*> sinks_;
};

// What the page's handlers do with the key-down: nothing, or set returnValue, before the event
// reaches the document or after it.
struct PageHandlers {
  std::optional<bool> beforeDocument;
  std::optional<bool> afterDocument;
};

// The page's window, as the engine's: on a key-down it runs the page's handlers and the
// document's listeners on one event object.
struct Page {
  StandInDocument* document = nullptr;
  StandInEvent* event = nullptr;
  PageHandlers handlers;
  int keyDowns = 0;
};

LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* page = reinterpret_cast<Page*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (page != nullptr && message == WM_KEYDOWN) {
    ++page->keyDowns;
    if (page->handlers.beforeDocument) {
      page->event->SetReturnValue(*page->handlers.beforeDocument);
    }
    if (page->document != nullptr) {
      page->document->FireKeyDown(*page->event);
    }
    if (page->handlers.afterDocument) {
      page->event->SetReturnValue(*page->handlers.afterDocument);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePageWindow(HWND parent, Page& page) {
  static const ATOM pageClass = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &PageProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LdStandInPage";
    return RegisterClassW(&windowClass);
  }();
  EXPECT_NE(pageClass, 0);
  HWND window = CreateWindowExW(0, L"LdStandInPage", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&page));
  return window;
}

enum class Document { WithKeyEvents, WithoutKeyEvents, None };

TEST(DispatchKeyToPage, escReachesThePage_andCountsAsCancelledOnlyWhenItsReturnValueEndsFalse) {
  struct Case {
    const char* what;
    Document document;
    PageHandlers handlers;
    bool cancelled;
  };
  const Case cases[] = {
      {"no handler", Document::WithKeyEvents, {}, false},
      {"a handler cancels before the document", Document::WithKeyEvents, {false, {}}, true},
      {"a handler cancels after the document", Document::WithKeyEvents, {{}, false}, true},
      {"a handler lets it go on", Document::WithKeyEvents, {true, {}}, false},
      {"cancelled, then set back (a cancel sticks)", Document::WithKeyEvents, {false, true}, true},
      {"a document without key events", Document::WithoutKeyEvents, {false, {}}, false},
      {"no document", Document::None, {false, {}}, false},
  };
  testing::TestWindow host(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInDocument document(c.document == Document::WithKeyEvents);
    StandInEvent event(VK_ESCAPE);
    Page page{&document, &event, c.handlers, 0};
    const HWND pageWindow = MakePageWindow(host.handle(), page);
    MSG key{pageWindow, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {0, 0}};

    const bool cancelled =
        DispatchKeyToPage(c.document == Document::None ? nullptr : &document, key);

    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_EQ(page.keyDowns, 1) << "the page's window handled the key-down once";
    EXPECT_EQ(document.Listeners(), 0) << "nothing listens to the document afterwards";
    EXPECT_EQ(event.References(), 1) << "nothing holds the event afterwards";
    DestroyWindow(pageWindow);
  }
}

// The key-down of another key that the page cancels says nothing about Esc.
TEST(DispatchKeyToPage, anotherKeysCancelledEvent_isNotTakenForEsc) {
  testing::TestWindow host(200, 200);
  StandInDocument document(true);
  StandInEvent other(VK_RETURN);
  Page page{&document, &other, {false, {}}, 0};
  const HWND pageWindow = MakePageWindow(host.handle(), page);
  MSG key{pageWindow, WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {0, 0}};

  EXPECT_FALSE(DispatchKeyToPage(&document, key));
  EXPECT_EQ(page.keyDowns, 1);
  DestroyWindow(pageWindow);
}

}  // namespace
}  // namespace ld
