#include "templates/wininet/http_get_wininet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace ld {
namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr char kAcceptHeader[] = "Accept: */*";
constexpr int kMaxRedirects = 10;
constexpr std::size_t kReadPieceBytes = 64 * 1024;

// Redirects are followed here, since WinInet's own following also goes to https and has no bound
// of ours. Cookies would add a line to the request. Authentication stays on: a proxy that signs in
// with the user's own account must be answered, and with no UI no dialog asks for anything on the
// worker thread the fetch runs on.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES |
                                INTERNET_FLAG_NO_UI;

using Clock = std::chrono::steady_clock;

// The idle limit and the end of the whole fetch. Each blocking step is allowed the idle limit, or
// what is left of the whole when that is shorter.
class FetchDeadline {
 public:
  explicit FetchDeadline(const FetchLimits& limits)
      : idle_(limits.idle), end_(Clock::now() + limits.total) {}

  // Milliseconds the next step may wait; zero once the whole fetch's time is up.
  DWORD NextWait() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now());
    if (left.count() <= 0) {
      return 0;
    }
    return static_cast<DWORD>(std::min(idle_, left).count());
  }

 private:
  std::chrono::milliseconds idle_;
  Clock::time_point end_;
};

// Gives the request's next step at most the wait; false when no time is left. Set on the request
// handle itself: under Wine the same time-outs set on the session do not end a silent server, and
// the system sets none, so the request would otherwise wait for minutes.
bool LimitNextStep(HINTERNET request, const FetchDeadline& deadline) {
  DWORD wait = deadline.NextWait();
  if (wait == 0) {
    return false;
  }
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    InternetSetOptionA(request, option, &wait, sizeof wait);
  }
  return true;
}

struct HttpTarget {
  std::string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  // The path and query, as the request line carries them.
  std::string object;
};

// A URL holding these bytes is refused rather than percent-encoded.
bool HasUnsafeByte(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

// InternetCrackUrlA takes any port text for a number, wrapping large ones and dropping letters,
// and an unclosed address bracket for part of the host; such an authority is refused here.
bool AuthorityIsSound(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) {
    return false;
  }
  std::string_view authority = url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view rest;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) {
      return false;
    }
    rest = authority.substr(close + 1);
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    rest = authority.substr(colon);
  }
  if (rest.empty()) {
    return true;
  }
  if (rest.front() != ':') {
    return false;
  }
  const std::string_view digits = rest.substr(1);
  if (digits.empty()) {
    // "host:" names the default port.
    return true;
  }
  unsigned port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc{} && end == digits.data() + digits.size() && port > 0 && port <= 65535;
}

std::optional<HttpTarget> ParseHttpUrl(const std::string& url) {
  if (url.empty() || HasUnsafeByte(url) || !AuthorityIsSound(url)) {
    return std::nullopt;
  }
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  // Lengths without buffers make WinInet point into the URL itself; flags 0 decode nothing.
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
      parts.nScheme != INTERNET_SCHEME_HTTP || parts.dwHostNameLength == 0) {
    return std::nullopt;
  }
  HttpTarget target;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  if (parts.nPort != INTERNET_INVALID_PORT_NUMBER) {
    target.port = parts.nPort;
  }
  if (parts.lpszUrlPath != nullptr) {
    target.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  }
  if (parts.lpszExtraInfo != nullptr) {
    target.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  // The fragment names a place in the page, which the server is not told.
  target.object.erase(std::min(target.object.find('#'), target.object.size()));
  if (!target.object.starts_with('/')) {
    // Not insert(0, "/"): GCC 12 at -O3 warns about an overlapping copy inside it (-Wrestrict).
    target.object = "/" + target.object;
  }
  return target;
}

// The URL a Location names, resolved against the URL that answered with it; empty if it cannot
// be resolved.
std::string ResolveLocation(const std::string& base, const std::string& location) {
  if (location.starts_with('?')) {
    // WinInet would drop the base's last path segment for a query alone.
    return base.substr(0, base.find_first_of("?#")) + location;
  }
  std::string resolved(INTERNET_MAX_URL_LENGTH, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length = static_cast<DWORD>(resolved.size());
    if (InternetCombineUrlA(base.c_str(), location.c_str(), resolved.data(), &length,
                            ICU_NO_ENCODE)) {
      resolved.resize(length);
      return resolved;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      break;
    }
    resolved.assign(std::size_t{length} + 1, '\0');
  }
  return {};
}

// The Location of a redirect answer; nothing for any other answer, which is the page itself.
std::optional<std::string> RedirectLocation(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr) ||
      status < 300 || status > 399) {
    return std::nullopt;
  }
  std::string location(256, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    size = static_cast<DWORD>(location.size());
    if (HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
      location.resize(size);
      if (location.empty()) {
        break;
      }
      return location;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      break;
    }
    location.assign(std::size_t{size} + 1, '\0');
  }
  return std::nullopt;
}

// Reads until WinInet reports the end or a failure, keeping what came; stops at the bound, or when
// a read waits past the limits, as if the connection had broken there. Each read asks only for
// what has already come, so that a read never waits to fill its buffer while the time runs out.
std::string ReadBody(HINTERNET request, const FetchDeadline& deadline) {
  std::string body;
  while (body.size() < kMaxBodyBytes) {
    DWORD available = 0;
    if (!LimitNextStep(request, deadline) ||
        !InternetQueryDataAvailable(request, &available, 0, 0) || available == 0) {
      break;
    }
    const std::size_t start = body.size();
    const auto want = static_cast<DWORD>(
        std::min({std::size_t{available}, kReadPieceBytes, kMaxBodyBytes - start}));
    body.resize(start + want);
    DWORD got = 0;
    const bool read = InternetReadFile(request, body.data() + start, want, &got);
    // A read that fails midway, on a reset connection for instance, still counts the bytes it
    // placed before the failure: they are part of what was received.
    body.resize(start + std::min<DWORD>(got, want));
    if (!read || got == 0) {
      break;
    }
  }
  return body;
}

}  // namespace

InternetHandle::~InternetHandle() {
  if (handle_ != nullptr) {
    InternetCloseHandle(handle_);
  }
}

InternetHandle::InternetHandle(InternetHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

InternetHandle& InternetHandle::operator=(InternetHandle&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) {
      InternetCloseHandle(handle_);
    }
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

InternetHandle OpenInternetSession() {
  return InternetHandle(
      InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
}

WinInetHttpClient::WinInetHttpClient(InternetSessionOpener opener, FetchLimits limits)
    : opener_(std::move(opener)), limits_(limits) {}

HINTERNET WinInetHttpClient::EnsureOpen() {
  std::lock_guard lock(openMutex_);
  if (!session_) {
    session_ = opener_();
  }
  return session_.get();
}

std::string WinInetHttpClient::GetBytes(const Text& url) {
  // The URL is taken as it is: no scheme guessed, nothing percent-encoded.
  std::optional<HttpTarget> target = ParseHttpUrl(url);
  if (!target) {
    return {};
  }
  const HINTERNET session = EnsureOpen();
  if (session == nullptr) {
    return {};
  }
  const FetchDeadline deadline(limits_);
  std::string current = url;
  for (int redirects = 0;; ++redirects) {
    InternetHandle connection(InternetConnectA(session, target->host.c_str(), target->port, nullptr,
                                               nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) {
      return {};
    }
    InternetHandle request(HttpOpenRequestA(connection.get(), "GET", target->object.c_str(),
                                            "HTTP/1.0", nullptr, nullptr, kRequestFlags, 0));
    if (!request || !LimitNextStep(request.get(), deadline) ||
        !HttpSendRequestA(request.get(), kAcceptHeader, sizeof kAcceptHeader - 1, nullptr, 0)) {
      return {};
    }
    // Neither the status nor how the reading ends matters: an error page is a page, and a
    // broken transfer keeps the bytes it received. A redirect's own body is not kept.
    const std::optional<std::string> location = RedirectLocation(request.get());
    if (!location) {
      return ReadBody(request.get(), deadline);
    }
    if (redirects == kMaxRedirects) {
      return {};
    }
    current = ResolveLocation(current, *location);
    target = ParseHttpUrl(current);
    if (!target) {
      return {};
    }
  }
}

HttpClient& ProcessHttpClient() {
  static WinInetHttpClient client;
  return client;
}

}  // namespace ld
