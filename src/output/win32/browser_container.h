#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <docobj.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <ole2.h>
#include <servprov.h>

#include "common/win32/scoped_handles.h"

namespace ld {

// The OLE container the WebBrowser control lives in: its client site, in-place site and in-place
// frame, one object with one reference count. It embeds the control in a host window it does not
// own and holds the control's interfaces until Detach. Used on the host window's thread.
// The page it shows is untrusted, so the site also answers the host interfaces the engine asks its
// client site for (IDocHostUIHandler, IDocHostShowUI, IOleCommandTarget, IServiceProvider): no
// dialog of the page, no engine shortcut or menu that leaves the preview, and a security manager
// that keeps ActiveX, cross-domain data and local files from the page; new windows the page asks
// for are cancelled by a NewWindowRefusal listening to the control. The control asks for more
// (IDispatch, IOleControlSite) and does without them.
class BrowserContainer final : public IOleClientSite,
                               public IOleInPlaceSite,
                               public IOleInPlaceFrame,
                               public IDocHostUIHandler,
                               public IDocHostShowUI,
                               public IOleCommandTarget,
                               public IServiceProvider {
 public:
  // A new container with no host yet, holding one reference for the caller.
  static BrowserContainer* New();
  // Containers not yet freed in this process: the control, the host window and the view each
  // hold a reference while they use one.
  static int LiveCount();

  // The host window exists (its creation has begun).
  void AttachHost(HWND host);
  // Creates the control in-place active, filling the host's client area. False when the control
  // cannot be created; the container then holds nothing.
  bool Embed();
  // Closes the control and releases every interface of it; the host window is about to go.
  void Detach();
  // The host window has gone: nothing is asked of it from now on.
  void ForgetHost();

  HWND Host() const { return host_; }
  // Null before Embed, when the control could not be created, and after Detach.
  IWebBrowser2* Browser() const { return browser_.Get(); }
  HWND ControlWindow() const;

  // The control follows the host's new client size.
  void Resize(int width, int height);
  // UI-activates the control and makes sure the focus ends inside it.
  void Focus();
  // True when the control used the key message, or when it is an engine shortcut that nobody may
  // use (see IsEngineShortcut).
  bool TranslateKey(MSG& message);
  // Dispatches a key-down message to the page (see DispatchKeyToPage); true when the page
  // cancelled it.
  bool PageCancelsKey(MSG& message);

  // Keys the engine turns into browser commands that take the view away from the preview or open
  // another window or dialog (history, new window, open location, print, find). Reads the state of
  // Ctrl and Alt as the calling thread's key state has it for the message.
  static bool IsEngineShortcut(const MSG& message);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override;
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override;
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

  // IOleWindow, shared by the in-place site and the frame
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
  HRESULT STDMETHODCALLTYPE OnUIActivate() override;
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                             IOleInPlaceUIWindow** document, LPRECT position,
                                             LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
  HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;

  // IOleInPlaceUIWindow
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object,
                                            LPCOLESTR name) override;

  // IOleInPlaceFrame
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND object) override;
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
  // Also IDocHostUIHandler's, which has the same signature.
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, WORD id) override;

  // IDocHostUIHandler
  HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD id, POINT* at, IUnknown* commands,
                                            IDispatch* object) override;
  HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT STDMETHODCALLTYPE ShowUI(DWORD id, IOleInPlaceActiveObject* object,
                                   IOleCommandTarget* commands, IOleInPlaceFrame* frame,
                                   IOleInPlaceUIWindow* document) override;
  HRESULT STDMETHODCALLTYPE HideUI() override;
  HRESULT STDMETHODCALLTYPE UpdateUI() override;
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window,
                                         BOOL frameWindow) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const GUID* group,
                                                 DWORD command) override;
  HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target, IDropTarget** replacement) override;
  HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
  HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD reserved, LPWSTR url, LPWSTR* translated) override;
  HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* data, IDataObject** replacement) override;

  // IDocHostShowUI
  HRESULT STDMETHODCALLTYPE ShowMessage(HWND owner, LPOLESTR text, LPOLESTR caption, DWORD type,
                                        LPOLESTR helpFile, DWORD helpContext,
                                        LRESULT* result) override;
  HRESULT STDMETHODCALLTYPE ShowHelp(HWND owner, LPOLESTR helpFile, UINT command, DWORD data,
                                     POINT at, IDispatch* object) override;

  // IOleCommandTarget
  HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG count, OLECMD* commands,
                                        OLECMDTEXT* text) override;
  HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD command, DWORD options, VARIANT* in,
                                 VARIANT* out) override;

  // IServiceProvider
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override;

 private:
  BrowserContainer();
  ~BrowserContainer();

  RECT HostArea() const;
  void ListenToEvents();
  void StopListening();

  LONG references_ = 1;
  HWND host_ = nullptr;
  bool focusing_ = false;
  ComPtr<IOleObject> object_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IOleInPlaceObject> inPlace_;
  ComPtr<IOleInPlaceActiveObject> active_;
  // The control's event source a NewWindowRefusal listens to, while it listens.
  ComPtr<IConnectionPoint> events_;
  DWORD eventsCookie_ = 0;
};

}  // namespace ld
