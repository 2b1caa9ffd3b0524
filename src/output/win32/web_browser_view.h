#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <exdisp.h>

#include <memory>

#include "common/text.h"
#include "common/win32/scoped_handles.h"
#include "output/view_port.h"

namespace ld {

class BrowserContainer;

// The embedded browser view 超文本浏览框1 on Windows: the WebBrowser control in a container of our
// own, hosted in a child window of its own. Created with nothing loaded, offline, silent and at
// text size step 2 (medium). Used on the window's thread only, and that thread must have called
// OleInitialize before Create.
class WebBrowserView : public BrowserViewPort {
 public:
  // Makes the host window (visible, a tab stop, white behind the control) as a child of parent at
  // the given place and size, and the control filling it. Null when the host window cannot be
  // made; a control that cannot be made leaves a blank host that ignores every address.
  static std::unique_ptr<WebBrowserView> Create(HWND parent, int left, int top, int width,
                                                int height);
  // Destroys the host window if it still exists.
  ~WebBrowserView() override;
  WebBrowserView(const WebBrowserView&) = delete;
  WebBrowserView& operator=(const WebBrowserView&) = delete;

  // The host window, for the window to move, size, show and stack; null once it is destroyed,
  // which its parent's destruction does too. It hands the focus to the control and releases the
  // control when it goes.
  HWND Handle() const;

  // The address from GBK; a plain local path is accepted. Navigates even to the address shown.
  void SetViewAddress(const Text& address) override;
  // The location as the control reports it, in GBK; empty while nothing was loaded.
  Text ViewAddress() override;

  // For the window's message loop: offers a key message meant for the view (its host window or
  // below) to the control, and says whether the control used it. Esc that the page does not use
  // stays the window's.
  bool TranslateKey(MSG& message);
  // For the window's message loop: dispatches Esc, which the control left alone, to the page while
  // the view has the focus, and says whether the page cancelled it (a lightbox that closes on
  // Esc). The window closes only when it did not.
  bool PageCancelsEscape(MSG& message);

  // The control, for tests that listen to its events; null when it could not be made and once the
  // host window is gone.
  IWebBrowser2* Browser() const;
  // Containers not yet freed in this process, for tests that check the view leaves none behind.
  static int LiveContainers();

 private:
  explicit WebBrowserView(ComPtr<BrowserContainer> container);

  ComPtr<BrowserContainer> container_;
};

}  // namespace ld
