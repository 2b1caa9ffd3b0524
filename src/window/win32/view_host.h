#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "output/view_port.h"

namespace ld {

// The embedded browser view as the Win32 window holds it: a child window of its own that the
// window places, shows and stacks, and that sees the keys first while it has the focus.
class Win32ViewHost : public BrowserViewPort {
 public:
  virtual HWND Handle() const = 0;
  // Offers a key message to the page; true when the page used it.
  virtual bool TranslateKey(MSG& message) = 0;
  // Hands Esc, which the view did not use as a key of its own, to the page; true when the page
  // cancelled it, and the window then stays open.
  virtual bool PageCancelsEscape(MSG& message) = 0;
};

// Makes the view as a child of parent at the given place and size; null when it cannot be made.
using Win32ViewFactory = std::function<std::unique_ptr<Win32ViewHost>(
    HWND parent, int left, int top, int width, int height)>;

}  // namespace ld
