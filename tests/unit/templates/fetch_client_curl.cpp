/*
 * Binds the shared fetch tests to the libcurl client. With the mayOpen factory, && skips
 * OpenCurlLibrary whenever mayOpen returns false.
 */
#include <utility>

#include "fetch_client_under_test.h"
#include "templates/curl/http_get_curl.h"

namespace ld::testing {

FetchClient ClientUnderTest() {
  return FetchClient::kCurl;
}

std::unique_ptr<HttpClient> MakeClientUnderTest() {
  return std::make_unique<CurlHttpClient>();
}

std::unique_ptr<HttpClient> MakeClientUnderTest(FetchLimits limits) {
  return std::make_unique<CurlHttpClient>(OpenCurlLibrary, limits);
}

std::unique_ptr<HttpClient> MakeClientUnderTest(std::function<bool()> mayOpen) {
  return std::make_unique<CurlHttpClient>(
      [mayOpen = std::move(mayOpen)] { return mayOpen() && OpenCurlLibrary(); });
}

}  // namespace ld::testing
