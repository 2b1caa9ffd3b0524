#include "window/win32/look/themed_look.h"

#include <windows.h>
// windows.h first: the common controls' header builds on its types.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "look_canvas.h"
#include "window/look/look_scheme.h"

namespace ld {
namespace {

using testing::ControlLibrary;
using testing::ControlLibraryScope;
using testing::PumpMessages;
using testing::Refresh;
using testing::SizeOf;
using testing::Snapshot;
using testing::SystemColour;
using testing::TestWindow;

LookScheme Colours(int scheme) {
  return LookSchemeColours(scheme).value();
}

Rgb WindowColour() {
  return SystemColour(COLOR_WINDOW);
}

Rgb Face() {
  return SystemColour(COLOR_BTNFACE);
}

struct Named {
  const char* name;
  HWND hwnd;
};

// Expects one pixel of each ring at the middle of each side of the control's window rectangle.
void ExpectRings(const Snapshot& shot, HWND control, Rgb outer, Rgb inner) {
  const RECT size = SizeOf(control);
  const int w = size.right;
  const int h = size.bottom;
  struct Side {
    const char* name;
    POINT outer;
    POINT inner;
  };
  const Side sides[] = {
      {"top", {w / 2, 0}, {w / 2, 1}},
      {"bottom", {w / 2, h - 1}, {w / 2, h - 2}},
      {"left", {0, h / 2}, {1, h / 2}},
      {"right", {w - 1, h / 2}, {w - 2, h / 2}},
  };
  for (const Side& side : sides) {
    EXPECT_EQ(shot.At(control, side.outer.x, side.outer.y), outer) << side.name << " outer ring";
    EXPECT_EQ(shot.At(control, side.inner.x, side.inner.y), inner) << side.name << " inner ring";
  }
}

// +1 when `from` is lighter than `to`, -1 when darker, 0 when both are as light.
int Direction(Rgb from, Rgb to) {
  const int difference = (from.r + from.g + from.b) - (to.r + to.g + to.b);
  return (difference > 0) - (difference < 0);
}

int CountOf(const std::vector<Rgb>& pixels, Rgb colour) {
  int count = 0;
  for (const Rgb& pixel : pixels) {
    count += pixel == colour ? 1 : 0;
  }
  return count;
}

int Differences(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  if (a.size() != b.size()) {
    return -1;
  }
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    count += a[i] == b[i] ? 0 : 1;
  }
  return count;
}

RECT ClientOf(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return client;
}

void AddItems(HWND combo) {
  for (const wchar_t* item : {L"one", L"two", L"three"}) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

HWND ListOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  return info.hwndList;
}

// The edit boxes with an edge and the combo boxes of the look, each kind of edge once; the second
// is shaped like the program's code box.
std::vector<Named> AddEdgedBoxes(TestWindow& window) {
  std::vector<Named> boxes = {
      {"edit box with a client edge",
       window.Add(WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {10, 10, 120, 24}, L"text")},
      {"multi-line edit box with a static edge and a scroll bar",
       window.Add(WC_EDITW, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, WS_EX_STATICEDGE,
                  {10, 44, 200, 60}, L"line")},
      {"edit box with a border",
       window.Add(WC_EDITW, ES_AUTOHSCROLL | WS_BORDER, 0, {10, 114, 120, 24}, L"text")},
      {"drop-down list",
       window.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0, {150, 10, 100, 160})},
      {"drop-down combo box",
       window.Add(WC_COMBOBOXW, CBS_DROPDOWN | WS_VSCROLL, 0, {150, 114, 100, 160})},
  };
  AddItems(boxes[3].hwnd);
  AddItems(boxes[4].hwnd);
  return boxes;
}

class Win32ThemedLook : public ::testing::Test {
 protected:
  void TearDown() override { ThemedLook(0); }
};

// --- The frame of each scheme, on controls created before and after the look is switched on ---

enum class When { kBefore, kAfter };

void PrintTo(When when, std::ostream* out) {
  *out << (when == When::kBefore ? "created before" : "created after");
}

class Win32ThemedLookFrame
    : public ::testing::TestWithParam<std::tuple<int, When, ControlLibrary>> {
 protected:
  void TearDown() override { ThemedLook(0); }
};

TEST_P(Win32ThemedLookFrame, EdgedBoxesAndComboBoxesWearTheSchemesFrame) {
  const auto [scheme, when, library] = GetParam();
  const ControlLibraryScope controls(library);
  ASSERT_TRUE(controls.ready());
  TestWindow window(400, 200);
  if (when == When::kAfter) {
    ThemedLook(scheme);
  }
  const std::vector<Named> boxes = AddEdgedBoxes(window);
  HWND group = window.Add(WC_BUTTONW, BS_GROUPBOX, 0, {270, 10, 110, 80}, L"Group");
  if (when == When::kBefore) {
    ThemedLook(scheme);
  }

  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  const LookScheme colours = Colours(scheme);
  for (const Named& box : boxes) {
    SCOPED_TRACE(box.name);
    ExpectRings(shot, box.hwnd, colours.frame, WindowColour());
  }
  EXPECT_EQ(shot.At(group, 0, SizeOf(group).bottom / 2), colours.frame) << "group box";
}

INSTANTIATE_TEST_SUITE_P(
    , Win32ThemedLookFrame,
    ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(When::kBefore, When::kAfter),
                       ::testing::Values(ControlLibrary::kClassic, ControlLibrary::kVersion6)),
    [](const auto& info) {
      // Named by the parts of the parameter; a macro argument cannot hold a structured binding.
      const int scheme = std::get<0>(info.param);
      const When when = std::get<1>(info.param);
      const ControlLibrary library = std::get<2>(info.param);
      return "Scheme" + std::to_string(scheme) +
             (when == When::kBefore ? "_CreatedBefore" : "_CreatedAfter") +
             (library == ControlLibrary::kClassic ? "_Classic" : "_Version6");
    });

// --- Disabled and read-only boxes, also when they change while the look is on ---------------

class Win32ThemedLookRings : public ::testing::TestWithParam<ControlLibrary> {
 protected:
  void TearDown() override { ThemedLook(0); }
};

TEST_P(Win32ThemedLookRings, DisabledAndReadOnlyBoxesShowButtonFaceInside) {
  const ControlLibraryScope controls(GetParam());
  ASSERT_TRUE(controls.ready());
  const LookScheme colours = Colours(2);
  const Rgb disabledOuter = Darken(Face(), 32);
  enum class Change { kNone, kDisable, kEnable, kMakeReadOnly, kMakeWritable };
  struct Case {
    const char* name;
    bool edit;  // an edit box with a client edge, else a drop-down list
    DWORD style;
    Change change;
    Rgb outer;
    Rgb inner;
  };
  const Case cases[] = {
      {"edit box created disabled", true, WS_DISABLED, Change::kNone, disabledOuter, Face()},
      {"edit box disabled while on", true, 0, Change::kDisable, disabledOuter, Face()},
      {"edit box enabled again", true, WS_DISABLED, Change::kEnable, colours.frame, WindowColour()},
      {"edit box created read-only", true, ES_READONLY, Change::kNone, colours.frame, Face()},
      {"edit box made read-only while on", true, 0, Change::kMakeReadOnly, colours.frame, Face()},
      {"edit box made writable again", true, ES_READONLY, Change::kMakeWritable, colours.frame,
       WindowColour()},
      {"combo box created disabled", false, CBS_DROPDOWNLIST | WS_DISABLED, Change::kNone,
       disabledOuter, Face()},
      {"combo box disabled while on", false, CBS_DROPDOWNLIST, Change::kDisable, disabledOuter,
       Face()},
  };
  TestWindow window(300, 320);
  std::vector<HWND> made;
  int top = 10;
  for (const Case& c : cases) {
    made.push_back(window.Add(c.edit ? WC_EDITW : WC_COMBOBOXW, c.style,
                              c.edit ? WS_EX_CLIENTEDGE : 0, {10, top, 120, c.edit ? 24 : 160},
                              L"text"));
    top += 34;
  }
  ThemedLook(2);
  testing::Repaint(window.hwnd());
  for (size_t i = 0; i < made.size(); ++i) {
    switch (cases[i].change) {
      case Change::kNone:
        break;
      case Change::kDisable:
      case Change::kEnable:
        EnableWindow(made[i], cases[i].change == Change::kEnable);
        break;
      case Change::kMakeReadOnly:
      case Change::kMakeWritable:
        SendMessageW(made[i], EM_SETREADONLY, cases[i].change == Change::kMakeReadOnly, 0);
        break;
    }
  }
  // Only what the controls themselves asked to repaint: a change must bring its own repaint.
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectRings(shot, made[i], cases[i].outer, cases[i].inner);
  }
}

// --- Switching off ---------------------------------------------------------------------------

TEST_P(Win32ThemedLookRings, SwitchingOffBringsBackTheStandardDrawing) {
  const ControlLibraryScope controls(GetParam());
  ASSERT_TRUE(controls.ready());
  TestWindow window(400, 300);
  std::vector<Named> all = AddEdgedBoxes(window);
  all.insert(
      all.end(),
      {
          {"push button", window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {270, 10, 70, 30}, L"OK")},
          {"check box", window.Add(WC_BUTTONW, BS_AUTOCHECKBOX, 0, {270, 50, 100, 16}, L"Tick")},
          {"radio button",
           window.Add(WC_BUTTONW, BS_AUTORADIOBUTTON, 0, {270, 70, 100, 16}, L"Pick")},
          {"group box", window.Add(WC_BUTTONW, BS_GROUPBOX, 0, {270, 100, 110, 60}, L"Group")},
          {"spin button", window.Add(UPDOWN_CLASSW, 0, 0, {270, 170, 16, 30})},
      });
  const Snapshot standard = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  std::vector<RECT> clients;
  for (const Named& control : all) {
    clients.push_back(ClientOf(control.hwnd));
  }
  HWND probe = all.front().hwnd;

  for (const int off : {0, 4, -1}) {
    SCOPED_TRACE("switched off with " + std::to_string(off));
    ThemedLook(2);
    // One taken over and gone again before the look is switched off.
    DestroyWindow(window.Add(WC_EDITW, 0, WS_EX_CLIENTEDGE, {10, 150, 120, 24}));
    const Snapshot themed = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
    ASSERT_EQ(themed.At(probe, 0, SizeOf(probe).bottom / 2), Colours(2).frame) << "look is on";

    ThemedLook(off);
    // The twin of the first edit box, made once the look is off.
    HWND later =
        window.Add(WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {10, 150, 120, 24}, L"text");
    const Snapshot back = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
    for (size_t i = 0; i < all.size(); ++i) {
      const RECT client = ClientOf(all[i].hwnd);
      EXPECT_TRUE(EqualRect(&client, &clients[i])) << all[i].name << ": client area";
      EXPECT_EQ(Differences(back.Region(all[i].hwnd), standard.Region(all[i].hwnd)), 0)
          << all[i].name << ": pixels unlike the standard drawing";
    }
    EXPECT_EQ(Differences(back.Region(later), standard.Region(probe)), 0)
        << "an edit box made after switching off";
    DestroyWindow(later);
  }
}

INSTANTIATE_TEST_SUITE_P(, Win32ThemedLookRings,
                         ::testing::Values(ControlLibrary::kClassic, ControlLibrary::kVersion6),
                         [](const auto& info) {
                           return info.param == ControlLibrary::kClassic ? "Classic" : "Version6";
                         });

TEST_F(Win32ThemedLook, SwitchingToAnotherSchemeReplacesTheFirstOne) {
  const ControlLibraryScope controls(ControlLibrary::kVersion6);
  ASSERT_TRUE(controls.ready());
  TestWindow window(400, 200);
  const std::vector<Named> boxes = AddEdgedBoxes(window);
  ThemedLook(3);
  std::vector<RECT> once;
  for (const Named& box : boxes) {
    once.push_back(ClientOf(box.hwnd));
  }
  ThemedLook(0);

  ThemedLook(1);
  ThemedLook(3);
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(boxes[i].name);
    ExpectRings(shot, boxes[i].hwnd, Colours(3).frame, WindowColour());
    const RECT client = ClientOf(boxes[i].hwnd);
    EXPECT_TRUE(EqualRect(&client, &once[i])) << "the edge is widened once only";
  }
}

// --- The opened list --------------------------------------------------------------------------

TEST_F(Win32ThemedLook, OpenedListWearsTheFrameAndKeepsRoomForEveryItem) {
  const ControlLibraryScope controls(ControlLibrary::kVersion6);
  ASSERT_TRUE(controls.ready());
  TestWindow window(300, 250);
  HWND before = window.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0, {10, 10, 120, 160});
  AddItems(before);
  SendMessageW(before, CB_SHOWDROPDOWN, TRUE, 0);
  PumpMessages();
  const RECT standard = ClientOf(ListOf(before));
  SendMessageW(before, CB_SHOWDROPDOWN, FALSE, 0);

  ThemedLook(2);
  HWND after = window.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0, {150, 10, 120, 160});
  AddItems(after);
  for (const Named& combo : {Named{"created before", before}, Named{"created after", after}}) {
    SCOPED_TRACE(combo.name);
    SendMessageW(combo.hwnd, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = ListOf(combo.hwnd);
    ASSERT_TRUE(IsWindowVisible(list));
    const Snapshot shot = Snapshot::Whole(list, Refresh::kRepaintAll);
    ExpectRings(shot, list, Colours(2).frame, WindowColour());
    const RECT client = ClientOf(list);
    EXPECT_EQ(client.bottom, standard.bottom) << "height the items have";
    EXPECT_GE(client.bottom, 3 * SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(combo.hwnd, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// --- Faces ------------------------------------------------------------------------------------

TEST_F(Win32ThemedLook, PushButtonFaceRunsTheSchemesWayInEachState) {
  TestWindow window(300, 100);
  HWND rest = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {10, 10, 70, 30}, L"OK");
  HWND pressed = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {90, 10, 70, 30}, L"OK");
  HWND disabled = window.Add(WC_BUTTONW, BS_PUSHBUTTON | WS_DISABLED, 0, {170, 10, 70, 30}, L"OK");
  const int bottomRow = SizeOf(rest).bottom - 3;  // above the seam along the foot

  for (const int scheme : {1, 2, 3}) {
    SCOPED_TRACE("scheme " + std::to_string(scheme));
    const LookScheme colours = Colours(scheme);
    ThemedLook(scheme);
    testing::Repaint(window.hwnd());
    SendMessageW(pressed, BM_SETSTATE, TRUE, 0);
    const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
    SendMessageW(pressed, BM_SETSTATE, FALSE, 0);

    const int restWay = Direction(colours.faceTop, colours.faceBottom);
    const int pressedWay = Direction(colours.pressedTop, colours.pressedBottom);
    ASSERT_NE(restWay, 0);
    ASSERT_NE(pressedWay, 0);
    EXPECT_EQ(Direction(shot.At(rest, 3, 2), shot.At(rest, 3, bottomRow)), restWay) << "at rest";
    EXPECT_EQ(Direction(shot.At(pressed, 3, 2), shot.At(pressed, 3, bottomRow)), pressedWay)
        << "held down";
    EXPECT_EQ(shot.At(disabled, 3, 2), Face()) << "disabled: flat";
    EXPECT_EQ(shot.At(disabled, 3, bottomRow), Face()) << "disabled: flat";
  }
}

TEST_F(Win32ThemedLook, DropButtonAndSpinHalvesHaveGradientFaces) {
  const ControlLibraryScope controls(ControlLibrary::kVersion6);
  ASSERT_TRUE(controls.ready());
  TestWindow window(300, 100);
  HWND combo = window.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST, 0, {10, 10, 120, 160});
  HWND spin = window.Add(UPDOWN_CLASSW, 0, 0, {150, 10, 16, 40});
  ThemedLook(2);
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);

  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  const RECT spinSize = SizeOf(spin);
  const struct {
    const char* name;
    HWND control;
    RECT face;
  } cases[] = {
      {"drop-down button", combo, info.rcButton},
      {"upper spin half", spin, {0, 0, spinSize.right, spinSize.bottom / 2}},
      {"lower spin half", spin, {0, spinSize.bottom / 2, spinSize.right, spinSize.bottom}},
  };
  const LookScheme colours = Colours(2);
  const int way = Direction(colours.dropTop, colours.dropBottom);
  ASSERT_NE(way, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Left of the arrow, inside the rim.
    const Rgb top = shot.At(c.control, c.face.left + 2, c.face.top + 2);
    const Rgb bottom = shot.At(c.control, c.face.left + 2, c.face.bottom - 3);
    EXPECT_EQ(Direction(top, bottom), way);
  }
}

TEST_F(Win32ThemedLook, IndicatorsShowTheSchemesMarkExactlyWhenTicked) {
  TestWindow window(300, 200);
  const struct {
    const char* name;
    DWORD style;
    WPARAM check;
    bool marked;
  } cases[] = {
      {"check box", BS_AUTOCHECKBOX, BST_UNCHECKED, false},
      {"ticked check box", BS_AUTOCHECKBOX, BST_CHECKED, true},
      {"check box in its third state", BS_AUTO3STATE, BST_INDETERMINATE, true},
      {"radio button", BS_AUTORADIOBUTTON | WS_GROUP, BST_UNCHECKED, false},
      {"selected radio button", BS_AUTORADIOBUTTON | WS_GROUP, BST_CHECKED, true},
  };
  std::vector<HWND> made;
  int top = 10;
  for (const auto& c : cases) {
    made.push_back(window.Add(WC_BUTTONW, c.style, 0, {10, top, 120, 18}, L"Option"));
    top += 28;
  }
  ThemedLook(2);
  testing::Repaint(window.hwnd());
  for (size_t i = 0; i < made.size(); ++i) {
    SendMessageW(made[i], BM_SETCHECK, cases[i].check, 0);
  }
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
  const LookScheme colours = Colours(2);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::vector<Rgb> pixels = shot.Region(made[i]);
    EXPECT_GT(CountOf(pixels, colours.indicatorBorder), 0) << "the indicator's rim";
    EXPECT_EQ(CountOf(pixels, colours.mark) > 0, cases[i].marked) << "the mark";
  }
}

// --- Text and focus ---------------------------------------------------------------------------

// The rows of `control` holding pixels of `colour`: their number from the first to the last.
int RowsWith(const Snapshot& shot, HWND control, Rgb colour) {
  const RECT size = SizeOf(control);
  int first = -1;
  int last = -1;
  for (int y = 0; y < size.bottom; ++y) {
    for (int x = 0; x < size.right; ++x) {
      if (shot.At(control, x, y) == colour) {
        first = first < 0 ? y : first;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

TEST_F(Win32ThemedLook, TextKeepsTheControlsFontAndColour) {
  TestWindow window(300, 200);
  const Rgb red{200, 0, 0};
  window.SetLabelColour(RGB(red.r, red.g, red.b));
  HWND small = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {10, 10, 80, 40}, L"Wg");
  HWND large = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {100, 10, 80, 40}, L"Wg");
  window.SetFont(large, 24);
  HWND disabled = window.Add(WC_BUTTONW, BS_PUSHBUTTON | WS_DISABLED, 0, {190, 10, 80, 40}, L"Wg");
  HWND check = window.Add(WC_BUTTONW, BS_AUTOCHECKBOX, 0, {10, 60, 120, 20}, L"Wg");
  ThemedLook(2);
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  const Rgb text = SystemColour(COLOR_BTNTEXT);
  const Rgb grey = SystemColour(COLOR_GRAYTEXT);

  const int smallRows = RowsWith(shot, small, text);
  EXPECT_GT(smallRows, 0) << "push button text in the button text colour";
  EXPECT_GT(RowsWith(shot, large, text), smallRows + 4) << "larger font, taller text";
  EXPECT_GT(RowsWith(shot, disabled, grey), 0) << "disabled text greyed";
  EXPECT_EQ(RowsWith(shot, disabled, text), 0) << "disabled text greyed";
  EXPECT_GT(RowsWith(shot, check, red), 0) << "check box text in the colour its parent gives";
}

TEST_F(Win32ThemedLook, FocusedButtonShowsItsFocusRectangle) {
  TestWindow window(300, 100);
  HWND button = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {10, 10, 70, 30}, L"OK");
  HWND other = window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {90, 10, 70, 30}, L"Other");
  SendMessageW(window.hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  ThemedLook(2);
  SetFocus(other);
  const Snapshot unfocused = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);
  SetFocus(button);
  ASSERT_EQ(GetFocus(), button);
  const Snapshot focused = Snapshot::Client(window.hwnd(), Refresh::kPendingOnly);

  const RECT size = SizeOf(button);
  int changedOnFocusLine = 0;
  int changedOnRim = 0;
  for (int x = 0; x < size.right; ++x) {
    changedOnFocusLine += focused.At(button, x, 3) == unfocused.At(button, x, 3) ? 0 : 1;
    changedOnRim += focused.At(button, x, 0) == unfocused.At(button, x, 0) ? 0 : 1;
  }
  EXPECT_GT(changedOnFocusLine, 0);
  EXPECT_EQ(changedOnRim, 0);
}

// --- What the look leaves alone ---------------------------------------------------------------

TEST_F(Win32ThemedLook, KindsOutsideTheLookKeepTheirStandardDrawing) {
  const ControlLibraryScope controls(ControlLibrary::kVersion6);
  ASSERT_TRUE(controls.ready());
  TestWindow window(400, 260);
  const Named others[] = {
      {"always-open combo box", window.Add(WC_COMBOBOXW, CBS_SIMPLE, 0, {10, 10, 120, 100})},
      {"list box", window.Add(WC_LISTBOXW, WS_BORDER | WS_VSCROLL, 0, {140, 10, 120, 100})},
      {"owner-drawn button", window.Add(WC_BUTTONW, BS_OWNERDRAW, 0, {270, 10, 70, 30})},
      {"sunken label", window.Add(WC_STATICW, SS_SUNKEN, 0, {270, 50, 100, 20}, L"Label")},
      {"IP address field", window.Add(WC_IPADDRESSW, 0, WS_EX_CLIENTEDGE, {10, 120, 150, 24})},
  };
  const Snapshot standard = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  ThemedLook(2);
  const Snapshot themed = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  for (const Named& control : others) {
    EXPECT_EQ(Differences(themed.Region(control.hwnd), standard.Region(control.hwnd)), 0)
        << control.name;
  }
}

// Runs on a thread of its own: a window with a few controls made before another thread switches
// its look on, and the same again made after.
struct OtherThreadWindows {
  HANDLE built = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE lookSwitchedOn = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int changedBefore = -1;  // pixels that changed on the controls made before
  int unlikeBefore = -1;   // pixels in which those made after differ from those made before

  ~OtherThreadWindows() {
    CloseHandle(built);
    CloseHandle(lookSwitchedOn);
    CloseHandle(done);
  }

  void Run() {
    const ControlLibraryScope controls(ControlLibrary::kVersion6);
    TestWindow window(300, 200);
    const auto add = [&](int left) {
      return std::vector<HWND>{
          window.Add(WC_EDITW, 0, WS_EX_CLIENTEDGE, {left, 10, 100, 24}, L"text"),
          window.Add(WC_BUTTONW, BS_PUSHBUTTON, 0, {left, 44, 70, 30}, L"OK"),
          window.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST, 0, {left, 84, 100, 160}),
      };
    };
    const std::vector<HWND> first = add(10);
    const Snapshot standard = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
    SetEvent(built);
    WaitPumping(lookSwitchedOn);
    const std::vector<HWND> second = add(150);
    const Snapshot later = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
    changedBefore = 0;
    unlikeBefore = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      changedBefore += Differences(later.Region(first[i]), standard.Region(first[i]));
      unlikeBefore += Differences(later.Region(second[i]), later.Region(first[i]));
    }
  }

  static void WaitPumping(HANDLE event) {
    while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
      PumpMessages();
    }
  }
};

TEST_F(Win32ThemedLook, WindowsOfOtherThreadsKeepTheStandardLook) {
  OtherThreadWindows other;
  std::thread worker([&other] {
    other.Run();
    SetEvent(other.done);
  });
  OtherThreadWindows::WaitPumping(other.built);

  const ControlLibraryScope controls(ControlLibrary::kVersion6);
  TestWindow window(200, 100);
  ThemedLook(2);
  HWND own = window.Add(WC_EDITW, 0, WS_EX_CLIENTEDGE, {10, 10, 100, 24}, L"text");
  const Snapshot shot = Snapshot::Client(window.hwnd(), Refresh::kRepaintAll);
  EXPECT_EQ(shot.At(own, 0, 12), Colours(2).frame) << "this thread's own edit box";
  SetEvent(other.lookSwitchedOn);
  OtherThreadWindows::WaitPumping(other.done);
  worker.join();

  EXPECT_EQ(other.changedBefore, 0) << "controls made before the look was switched on";
  EXPECT_EQ(other.unlikeBefore, 0) << "controls made after";
}

}  // namespace
}  // namespace ld
