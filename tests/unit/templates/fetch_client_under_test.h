#pragma once

#include <functional>
#include <memory>

#include "templates/http_client.h"

namespace ld::testing {

// The fetch cases run against whichever client the test program links: fetch_client_curl.cpp
// or fetch_client_wininet.cpp defines these.
enum class FetchClient { kCurl, kWinInet };

FetchClient ClientUnderTest();

// A client that opens its library the way the program's client does, with the program's limits
// or with the given ones.
std::unique_ptr<HttpClient> MakeClientUnderTest();
std::unique_ptr<HttpClient> MakeClientUnderTest(FetchLimits limits);

// A client whose every opening first asks mayOpen: false fails that opening, true goes on to
// open the library the way the program's client does.
std::unique_ptr<HttpClient> MakeClientUnderTest(std::function<bool()> mayOpen);

}  // namespace ld::testing
