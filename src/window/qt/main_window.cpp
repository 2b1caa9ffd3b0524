#include "window/qt/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <optional>
#include <stdexcept>

#include "output/view_port.h"
#include "window/qt/control_widgets.h"
#include "window/qt/qt_bridge.h"
#include "window/qt/qt_control_access.h"
#include "window/qt/qt_message_box.h"
#include "window/qt/qt_text.h"
#include "window/qt/window_icon.h"
#include "window/qt/window_manager_hints.h"
#include "window/start_placement.h"
#include "window/window_definition.h"

namespace ld {
namespace {

QColor ColourOf(const Colour& colour, const QPalette& palette) {
  return colour.buttonFace ? palette.color(QPalette::Button)
                           : QColor(colour.red, colour.green, colour.blue);
}

void Paint(QWidget& widget, const ControlDefinition& definition) {
  QPalette palette = widget.palette();
  const QColor background = ColourOf(definition.background, palette);
  const QColor text = ColourOf(definition.textColour, palette);
  // The disabled group keeps the toolkit's greyed text.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::Text, text);
  }
  palette.setColor(QPalette::Window, background);
  if (definition.kind == ControlKind::EditBox || definition.kind == ControlKind::DropDownList) {
    palette.setColor(QPalette::Base, background);
  }
  if (definition.kind == ControlKind::EditBox) {
    // An edit box hides its selection while it does not have the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  }
  widget.setPalette(palette);
}

void SetFont(QWidget& widget, const FontDefinition& font) {
  if (font.systemDefault) {
    return;
  }
  // No face name: the default face at the given height and weight.
  QFont f = QApplication::font();
  f.setPixelSize(font.pixelHeight);
  f.setWeight(static_cast<QFont::Weight>(font.weight));
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  widget.setFont(f);
}

// Workers read ticks from the window's held state, which follows every change the moment it
// happens on the window's thread.
void KeepTickOf(QAbstractButton& button, ControlId id,
                const std::shared_ptr<HeldControlState>& held) {
  held->KeepTicked(id, button.isChecked());
  QObject::connect(&button, &QAbstractButton::toggled, &button,
                   [id, held](bool ticked) { held->KeepTicked(id, ticked); });
}

void MakeEdge(QPlainTextEdit& box, Edge edge) {
  box.setFrameShape(QFrame::Panel);
  box.setFrameShadow(QFrame::Sunken);
  box.setLineWidth(edge == Edge::ThinSunken ? 1 : 2);
}

// Centred on the whole primary screen where the window then lies inside the work area, else inside
// the work area.
StartPlacement PlacementAtStart() {
  const WindowDefinition& definition = MainWindowDefinition();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return {definition.unusedLeft, definition.unusedTop, false};
  }
  const QRect whole = screen->geometry();
  const QRect work = screen->availableGeometry();
  return PlaceAtStart({whole.x(), whole.y(), whole.width(), whole.height()},
                      {work.x(), work.y(), work.width(), work.height()}, definition.width,
                      definition.height);
}

QPoint StartPlace() {
  const StartPlacement placement = PlacementAtStart();
  return {placement.left, placement.top};
}

}  // namespace

QtMainWindow::QtMainWindow(const ViewFactory& makeView) {
  const WindowDefinition& definition = MainWindowDefinition();
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(FromGbk(definition.title));
  setWindowIcon(WindowIcon());
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColourOf(definition.background, palette));
  setPalette(palette);
  // The place the definition holds is not used; Start places the window.
  setGeometry(definition.unusedLeft, definition.unusedTop, definition.width, definition.height);

  widgets_[static_cast<std::size_t>(ControlId::Window)] = this;
  BuildControls(makeView);

  direct_ = std::make_unique<QtControlAccess>(widgets_, view_, *held_);
  bridge_ = std::make_shared<QtBridge>(this, direct_.get(), held_);
  access_ = std::make_shared<BridgedControlAccess>(bridge_, held_);
  // A write into a hidden box that is shown after all is rendered at once on the window's thread,
  // and later for a worker, which does not wait for it.
  // The bridge holds the held state: a weak reference back keeps the two from holding each other.
  held_->OnTextSet([this, weakBridge = std::weak_ptr<QtBridge>(bridge_),
                    shown = shownHiddenBoxes_](ControlId id) {
    const std::shared_ptr<QtBridge> bridge = weakBridge.lock();
    if (bridge == nullptr || shown->load() == 0) {
      return;
    }
    auto refresh = [this, id] { static_cast<HiddenTextBox*>(Control(id))->Refresh(); };
    if (bridge->OnWindowThread()) {
      refresh();
    } else {
      bridge->Post(refresh);
    }
  });
  keepCodeTimer_.setSingleShot(true);
  keepCodeTimer_.setInterval(100);
  connect(&keepCodeTimer_, &QTimer::timeout, this, &QtMainWindow::KeepCodeBoxText);
  messageBox_ = std::make_shared<QtMessageBox>(bridge_);
  // Once the loop has ended nothing serves a worker any more: let them go.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [bridge = bridge_] { bridge->Close(); });

  fitTimer_.setInterval(50);
  connect(&fitTimer_, &QTimer::timeout, this, &QtMainWindow::FitOuterSize);
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(150);
  connect(&settleTimer_, &QTimer::timeout, this, [this] {
    if (OuterRect(*this).size() != announcedOuterSize_) {
      AnnounceSize();
    }
  });
}

QtMainWindow::~QtMainWindow() {
  keepCodeTimer_.stop();
  fitTimer_.stop();
  settleTimer_.stop();
  if (hooks_.aboutToBeDestroyed) {
    hooks_.aboutToBeDestroyed();
  }
  // Closed before the widgets go: later accesses fail at once, posted ones are dropped.
  bridge_->Close();
}

void QtMainWindow::KeepCodeBoxText() {
  auto* box = static_cast<QPlainTextEdit*>(Control(ControlId::CodeBox));
  held_->KeepText(ControlId::CodeBox, ToCodeBoxBytes(box->document()->toRawText()));
}

QWidget* QtMainWindow::Control(ControlId control) const {
  return widgets_[static_cast<std::size_t>(control)];
}

void QtMainWindow::SetHooks(WindowHooks hooks) {
  hooks_ = std::move(hooks);
}

void QtMainWindow::BuildControls(const ViewFactory& makeView) {
  const WindowDefinition& definition = MainWindowDefinition();
  auto slot = [this](ControlId id) -> QWidget*& { return widgets_[static_cast<std::size_t>(id)]; };

  // The panel first: the controls on it need their parent.
  slot(ControlId::OptionsPanel) = new OptionsPanelWidget(this);
  for (const ControlDefinition& d : definition.controls) {
    QWidget* parent = slot(d.parent);
    QWidget* widget = nullptr;
    switch (d.kind) {
      case ControlKind::Panel:
        widget = slot(d.id);
        break;
      case ControlKind::TransparentLabel: {
        auto* label = new QLabel(FromGbk(d.text), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
      }
      case ControlKind::DropDownList: {
        auto* list = EditionListWidget::Create(parent, d, held_);
        connect(list, &QComboBox::activated, this, [this] { Announce(hooks_.editionChosen); });
        widget = list;
        break;
      }
      case ControlKind::RadioButton: {
        // Radio buttons sharing the panel form the one exclusive group.
        auto* radio = new QRadioButton(FromGbk(d.text), parent);
        radio->setChecked(d.ticked);
        KeepTickOf(*radio, d.id, held_);
        widget = radio;
        break;
      }
      case ControlKind::CheckBox: {
        auto* box = new QCheckBox(FromGbk(d.text), parent);
        box->setChecked(d.ticked);
        KeepTickOf(*box, d.id, held_);
        if (d.id == ControlId::ShowCodeOption) {
          connect(box, &QCheckBox::clicked, this, [this] { Announce(hooks_.showCodeClicked); });
        }
        widget = box;
        break;
      }
      case ControlKind::PushButton: {
        auto* button = new QPushButton(FromGbk(d.text), parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        const bool preview = d.id == ControlId::PreviewButton;
        connect(button, &QPushButton::clicked, this, [this, preview] {
          Announce(preview ? hooks_.previewClicked : hooks_.fullScreenClicked);
        });
        widget = button;
        break;
      }
      case ControlKind::EditBox: {
        QPlainTextEdit* box = nullptr;
        if (d.id == ControlId::CodeBox) {
          auto* code = new CodeBoxWidget(parent);
          code->OnDoubleClick([this] { Announce(hooks_.codeBoxDoubleClicked); });
          code->setPlainText(FromCodeBoxBytes(d.text));
          held_->KeepText(d.id, ToCodeBoxBytes(code->document()->toRawText()));
          // Until the user stops typing, workers ask the box itself.
          connect(code->document(), &QTextDocument::contentsChanged, this, [this] {
            held_->ForgetText(ControlId::CodeBox);
            keepCodeTimer_.start();
          });
          box = code;
        } else {
          auto* hidden = new HiddenTextBox(parent, *held_, d.id, shownHiddenBoxes_);
          hidden->SetBytes(d.text);
          box = hidden;
        }
        MakeEdge(*box, d.edge);
        widget = box;
        break;
      }
      case ControlKind::BrowserView: {
        widget = makeView(parent);
        view_ = dynamic_cast<BrowserViewPort*>(widget);
        if (view_ == nullptr) {
          throw std::logic_error("the browser view must be a BrowserViewPort");
        }
        break;
      }
    }
    slot(d.id) = widget;
    widget->setObjectName(FromGbk(d.name));
    widget->setGeometry(d.left, d.top, d.width, d.height);
    Paint(*widget, d);
    SetFont(*widget, d.font);
    widget->setEnabled(d.enabled);
    if (d.tabStop) {
      if (!(widget->focusPolicy() & Qt::TabFocus)) {
        widget->setFocusPolicy(Qt::StrongFocus);
      }
    } else if (d.kind == ControlKind::RadioButton || d.kind == ControlKind::CheckBox) {
      widget->setFocusPolicy(Qt::ClickFocus);
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
    widget->setVisible(d.visible);
  }

  // Stacking: raising from the back to the front leaves the first one in front.
  for (auto it = definition.windowStacking.rbegin(); it != definition.windowStacking.rend(); ++it) {
    slot(*it)->raise();
  }
  for (auto it = definition.panelStacking.rbegin(); it != definition.panelStacking.rend(); ++it) {
    slot(*it)->raise();
  }
  QWidget* previous = nullptr;
  for (ControlId id : TabOrder()) {
    if (previous != nullptr) {
      setTabOrder(previous, slot(id));
    }
    previous = slot(id);
  }
}

void QtMainWindow::Announce(const std::function<void()>& hook) {
  if (hook) {
    hook();
  }
}

void QtMainWindow::Start() {
  const WindowDefinition& definition = MainWindowDefinition();
  Announce(hooks_.creationComplete);
  // Mapped at its final outer size and place: a click that comes the moment the window appears
  // lands where the user aimed. When the frame cannot be learnt in advance, the window is fitted
  // once it is mapped.
  if (const std::optional<QMargins> frame = FrameBeforeMapping(*this)) {
    resize(definition.width - frame->left() - frame->right(),
           definition.height - frame->top() - frame->bottom());
    normalClientSize_ = size();
  } else {
    resize(definition.width, definition.height);
  }
  AnnounceSize();
  const StartPlacement placement = PlacementAtStart();
  const QPoint place(placement.left, placement.top);
  move(place);
  // Before the window is mapped the toolkit may not know its frame yet, and then puts the client
  // area where the outer rectangle belongs.
  const QPoint misplaced = place - OuterRect(*this).topLeft();
  if (!misplaced.isNull()) {
    move(pos() + misplaced);
  }
  // Too big for the work area: maximised, the size change lays it out anew.
  if (placement.maximised) {
    showMaximized();
  } else {
    show();
  }
}

void QtMainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fitTries_ = 0;
  FitOuterSize();
  fitTimer_.start();
}

// The defined size is the outer one. Once the frame is known the client area gives up what frame
// and caption take, and the window manager learns that the user may not drag the edges.
void QtMainWindow::FitOuterSize() {
  const WindowDefinition& definition = MainWindowDefinition();
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
    fitTimer_.stop();
    WriteFixedSizeHints(*this, FixedClientSize());
    return;
  }
  const QSize frame = OuterRect(*this).size() - geometry().size();
  const bool frameKnown = !frame.isEmpty() || ++fitTries_ > 40;
  if (!normalClientSize_.isValid() && frameKnown) {
    resize(definition.width - frame.width(), definition.height - frame.height());
    move(StartPlace());
    normalClientSize_ = size();
  }
  if (frameKnown) {
    fitTimer_.stop();
  }
  WriteFixedSizeHints(*this, FixedClientSize());
}

// The client size the window manager keeps the window at, no larger than the work area leaves
// room for: a larger minimum would stop the window from being maximised into it.
QSize QtMainWindow::FixedClientSize() const {
  const QSize client = normalClientSize_.isValid() ? normalClientSize_ : size();
  const QScreen* where = screen();
  if (where == nullptr) {
    return client;
  }
  const QMargins frame = FrameMargins(*this);
  return client.boundedTo(where->availableGeometry().size().shrunkBy(frame));
}

void QtMainWindow::AnnounceSize() {
  announcedOuterSize_ = OuterRect(*this).size();
  Announce(hooks_.sizeChanged);
  if (isVisible()) {
    settleTimer_.start();
  }
}

void QtMainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before the first show Start announces the size itself, once.
  if (isVisible()) {
    AnnounceSize();
  }
}

void QtMainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible() && OuterRect(*this).size() != announcedOuterSize_) {
    AnnounceSize();
  }
}

void QtMainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    AnnounceSize();
    if (isVisible()) {
      // The toolkit may rewrite the hints on a state change.
      QTimer::singleShot(0, this, [this] { WriteFixedSizeHints(*this, FixedClientSize()); });
    }
  }
}

void QtMainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control leaves unused come here, the view's included.
  const auto held =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ld
