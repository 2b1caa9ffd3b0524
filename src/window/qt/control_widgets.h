#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "common/text.h"
#include "window/held_control_state.h"
#include "window/window_definition.h"

namespace ld {

// The options bar: button face with a dotted grey outline along its client edge.
class OptionsPanelWidget : public QWidget {
 public:
  explicit OptionsPanelWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The edition list 组合框1. An edition is chosen only in the opened list: the closed list ignores
// the wheel and the keys that would step its item, each of which would otherwise replace the
// working page and drop the user's previews. The keys that open the list keep working.
class EditionListWidget : public QComboBox {
 public:
  explicit EditionListWidget(QWidget* parent);
  // The list with its defined items and selection; the held state keeps its selection from then
  // on, as it changes, for workers to read without waiting for the window's thread.
  static EditionListWidget* Create(QWidget* parent, const ControlDefinition& d,
                                   std::shared_ptr<HeldControlState> held);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The code box 编辑框1: wraps, always has a vertical scroll bar, never scrolls sideways.
class CodeBoxWidget : public QPlainTextEdit {
 public:
  explicit CodeBoxWidget(QWidget* parent);
  // Runs before the box's own handling of a double-click.
  void OnDoubleClick(std::function<void()> hook);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::function<void()> doubleClicked_;
};

// A hidden edit box standing for one text of the preview document. The text itself lives in the
// window's HeldControlState, as bytes: a text that is not valid GBK, or many megabytes long, goes
// in and comes out unchanged and without a conversion.
class HiddenTextBox : public QPlainTextEdit {
 public:
  // shownBoxes counts the hidden boxes that are shown, so that a worker's write knows whether any
  // box needs to render it.
  HiddenTextBox(QWidget* parent, HeldControlState& held, ControlId id,
                std::shared_ptr<std::atomic<int>> shownBoxes);
  Text Bytes() const;
  void SetBytes(Text bytes);
  // Renders the bytes again if the box is shown.
  void Refresh();

 protected:
  // Only when someone shows it after all does the box render its bytes as text.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  HeldControlState& held_;
  ControlId id_;
  std::shared_ptr<std::atomic<int>> shownBoxes_;
};

}  // namespace ld
