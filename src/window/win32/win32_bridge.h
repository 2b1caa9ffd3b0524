#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>

#include "common/control_access.h"
#include "window/bridged_control_access.h"
#include "window/held_control_state.h"

namespace ld {

// What a worker's access needs to reach the window's thread; the window closes it as it goes, and
// the held state with it.
class Win32Bridge : public ControlAccessCarrier {
 public:
  Win32Bridge(HWND window, ControlAccess* direct, std::shared_ptr<HeldControlState> held);

  // The private message that carries a call; the window's procedure hands it to Serve.
  static UINT CallMessage();
  // On the window's thread, for a CallMessage: carries the call out unless the bridge is closed.
  LRESULT Serve(LPARAM call);
  // From then on every access throws WindowGone and no call is carried out.
  void Close();

  // Runs the call with the direct access on the window's thread: at once there, and from a worker
  // by SendMessage while the worker waits. Throws WindowGone once the window is going or gone.
  void Run(const std::function<void(ControlAccess&)>& call) override;

 private:
  std::mutex mutex_;
  HWND window_;
  DWORD thread_;
  ControlAccess* direct_;
  std::shared_ptr<HeldControlState> held_;
  bool closed_ = false;
};

}  // namespace ld
