#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "common/control_access.h"
#include "common/text.h"
#include "window/window_hooks.h"

namespace ld::testing {

// The keys the window behaviours are tried with.
enum class Key { Tab, Down, Up, End, Home, PageDown, PageUp, LetterT };

// A control's font as the toolkit gives it.
struct FontFacts {
  // The toolkit's default font for such a control.
  bool systemDefault = false;
  int pixelHeight = 0;
  int weight = 0;
  bool italicUnderlinedOrStruckOut = false;
};

// The backend's main window over a stand-in view, as the window behaviour tests drive it: made by
// MakeWindowUnderTest, which each backend's test program defines.
class WindowUnderTest {
 public:
  virtual ~WindowUnderTest() = default;

  // The window's control access; there from the start, before the window is shown.
  virtual ControlAccess& Access() = 0;
  // Sets the hooks and shows the window, as the program starts it.
  virtual void Start(const WindowHooks& hooks) = 0;

  // Whether the control was made, and the control it was made in (the window for the window's own
  // children).
  virtual bool Exists(ControlId control) = 0;
  virtual ControlId ParentOf(ControlId control) = 0;
  // The items of a drop-down list, as GBK.
  virtual std::vector<Text> ListItems(ControlId list) = 0;
  // None for a control that draws no text of its own.
  virtual std::optional<FontFacts> FontOf(ControlId control) = 0;

  virtual void Focus(ControlId control) = 0;
  // The control that has the focus, if it is one of the window's.
  virtual std::optional<ControlId> Focused() = 0;
  // A key pressed in the focused control, through the window's own key handling.
  virtual void Press(Key key) = 0;
  // The mouse wheel turned over the control by the given notches, the focus staying where it is.
  virtual void TurnWheel(ControlId control, int notches) = 0;
  // Opens the drop-down list and takes the item as the user does.
  virtual void ChooseInOpenedList(ControlId list, int item) = 0;
};

std::unique_ptr<WindowUnderTest> MakeWindowUnderTest();

}  // namespace ld::testing
