#pragma once

#include <windows.h>

#include <map>
#include <utility>

#include "common/win32/scoped_handles.h"
#include "window/window_definition.h"

namespace ld {

// The window's fonts at its DPI: the default GUI font (a copy at the window's DPI where that
// differs from the system's, for which the stock font is made) and one font for each character
// height and weight the definition names.
class Win32WindowFonts {
 public:
  explicit Win32WindowFonts(int dpi);

  HFONT For(const ControlDefinition& control);

 private:
  int dpi_;
  // Empty while the stock font serves.
  GdiObject<HFONT> gui_;
  std::map<std::pair<int, int>, GdiObject<HFONT>> sized_;
};

}  // namespace ld
