#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace ld::testing {

// Keeps the window's thread running until the condition holds; false once the time is up. The
// engine works in processes of its own, so its answers come while the loop runs.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) {
      return false;
    }
    QTest::qWait(20);
  }
  return true;
}

}  // namespace ld::testing
