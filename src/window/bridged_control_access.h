#pragma once

#include <functional>
#include <memory>

#include "common/control_access.h"
#include "window/held_control_state.h"

namespace ld {

// Carries one control access to the window's thread and waits until it has taken effect: at once
// when called there, from a worker by the toolkit's own means. Throws WindowGone once the window
// is going or gone. Each backend's window bridge is one.
class ControlAccessCarrier {
 public:
  virtual ~ControlAccessCarrier() = default;
  virtual void Run(const std::function<void(ControlAccess&)>& access) = 0;
};

// The ControlAccess that tasks and handlers hold, safe from any thread and safe to keep after the
// window is gone. What the window holds apart from its controls (the hidden boxes' texts, and the
// ticks, selection and code box text it keeps up to date) is served on the caller's thread at
// once; every other property crosses the carrier.
class BridgedControlAccess : public ControlAccess {
 public:
  BridgedControlAccess(std::shared_ptr<ControlAccessCarrier> carrier,
                       std::shared_ptr<HeldControlState> held);

  std::int32_t Left(ControlId control) override;
  std::int32_t Top(ControlId control) override;
  std::int32_t Width(ControlId control) override;
  std::int32_t Height(ControlId control) override;
  void SetLeft(ControlId control, std::int32_t left) override;
  void SetTop(ControlId control, std::int32_t top) override;
  void SetWidth(ControlId control, std::int32_t width) override;
  void SetHeight(ControlId control, std::int32_t height) override;
  bool Visible(ControlId control) override;
  void SetVisible(ControlId control, bool visible) override;
  bool Enabled(ControlId control) override;
  void SetEnabled(ControlId control, bool enabled) override;
  Text GetText(ControlId control) override;
  void SetText(ControlId control, Text text) override;
  std::size_t TextLength(ControlId control) override;
  bool Ticked(ControlId control) override;
  std::int32_t Selection(ControlId control) override;
  Text Address(ControlId control) override;
  void SetAddress(ControlId control, Text address) override;

 private:
  template <typename Result, typename Access>
  Result Read(Access access);

  std::shared_ptr<ControlAccessCarrier> carrier_;
  std::shared_ptr<HeldControlState> held_;
};

}  // namespace ld
