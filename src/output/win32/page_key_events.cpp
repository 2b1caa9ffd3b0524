#include "output/win32/page_key_events.h"

#include <mshtmdid.h>
#include <mshtml.h>

#include <utility>

#include "common/win32/scoped_handles.h"
#include "output/win32/dispatch_sink.h"

namespace ld {
namespace {

// DIID_HTMLDocumentEvents2 of mshtml.h, which no import library of the toolchain defines.
constexpr GUID kDocumentEvents = {
    0x3050f613, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// False in returnValue cancels the event's default action; the engine leaves it empty or true
// otherwise.
bool ReturnValueCancels(IHTMLEventObj* event) {
  ScopedVariant value;
  if (FAILED(event->get_returnValue(value.Put())) || value.Get().vt == VT_EMPTY ||
      value.Get().vt == VT_NULL) {
    return false;
  }
  ScopedVariant flag;
  return SUCCEEDED(VariantChangeType(flag.Put(), value.Put(), 0, VT_BOOL)) &&
         flag.Get().boolVal == VARIANT_FALSE;
}

// Listens to the document's events for the key-down of one key, and keeps that event to read it
// again after the dispatch. One reference count.
class KeyDownListener final : public DispatchSink<> {
 public:
  explicit KeyDownListener(LONG key) : DispatchSink(kDocumentEvents), key_(key) {}

  // Whether the page cancelled the key-down, as far as the event tells now.
  bool Cancelled() const { return cancelled_ || (event_ && ReturnValueCancels(event_.Get())); }

  // onkeydown(pEvtObj). The result is left alone: the listener decides nothing for the page.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (id != DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN || parameters == nullptr ||
        parameters->cArgs < 1 || parameters->rgvarg[0].vt != VT_DISPATCH ||
        parameters->rgvarg[0].pdispVal == nullptr) {
      return S_OK;
    }
    ComPtr<IHTMLEventObj> event;
    if (FAILED(event.Keep(
            parameters->rgvarg[0].pdispVal->QueryInterface(IID_IHTMLEventObj, event.PutVoid())))) {
      return S_OK;
    }
    LONG key = 0;
    if (SUCCEEDED(event->get_keyCode(&key)) && key == key_) {
      cancelled_ = cancelled_ || ReturnValueCancels(event.Get());
      event_ = std::move(event);
    }
    return S_OK;
  }

 private:
  ~KeyDownListener() override = default;

  const LONG key_;
  bool cancelled_ = false;
  ComPtr<IHTMLEventObj> event_;
};

// The document's key-event source with the listener advised on it; empty when the document offers
// no key events.
ComPtr<IConnectionPoint> ListenToKeyEvents(IDispatch* document, IDispatch* listener,
                                           DWORD& cookie) {
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  if (document == nullptr ||
      FAILED(
          points.Keep(document->QueryInterface(IID_IConnectionPointContainer, points.PutVoid()))) ||
      FAILED(point.Keep(points->FindConnectionPoint(kDocumentEvents, point.Put()))) ||
      FAILED(point->Advise(listener, &cookie))) {
    return {};
  }
  return point;
}

}  // namespace

bool DispatchKeyToPage(IDispatch* document, MSG& message) {
  const ComPtr<KeyDownListener> listener(new KeyDownListener(static_cast<LONG>(message.wParam)));
  DWORD cookie = 0;
  const ComPtr<IConnectionPoint> point = ListenToKeyEvents(document, listener.Get(), cookie);
  // The engine fires the page's key events while its window handles the message.
  TranslateMessage(&message);
  DispatchMessageW(&message);
  if (point) {
    point->Unadvise(cookie);
  }
  return listener->Cancelled();
}

}  // namespace ld
