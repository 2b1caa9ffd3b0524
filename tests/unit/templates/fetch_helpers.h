#pragma once

#include <string>

#include "common/text.h"
#include "platform_calls.h"
#include "templates/http_client.h"

namespace ld::testing {

// A machine proxy must not stand between the tests and their loopback server.
void ClearProxyVariables();

// Keeps a loopback server's connection open, sending nothing, until the client closes it. A client
// that never does is ended by FetchOrAbort before this gives up.
void HoldUntilClientLeaves(SocketHandle socket);

// client.GetBytes(url), ending the test program with a message if the fetch hangs.
std::string FetchOrAbort(HttpClient& client, const Text& url);

}  // namespace ld::testing
