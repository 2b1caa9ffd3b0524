#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "common/control_access.h"
#include "common/text.h"

namespace ld {

// The part of the window's state that any thread reaches under a lock, without waiting for the
// window's thread: the texts of the hidden edit boxes 编辑框2 to 编辑框6, which show nothing and
// live here rather than in their controls, and a copy of the state of those controls whose window
// keeps it up to date on every change (ticks, the list's selection, the code box's text). A worker
// reads it at the moment of its access, as the window's thread last left it.
class HeldControlState {
 public:
  static bool HoldsText(ControlId control);

  // The texts of the hidden boxes; after Close every call throws WindowGone.
  Text GetText(ControlId control) const;
  std::size_t TextLength(ControlId control) const;
  void SetText(ControlId control, Text text);

  // What the window keeps here; nullopt for what it does not keep, or does not know at the moment,
  // which the caller then asks the control itself. Throws WindowGone after Close.
  std::optional<bool> Ticked(ControlId control) const;
  std::optional<std::int32_t> Selection(ControlId control) const;
  std::optional<Text> KeptText(ControlId control) const;

  // Called by the window's thread as each change happens; never throw.
  void KeepTicked(ControlId control, bool ticked);
  void KeepSelection(ControlId control, std::int32_t selection);
  void KeepText(ControlId control, Text text);
  // The control's text changed and is not known here until it is kept again.
  void ForgetText(ControlId control);

  // Runs after each SetText, on the setter's thread, outside the lock. Set it before any access.
  void OnTextSet(std::function<void(ControlId)> observer);

  void Close();
  bool Closed() const;

 private:
  static std::size_t IndexOf(ControlId control);
  void ThrowIfClosed() const;

  std::function<void(ControlId)> textSet_;
  mutable std::mutex mutex_;
  bool closed_ = false;
  std::array<Text, kControlIdCount> texts_;
  std::array<bool, kControlIdCount> textKept_{};
  std::array<std::optional<bool>, kControlIdCount> ticked_;
  std::array<std::optional<std::int32_t>, kControlIdCount> selection_;
};

}  // namespace ld
