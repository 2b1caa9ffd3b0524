#include "window/bridged_control_access.h"

#include <optional>
#include <utility>

namespace ld {

BridgedControlAccess::BridgedControlAccess(std::shared_ptr<ControlAccessCarrier> carrier,
                                           std::shared_ptr<HeldControlState> held)
    : carrier_(std::move(carrier)), held_(std::move(held)) {}

template <typename Result, typename Access>
Result BridgedControlAccess::Read(Access access) {
  Result result{};
  carrier_->Run([&](ControlAccess& controls) { result = access(controls); });
  return result;
}

std::int32_t BridgedControlAccess::Left(ControlId c) {
  return Read<std::int32_t>([c](ControlAccess& a) { return a.Left(c); });
}
std::int32_t BridgedControlAccess::Top(ControlId c) {
  return Read<std::int32_t>([c](ControlAccess& a) { return a.Top(c); });
}
std::int32_t BridgedControlAccess::Width(ControlId c) {
  return Read<std::int32_t>([c](ControlAccess& a) { return a.Width(c); });
}
std::int32_t BridgedControlAccess::Height(ControlId c) {
  return Read<std::int32_t>([c](ControlAccess& a) { return a.Height(c); });
}
void BridgedControlAccess::SetLeft(ControlId c, std::int32_t v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetLeft(c, v); });
}
void BridgedControlAccess::SetTop(ControlId c, std::int32_t v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetTop(c, v); });
}
void BridgedControlAccess::SetWidth(ControlId c, std::int32_t v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetWidth(c, v); });
}
void BridgedControlAccess::SetHeight(ControlId c, std::int32_t v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetHeight(c, v); });
}
bool BridgedControlAccess::Visible(ControlId c) {
  return Read<bool>([c](ControlAccess& a) { return a.Visible(c); });
}
void BridgedControlAccess::SetVisible(ControlId c, bool v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetVisible(c, v); });
}
bool BridgedControlAccess::Enabled(ControlId c) {
  return Read<bool>([c](ControlAccess& a) { return a.Enabled(c); });
}
void BridgedControlAccess::SetEnabled(ControlId c, bool v) {
  carrier_->Run([c, v](ControlAccess& a) { a.SetEnabled(c, v); });
}
Text BridgedControlAccess::GetText(ControlId c) {
  if (HeldControlState::HoldsText(c)) {
    return held_->GetText(c);
  }
  if (std::optional<Text> kept = held_->KeptText(c)) {
    return std::move(*kept);
  }
  return Read<Text>([c](ControlAccess& a) { return a.GetText(c); });
}
void BridgedControlAccess::SetText(ControlId c, Text t) {
  if (HeldControlState::HoldsText(c)) {
    held_->SetText(c, std::move(t));
    return;
  }
  // The text moves into the window's thread; the worker is waiting, so the reference holds.
  carrier_->Run([c, &t](ControlAccess& a) { a.SetText(c, std::move(t)); });
}
std::size_t BridgedControlAccess::TextLength(ControlId c) {
  if (HeldControlState::HoldsText(c)) {
    return held_->TextLength(c);
  }
  if (std::optional<Text> kept = held_->KeptText(c)) {
    return kept->size();
  }
  return Read<std::size_t>([c](ControlAccess& a) { return a.TextLength(c); });
}
bool BridgedControlAccess::Ticked(ControlId c) {
  if (std::optional<bool> kept = held_->Ticked(c)) {
    return *kept;
  }
  return Read<bool>([c](ControlAccess& a) { return a.Ticked(c); });
}
std::int32_t BridgedControlAccess::Selection(ControlId c) {
  if (std::optional<std::int32_t> kept = held_->Selection(c)) {
    return *kept;
  }
  return Read<std::int32_t>([c](ControlAccess& a) { return a.Selection(c); });
}
Text BridgedControlAccess::Address(ControlId c) {
  return Read<Text>([c](ControlAccess& a) { return a.Address(c); });
}
void BridgedControlAccess::SetAddress(ControlId c, Text t) {
  carrier_->Run([c, &t](ControlAccess& a) { a.SetAddress(c, std::move(t)); });
}

}  // namespace ld
