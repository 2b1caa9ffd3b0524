#include "window/qt/qt_control_access.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "output/view_port.h"
#include "window/qt/control_widgets.h"
#include "window/qt/qt_text.h"
#include "window/qt/window_manager_hints.h"

namespace ld {
namespace {

// The window's frame and caption, which its outer rectangle adds to the client area.
QSize FrameExtra(const QWidget& window) {
  const QMargins m = FrameMargins(window);
  return {m.left() + m.right(), m.top() + m.bottom()};
}

}  // namespace

QtControlAccess::QtControlAccess(std::array<QWidget*, kControlIdCount> widgets,
                                 BrowserViewPort* view, HeldControlState& held)
    : widgets_(widgets), view_(view), held_(held) {}

QWidget* QtControlAccess::At(ControlId control) const {
  return widgets_[static_cast<std::size_t>(control)];
}

std::int32_t QtControlAccess::Left(ControlId c) {
  return c == ControlId::Window ? OuterRect(*At(c)).x() : At(c)->x();
}

std::int32_t QtControlAccess::Top(ControlId c) {
  return c == ControlId::Window ? OuterRect(*At(c)).y() : At(c)->y();
}

std::int32_t QtControlAccess::Width(ControlId c) {
  return c == ControlId::Window ? OuterRect(*At(c)).width() : At(c)->width();
}

std::int32_t QtControlAccess::Height(ControlId c) {
  return c == ControlId::Window ? OuterRect(*At(c)).height() : At(c)->height();
}

// A top-level window's move() places its outer rectangle; a child's is relative to its parent.
void QtControlAccess::SetLeft(ControlId c, std::int32_t v) {
  QWidget* w = At(c);
  w->move(v, c == ControlId::Window ? OuterRect(*w).y() : w->y());
}

void QtControlAccess::SetTop(ControlId c, std::int32_t v) {
  QWidget* w = At(c);
  w->move(c == ControlId::Window ? OuterRect(*w).x() : w->x(), v);
}

void QtControlAccess::SetWidth(ControlId c, std::int32_t v) {
  QWidget* w = At(c);
  const int extra = c == ControlId::Window ? FrameExtra(*w).width() : 0;
  w->resize(std::max(v - extra, 0), w->height());
}

void QtControlAccess::SetHeight(ControlId c, std::int32_t v) {
  QWidget* w = At(c);
  const int extra = c == ControlId::Window ? FrameExtra(*w).height() : 0;
  w->resize(w->width(), std::max(v - extra, 0));
}

bool QtControlAccess::Visible(ControlId c) {
  QWidget* window = At(ControlId::Window);
  return c == ControlId::Window ? window->isVisible() : At(c)->isVisibleTo(window);
}

void QtControlAccess::SetVisible(ControlId c, bool v) {
  At(c)->setVisible(v);
}

bool QtControlAccess::Enabled(ControlId c) {
  return At(c)->isEnabled();
}

void QtControlAccess::SetEnabled(ControlId c, bool v) {
  At(c)->setEnabled(v);
}

Text QtControlAccess::GetText(ControlId c) {
  QWidget* w = At(c);
  if (auto* hidden = dynamic_cast<HiddenTextBox*>(w)) {
    return hidden->Bytes();
  }
  if (auto* box = dynamic_cast<QPlainTextEdit*>(w)) {
    // The raw text keeps non-breaking spaces, which toPlainText would turn into spaces.
    Text bytes = ToCodeBoxBytes(box->document()->toRawText());
    held_.KeepText(c, bytes);
    return bytes;
  }
  if (auto* button = dynamic_cast<QAbstractButton*>(w)) {
    return ToGbk(button->text());
  }
  if (auto* label = dynamic_cast<QLabel*>(w)) {
    return ToGbk(label->text());
  }
  if (auto* list = dynamic_cast<QComboBox*>(w)) {
    return ToGbk(list->currentText());
  }
  if (c == ControlId::Window) {
    return ToGbk(w->windowTitle());
  }
  return {};
}

void QtControlAccess::SetText(ControlId c, Text t) {
  QWidget* w = At(c);
  if (auto* hidden = dynamic_cast<HiddenTextBox*>(w)) {
    hidden->SetBytes(std::move(t));
  } else if (auto* box = dynamic_cast<QPlainTextEdit*>(w)) {
    box->setPlainText(FromCodeBoxBytes(t));
    // Kept as the box gives it back, which may differ from what was set (line breaks).
    held_.KeepText(c, ToCodeBoxBytes(box->document()->toRawText()));
  } else if (auto* button = dynamic_cast<QAbstractButton*>(w)) {
    button->setText(FromGbk(t));
  } else if (auto* label = dynamic_cast<QLabel*>(w)) {
    label->setText(FromGbk(t));
  } else if (c == ControlId::Window) {
    w->setWindowTitle(FromGbk(t));
  }
}

std::size_t QtControlAccess::TextLength(ControlId c) {
  if (HeldControlState::HoldsText(c)) {
    return held_.TextLength(c);
  }
  return GetText(c).size();
}

bool QtControlAccess::Ticked(ControlId c) {
  auto* button = dynamic_cast<QAbstractButton*>(At(c));
  return button != nullptr && button->isCheckable() && button->isChecked();
}

std::int32_t QtControlAccess::Selection(ControlId c) {
  auto* list = dynamic_cast<QComboBox*>(At(c));
  return list != nullptr ? list->currentIndex() : -1;
}

Text QtControlAccess::Address(ControlId c) {
  return c == ControlId::BrowserView && view_ != nullptr ? view_->ViewAddress() : Text();
}

void QtControlAccess::SetAddress(ControlId c, Text address) {
  if (c == ControlId::BrowserView && view_ != nullptr) {
    view_->SetViewAddress(address);
  }
}

}  // namespace ld
