#include "window/qt/qt_bridge.h"

#include <QMetaObject>
#include <QWidget>
#include <exception>
#include <future>

namespace ld {

namespace {

// Taken around every post and at the start of every posted call. Qt's event queue already orders
// the two, but under a lock that a thread checker does not see; without this it takes the call's
// captures, written by the worker and read on the window's thread, for a data race.
std::mutex& PostHandoff() {
  static std::mutex handoff;
  return handoff;
}

}  // namespace

QtBridge::QtBridge(QObject* context, ControlAccess* direct, std::shared_ptr<HeldControlState> held)
    : context_(context), direct_(direct), held_(std::move(held)), thread_(context->thread()) {}

bool QtBridge::OnWindowThread() const {
  return QThread::currentThread() == thread_;
}

bool QtBridge::Closed() {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool QtBridge::Post(std::function<void()> call) {
  // Posting under the lock: Close runs on the window's thread before the context is deleted, so
  // the context is alive for every post that gets through.
  std::lock_guard lock(mutex_);
  if (closed_) {
    return false;
  }
  // The return value says nothing about whether the call will run; the caller learns that from
  // what the call itself owns.
  std::lock_guard handoff(PostHandoff());
  QMetaObject::invokeMethod(
      context_,
      [self = shared_from_this(), call = std::move(call)] {
        {
          // Reads nothing of the call: the posting thread may still be inside invokeMethod.
          std::lock_guard handoff(PostHandoff());
        }
        if (!self->Closed()) {
          call();
        }
      },
      Qt::QueuedConnection);
  return true;
}

void QtBridge::Run(const std::function<void(ControlAccess&)>& access) {
  if (OnWindowThread()) {
    if (Closed()) {
      throw WindowGone();
    }
    access(*direct_);
    return;
  }
  auto promise = std::make_shared<std::promise<void>>();
  std::future<void> done = promise->get_future();
  ControlAccess* direct = direct_;
  // The posted call holds the only reference to the promise: dropped unrun, it breaks it.
  const bool posted = Post([promise = std::move(promise), direct, &access]() mutable {
    try {
      access(*direct);
      promise->set_value();
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  if (!posted) {
    throw WindowGone();
  }
  try {
    done.get();
  } catch (const std::future_error&) {
    throw WindowGone();
  }
}

void QtBridge::Track(QWidget* window) {
  std::lock_guard lock(mutex_);
  std::erase_if(tracked_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  tracked_.emplace_back(window);
}

void QtBridge::Close() {
  std::vector<QPointer<QWidget>> tracked;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    tracked.swap(tracked_);
  }
  held_->Close();
  for (const auto& window : tracked) {
    if (window) {
      window->close();
      window->deleteLater();
    }
  }
}

}  // namespace ld
