#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/control_access.h"
#include "window/bridged_control_access.h"
#include "window/held_control_state.h"

class QWidget;

namespace ld {

// Carries work from any thread to the window's thread. A worker's call is posted and the worker
// waits for it; the promise is owned by the posted call alone, so a call that is dropped because
// the window went away breaks the promise and the worker sees WindowGone. The window closes the
// bridge before it is deleted; after that nothing more is posted.
class QtBridge : public ControlAccessCarrier, public std::enable_shared_from_this<QtBridge> {
 public:
  // The context lives on the window's thread and dies with the window; direct is the access that
  // works on the widgets themselves; held closes with the bridge.
  QtBridge(QObject* context, ControlAccess* direct, std::shared_ptr<HeldControlState> held);

  bool OnWindowThread() const;
  // Runs the access on the window's thread: at once when called there, otherwise posted and
  // waited for. Throws WindowGone when the bridge is closed or the window goes away meanwhile.
  void Run(const std::function<void(ControlAccess&)>& access) override;
  // Posts a call to the window's thread without waiting; false when the bridge is closed.
  bool Post(std::function<void()> call);
  // Windows opened for a worker that the window closes when it goes.
  void Track(QWidget* window);
  // Called on the window's thread before the window is deleted.
  void Close();
  bool Closed();

 private:
  std::mutex mutex_;
  bool closed_ = false;
  QObject* context_;
  ControlAccess* direct_;
  std::shared_ptr<HeldControlState> held_;
  QThread* thread_;
  std::vector<QPointer<QWidget>> tracked_;
};

}  // namespace ld
