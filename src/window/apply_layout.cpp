#include "window/apply_layout.h"

#include <cstdint>

namespace ld {
namespace {

// The window's size less a constant. Sizes come from the window system and are far from the ends
// of the range, so the difference never overflows.
std::int32_t Less(std::int32_t value, std::int32_t constant) {
  return value - constant;
}

}  // namespace

void ApplyLayout(ControlAccess& controls) {
  using enum ControlId;
  // W and H are read afresh for every step.
  controls.SetWidth(BrowserView, controls.Width(Window));
  controls.SetHeight(BrowserView, Less(controls.Height(Window), 70));
  controls.SetWidth(CodeBox, controls.Width(Window));
  controls.SetTop(CodeBox, Less(controls.Height(Window), 190));
  controls.SetWidth(OptionsPanel, controls.Width(Window));
  controls.SetTop(OptionsPanel, Less(controls.Height(Window), 70));
  // The panel's width as the access gives it back, which is 0 for a negative request.
  controls.SetLeft(FullScreenButton, Less(controls.Width(OptionsPanel), 90));
  controls.SetLeft(PreviewButton, Less(controls.Width(OptionsPanel), 170));
}

}  // namespace ld
