#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <oaidl.h>

namespace ld {

// Dispatches a key-down message to the page's window, as the message loop would, and says whether
// the page cancelled it (event.returnValue = false, preventDefault). A listener on the document's
// key events (HTMLDocumentEvents2::onkeydown) reads the event's returnValue when the event passes
// the document and again once the dispatch has returned, for handlers that run after the
// document's. Without a document, or with one that offers no key events, the key is dispatched
// all the same and counts as not cancelled. Used on the view's thread.
bool DispatchKeyToPage(IDispatch* document, MSG& message);

}  // namespace ld
