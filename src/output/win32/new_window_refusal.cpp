#include "output/win32/new_window_refusal.h"

#include <exdisp.h>
#include <exdispid.h>

#include <atomic>

namespace ld {

namespace {

std::atomic<int> liveRefusals{0};

// The Cancel argument of NewWindow2 (ppDisp, Cancel) and NewWindow3 (ppDisp, Cancel, dwFlags,
// bstrUrlContext, bstrUrl): the second from the left, and arguments come last first.
VARIANT_BOOL* CancelOf(DISPPARAMS* parameters, UINT expectedCount) {
  if (parameters == nullptr || parameters->cArgs != expectedCount) {
    return nullptr;
  }
  VARIANT& cancel = parameters->rgvarg[expectedCount - 2];
  return cancel.vt == (VT_BYREF | VT_BOOL) ? cancel.pboolVal : nullptr;
}

}  // namespace

NewWindowRefusal* NewWindowRefusal::New() {
  return new NewWindowRefusal();
}

int NewWindowRefusal::LiveCount() {
  return liveRefusals.load();
}

NewWindowRefusal::NewWindowRefusal() : DispatchSink(DIID_DWebBrowserEvents2) {
  ++liveRefusals;
}

NewWindowRefusal::~NewWindowRefusal() {
  --liveRefusals;
}

// VARIANT_TRUE in Cancel: "cancel the navigation", so no window is made and nothing is loaded.
HRESULT NewWindowRefusal::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                 EXCEPINFO*, UINT*) {
  VARIANT_BOOL* cancel = nullptr;
  if (id == DISPID_NEWWINDOW3) {
    cancel = CancelOf(parameters, 5);
  } else if (id == DISPID_NEWWINDOW2) {
    cancel = CancelOf(parameters, 2);
  }
  if (cancel != nullptr) {
    *cancel = VARIANT_TRUE;
  }
  return S_OK;
}

}  // namespace ld
