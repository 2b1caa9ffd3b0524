/*
 * Helpers for the fetch tests: removing proxy variables, holding a loopback connection idle, and
 * running a fetch under a 60-second watchdog.
 */
#include "fetch_helpers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform_calls.h"

namespace ld::testing {

void ClearProxyVariables() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    platform::UnsetEnvironmentVariable(name);
  }
}

void HoldUntilClientLeaves(SocketHandle socket) {
  char byte;
  // Zero bytes means the client closed the connection. Each negative result counts toward the
  // limit of twelve, with a 100 ms pause after it. Received bytes are discarded.
  for (int failures = 0; failures < 12;) {
    const long got = platform::ReceiveSome(socket, &byte, 1);
    if (got == 0) {
      return;
    }
    if (got < 0) {
      // The server's receive time-out (10 s) or a broken connection.
      ++failures;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

std::string FetchOrAbort(HttpClient& client, const Text& url) {
  auto fetch = std::async(std::launch::async, [&] { return client.GetBytes(url); });
  // Abort, rather than a failed assertion, because the future of std::async would block in its
  // destructor until the stuck fetch returns.
  if (fetch.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "fetch of \"%s\" did not return within 60 s\n", url.c_str());
    std::abort();
  }
  return fetch.get();
}

}  // namespace ld::testing
