#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <oaidl.h>

#include "output/win32/dispatch_sink.h"

namespace ld {

// A listener to the WebBrowser control's events (DWebBrowserEvents2) that cancels every new
// window the page asks for: a link aimed at a new window, Shift+click, window.open. The preview
// has one view, and a window of the engine's own would take the page out of the tool. Every other
// event is ignored. One reference count; it holds nothing.
class NewWindowRefusal final : public DispatchSink<> {
 public:
  // A new listener holding one reference for the caller.
  static NewWindowRefusal* New();
  // Listeners not yet freed in this process.
  static int LiveCount();

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override;

 private:
  NewWindowRefusal();
  ~NewWindowRefusal() override;
};

}  // namespace ld
