#include "window/qt/control_widgets.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "window/qt/qt_text.h"

namespace ld {
namespace {

void MakeMultiLine(QPlainTextEdit& box) {
  box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab leaves the box, as it does in the window's other Tab stops.
  box.setTabChangesFocus(true);
}

}  // namespace

OptionsPanelWidget::OptionsPanelWidget(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
}

void OptionsPanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

EditionListWidget::EditionListWidget(QWidget* parent) : QComboBox(parent) {}

EditionListWidget* EditionListWidget::Create(QWidget* parent, const ControlDefinition& d,
                                             std::shared_ptr<HeldControlState> held) {
  // Field and opened list together.
  constexpr int kDroppedHeight = 160;
  auto* list = new EditionListWidget(parent);
  list->setEditable(false);
  for (const Text& item : d.items) {
    list->addItem(FromGbk(item));
  }
  list->setCurrentIndex(d.selection);
  // The opened list takes what the field leaves of the 160 pixels, with a scroll bar if needed.
  const int listHeight = kDroppedHeight - d.height;
  const int row = list->fontMetrics().height() + 1;
  list->setMaxVisibleItems(std::max(1, listHeight / row));
  list->view()->setMaximumHeight(listHeight);
  list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  held->KeepSelection(d.id, list->currentIndex());
  QObject::connect(list, &QComboBox::currentIndexChanged, list,
                   [id = d.id, held](int index) { held->KeepSelection(id, index); });
  return list;
}

void EditionListWidget::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

void EditionListWidget::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers().testFlag(Qt::AltModifier);
  const int key = event->key();
  const bool opens = key == Qt::Key_F4 || key == Qt::Key_Space ||
                     (alt && (key == Qt::Key_Down || key == Qt::Key_Up));
  if (opens) {
    QComboBox::keyPressEvent(event);
    return;
  }
  // Everything else, typed letters included (the list would search its items by them), goes on
  // to the window.
  event->ignore();
}

CodeBoxWidget::CodeBoxWidget(QWidget* parent) : QPlainTextEdit(parent) {
  MakeMultiLine(*this);
}

void CodeBoxWidget::OnDoubleClick(std::function<void()> hook) {
  doubleClicked_ = std::move(hook);
}

void CodeBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (doubleClicked_) {
    doubleClicked_();
  }
  QPlainTextEdit::mouseDoubleClickEvent(event);
}

HiddenTextBox::HiddenTextBox(QWidget* parent, HeldControlState& held, ControlId id,
                             std::shared_ptr<std::atomic<int>> shownBoxes)
    : QPlainTextEdit(parent), held_(held), id_(id), shownBoxes_(std::move(shownBoxes)) {
  MakeMultiLine(*this);
}

Text HiddenTextBox::Bytes() const {
  return held_.GetText(id_);
}

void HiddenTextBox::SetBytes(Text bytes) {
  // The window's observer of the held state renders it when the box is shown.
  held_.SetText(id_, std::move(bytes));
}

void HiddenTextBox::Refresh() {
  if (isVisible() && !held_.Closed()) {
    setPlainText(FromGbk(held_.GetText(id_)));
  }
}

void HiddenTextBox::showEvent(QShowEvent* event) {
  ++*shownBoxes_;
  if (!held_.Closed()) {
    setPlainText(FromGbk(held_.GetText(id_)));
  }
  QPlainTextEdit::showEvent(event);
}

void HiddenTextBox::hideEvent(QHideEvent* event) {
  --*shownBoxes_;
  QPlainTextEdit::hideEvent(event);
}

}  // namespace ld
