#include "window/win32/window_fonts.h"

#include "window/dpi_scaling.h"
#include "window/win32/look/window_dpi.h"

namespace ld {

Win32WindowFonts::Win32WindowFonts(int dpi) : dpi_(dpi) {
  const int system = SystemDpi();
  if (dpi_ != system) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, dpi_, system);
    gui_.Reset(CreateFontIndirectW(&font));
  }
}

HFONT Win32WindowFonts::For(const ControlDefinition& d) {
  if (d.font.systemDefault) {
    return gui_ ? gui_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  GdiObject<HFONT>& font = sized_[{d.font.pixelHeight, d.font.weight}];
  if (!font) {
    // No face name: the system's default face at this character height and weight.
    font.Reset(CreateFontW(-ToDevicePixels(d.font.pixelHeight, dpi_), 0, 0, 0, d.font.weight, FALSE,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           PROOF_QUALITY, DEFAULT_PITCH, nullptr));
  }
  return font.Get();
}

}  // namespace ld
