#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace ld {

// Tells an X11 window manager that the user cannot resize the window by dragging its edges while
// maximising and restoring still work: minimum and base size are the client size, and the resize
// step is larger than any screen. Does nothing on other platforms.
void WriteFixedSizeHints(QWidget& window, QSize clientSize);

// What frame and caption add around the client area. Under X11 read afresh from the window
// manager's frame extents, which the toolkit's own copy can lag behind after a maximise.
QMargins FrameMargins(const QWidget& window);

// The frame and caption the window will get, learnt before it is first mapped, so that it can be
// mapped at its final outer size and place. Creates the native window if need be. Under X11 asks
// the window manager (_NET_REQUEST_FRAME_EXTENTS) and waits a moment for its answer; nothing when
// no window manager that knows the request answers in time. Elsewhere the platform's own margins.
std::optional<QMargins> FrameBeforeMapping(QWidget& window);

// The outer rectangle, frame and caption included.
QRect OuterRect(const QWidget& window);

}  // namespace ld
