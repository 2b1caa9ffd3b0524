#include "output/win32/browser_container.h"

#include <exdisp.h>

#include <atomic>

#include "output/win32/new_window_refusal.h"
#include "output/win32/page_key_events.h"

namespace ld {

namespace {

std::atomic<int> liveContainers{0};

}  // namespace

BrowserContainer* BrowserContainer::New() {
  return new BrowserContainer();
}

int BrowserContainer::LiveCount() {
  return liveContainers.load();
}

BrowserContainer::BrowserContainer() {
  ++liveContainers;
}

BrowserContainer::~BrowserContainer() {
  --liveContainers;
}

void BrowserContainer::AttachHost(HWND host) {
  host_ = host;
}

void BrowserContainer::ForgetHost() {
  host_ = nullptr;
}

RECT BrowserContainer::HostArea() const {
  RECT area{};
  if (host_ != nullptr) {
    GetClientRect(host_, &area);
  }
  return area;
}

bool BrowserContainer::Embed() {
  if (host_ == nullptr || object_) {
    return false;
  }
  if (FAILED(object_.Keep(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IOleObject, object_.PutVoid())))) {
    return false;
  }
  RECT area = HostArea();
  if (FAILED(object_->SetClientSite(static_cast<IOleClientSite*>(this))) ||
      FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this),
                             0, host_, &area)) ||
      FAILED(object_.QueryTo(IID_IWebBrowser2, browser_))) {
    Detach();
    return false;
  }
  object_.QueryTo(IID_IOleInPlaceObject, inPlace_);
  object_.QueryTo(IID_IOleInPlaceActiveObject, active_);
  ListenToEvents();
  return true;
}

void BrowserContainer::ListenToEvents() {
  ComPtr<IConnectionPointContainer> points;
  if (FAILED(browser_.QueryTo(IID_IConnectionPointContainer, points)) ||
      FAILED(events_.Keep(points->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.Put())))) {
    return;
  }
  const ComPtr<NewWindowRefusal> refusal(NewWindowRefusal::New());
  // The control holds the listener from here until Unadvise.
  if (FAILED(events_->Advise(static_cast<IDispatch*>(refusal.Get()), &eventsCookie_))) {
    events_.Reset();
  }
}

void BrowserContainer::StopListening() {
  if (events_) {
    events_->Unadvise(eventsCookie_);
    events_.Reset();
  }
}

// The control's interfaces go here rather than with the container, which the view may hold after
// the host window has gone.
void BrowserContainer::Detach() {
  StopListening();
  active_.Reset();
  if (inPlace_) {
    inPlace_->InPlaceDeactivate();
    inPlace_.Reset();
  }
  browser_.Reset();
  if (object_) {
    // Close and the empty site make the control give back its references to this container.
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    object_.Reset();
  }
}

HWND BrowserContainer::ControlWindow() const {
  HWND window = nullptr;
  if (!inPlace_ || FAILED(inPlace_->GetWindow(&window))) {
    return nullptr;
  }
  return window;
}

void BrowserContainer::Resize(int width, int height) {
  if (!inPlace_) {
    return;
  }
  RECT area{0, 0, width, height};
  inPlace_->SetObjectRects(&area, &area);
}

void BrowserContainer::Focus() {
  // The control may hand the focus back to the host while it activates.
  if (!object_ || focusing_) {
    return;
  }
  focusing_ = true;
  RECT area = HostArea();
  object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, host_,
                  &area);
  // An engine that keeps the focus where it was gets it on its window instead.
  const HWND control = ControlWindow();
  const HWND focus = GetFocus();
  if (control != nullptr && focus != control && !IsChild(control, focus)) {
    SetFocus(control);
  }
  focusing_ = false;
}

bool BrowserContainer::TranslateKey(MSG& message) {
  if (!active_) {
    return false;
  }
  // The engine offers these to the host's TranslateAccelerator too; an engine that does not
  // never sees them at all.
  if (IsEngineShortcut(message)) {
    return true;
  }
  return active_->TranslateAccelerator(&message) == S_OK;
}

bool BrowserContainer::PageCancelsKey(MSG& message) {
  // The document of the moment: each navigation brings a new one.
  ComPtr<IDispatch> document;
  if (browser_) {
    document.Keep(browser_->get_Document(document.Put()));
  }
  return DispatchKeyToPage(document.Get(), message);
}

HRESULT BrowserContainer::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else if (iid == IID_IDocHostUIHandler) {
    *object = static_cast<IDocHostUIHandler*>(this);
  } else if (iid == __uuidof(IDocHostShowUI)) {
    *object = static_cast<IDocHostShowUI*>(this);
  } else if (iid == IID_IOleCommandTarget) {
    *object = static_cast<IOleCommandTarget*>(this);
  } else if (iid == IID_IServiceProvider) {
    *object = static_cast<IServiceProvider*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG BrowserContainer::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG BrowserContainer::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return static_cast<ULONG>(left);
}

HRESULT BrowserContainer::SaveObject() {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) {
    *moniker = nullptr;
  }
  return E_NOTIMPL;
}

HRESULT BrowserContainer::GetContainer(IOleContainer** container) {
  if (container != nullptr) {
    *container = nullptr;
  }
  return E_NOINTERFACE;
}

HRESULT BrowserContainer::ShowObject() {
  return S_OK;
}

HRESULT BrowserContainer::OnShowWindow(BOOL) {
  return S_OK;
}

HRESULT BrowserContainer::RequestNewObjectLayout() {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::GetWindow(HWND* window) {
  if (window == nullptr) {
    return E_POINTER;
  }
  *window = host_;
  return host_ != nullptr ? S_OK : E_FAIL;
}

HRESULT BrowserContainer::ContextSensitiveHelp(BOOL) {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::CanInPlaceActivate() {
  return host_ != nullptr ? S_OK : S_FALSE;
}

HRESULT BrowserContainer::OnInPlaceActivate() {
  return S_OK;
}

HRESULT BrowserContainer::OnUIActivate() {
  return S_OK;
}

HRESULT BrowserContainer::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip,
                                           LPOLEINPLACEFRAMEINFO frameInfo) {
  if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
      frameInfo == nullptr) {
    return E_POINTER;
  }
  // The container is its own frame; there is no document window between them.
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  *document = nullptr;
  *position = HostArea();
  *clip = *position;
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = host_ != nullptr ? GetAncestor(host_, GA_ROOT) : nullptr;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

HRESULT BrowserContainer::Scroll(SIZE) {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::OnUIDeactivate(BOOL) {
  return S_OK;
}

HRESULT BrowserContainer::OnInPlaceDeactivate() {
  return S_OK;
}

HRESULT BrowserContainer::DiscardUndoState() {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::DeactivateAndUndo() {
  return E_NOTIMPL;
}

// The control always fills the host, whatever place it asks for.
HRESULT BrowserContainer::OnPosRectChange(LPCRECT) {
  return S_OK;
}

// No toolbars: the frame has no border space to give.
HRESULT BrowserContainer::GetBorder(LPRECT) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT BrowserContainer::RequestBorderSpace(LPCBORDERWIDTHS) {
  return INPLACE_E_NOTOOLSPACE;
}

HRESULT BrowserContainer::SetBorderSpace(LPCBORDERWIDTHS widths) {
  return widths == nullptr ? S_OK : INPLACE_E_NOTOOLSPACE;
}

// The active object is asked of the control at Embed, for TranslateKey.
HRESULT BrowserContainer::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
  return S_OK;
}

// No menus: the main window has none.
HRESULT BrowserContainer::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::SetMenu(HMENU, HOLEMENU, HWND) {
  return S_OK;
}

HRESULT BrowserContainer::RemoveMenus(HMENU) {
  return E_NOTIMPL;
}

HRESULT BrowserContainer::SetStatusText(LPCOLESTR) {
  return S_OK;
}

// Neither the frame nor the host has modeless windows of its own to enable or disable.
HRESULT BrowserContainer::EnableModeless(BOOL) {
  return S_OK;
}

// The window has no accelerator table of its own; its loop handles Tab and Esc itself.
HRESULT BrowserContainer::TranslateAccelerator(LPMSG, WORD) {
  return S_FALSE;
}

}  // namespace ld
