/*
 * Binds the shared fetch tests to the WinInet client.
 */
#include <utility>

#include "fetch_client_under_test.h"
#include "templates/wininet/http_get_wininet.h"

namespace ld::testing {

FetchClient ClientUnderTest() {
  return FetchClient::kWinInet;
}

std::unique_ptr<HttpClient> MakeClientUnderTest() {
  return std::make_unique<WinInetHttpClient>();
}

std::unique_ptr<HttpClient> MakeClientUnderTest(FetchLimits limits) {
  return std::make_unique<WinInetHttpClient>(OpenInternetSession, limits);
}

std::unique_ptr<HttpClient> MakeClientUnderTest(std::function<bool()> mayOpen) {
  // When mayOpen returns false, a default-constructed InternetHandle is returned and
  // OpenInternetSession is not called.
  return std::make_unique<WinInetHttpClient>([mayOpen = std::move(mayOpen)] {
    return mayOpen() ? OpenInternetSession() : InternetHandle();
  });
}

}  // namespace ld::testing
