#include "window/win32/stacking.h"

namespace ld {

void StackFrontToBack(std::span<const HWND> frontToBack) {
  HWND above = nullptr;
  for (HWND window : frontToBack) {
    const HWND inPlace =
        above == nullptr ? GetWindow(window, GW_HWNDFIRST) : GetWindow(above, GW_HWNDNEXT);
    if (window != inPlace) {
      SetWindowPos(window, above == nullptr ? HWND_TOP : above, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    above = window;
  }
}

}  // namespace ld
