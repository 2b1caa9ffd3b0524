#include "window/held_control_state.h"

#include <utility>

namespace ld {

bool HeldControlState::HoldsText(ControlId control) {
  switch (control) {
    case ControlId::CurrentSpacerBox:
    case ControlId::SpacerTemplateBox:
    case ControlId::WorkingPageBox:
    case ControlId::MarketTemplateBox:
    case ControlId::TmallTemplateBox:
      return true;
    default:
      return false;
  }
}

std::size_t HeldControlState::IndexOf(ControlId control) {
  return static_cast<std::size_t>(control);
}

void HeldControlState::ThrowIfClosed() const {
  if (closed_) {
    throw WindowGone();
  }
}

Text HeldControlState::GetText(ControlId control) const {
  std::lock_guard lock(mutex_);
  ThrowIfClosed();
  return texts_[IndexOf(control)];
}

std::size_t HeldControlState::TextLength(ControlId control) const {
  std::lock_guard lock(mutex_);
  ThrowIfClosed();
  return texts_[IndexOf(control)].size();
}

void HeldControlState::SetText(ControlId control, Text text) {
  Text old;
  {
    std::lock_guard lock(mutex_);
    ThrowIfClosed();
    old = std::exchange(texts_[IndexOf(control)], std::move(text));
  }
  // The old page is freed outside the lock: a megabyte's release need not hold up a reader.
  if (textSet_) {
    textSet_(control);
  }
}

void HeldControlState::OnTextSet(std::function<void(ControlId)> observer) {
  textSet_ = std::move(observer);
}

std::optional<bool> HeldControlState::Ticked(ControlId control) const {
  std::lock_guard lock(mutex_);
  ThrowIfClosed();
  return ticked_[IndexOf(control)];
}

std::optional<std::int32_t> HeldControlState::Selection(ControlId control) const {
  std::lock_guard lock(mutex_);
  ThrowIfClosed();
  return selection_[IndexOf(control)];
}

std::optional<Text> HeldControlState::KeptText(ControlId control) const {
  std::lock_guard lock(mutex_);
  ThrowIfClosed();
  if (!textKept_[IndexOf(control)]) {
    return std::nullopt;
  }
  return texts_[IndexOf(control)];
}

void HeldControlState::KeepTicked(ControlId control, bool ticked) {
  std::lock_guard lock(mutex_);
  ticked_[IndexOf(control)] = ticked;
}

void HeldControlState::KeepSelection(ControlId control, std::int32_t selection) {
  std::lock_guard lock(mutex_);
  selection_[IndexOf(control)] = selection;
}

void HeldControlState::KeepText(ControlId control, Text text) {
  Text old;
  {
    std::lock_guard lock(mutex_);
    old = std::exchange(texts_[IndexOf(control)], std::move(text));
    textKept_[IndexOf(control)] = true;
  }
}

void HeldControlState::ForgetText(ControlId control) {
  Text old;
  {
    std::lock_guard lock(mutex_);
    textKept_[IndexOf(control)] = false;
    old = std::exchange(texts_[IndexOf(control)], Text());
  }
}

void HeldControlState::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

bool HeldControlState::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace ld
