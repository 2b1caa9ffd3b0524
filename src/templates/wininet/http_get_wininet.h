#pragma once

#include <windows.h>
#include <wininet.h>

#include <functional>
#include <mutex>
#include <string>

#include "common/text.h"
#include "templates/http_client.h"

namespace ld {

// Owns one WinInet handle and closes it with InternetCloseHandle when it goes.
class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle();
  InternetHandle(InternetHandle&& other) noexcept;
  InternetHandle& operator=(InternetHandle&& other) noexcept;
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;

  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_ = nullptr;
};

// Opens the WinInet session the client's fetches run in; an empty handle when it could not be
// opened.
using InternetSessionOpener = std::function<InternetHandle()>;

// The opener the program uses: the program's user agent and the machine's proxy configuration.
InternetHandle OpenInternetSession();

// A GET over HTTP/1.0 that reads the answer until WinInet reports its end, whatever its status,
// follows redirects to http URLs only, and keeps the bytes received when the transfer fails
// midway or goes past one of the limits. Only http URLs are fetched. The session is opened by the
// first fetch that finds it closed; when opening fails, that fetch gives an empty result and the
// next one tries again.
class WinInetHttpClient : public HttpClient {
 public:
  explicit WinInetHttpClient(InternetSessionOpener opener = OpenInternetSession,
                             FetchLimits limits = {});
  std::string GetBytes(const Text& url) override;

 private:
  HINTERNET EnsureOpen();

  InternetSessionOpener opener_;
  FetchLimits limits_;
  std::mutex openMutex_;
  InternetHandle session_;
};

// The client shared by every fetch of the process.
HttpClient& ProcessHttpClient();

}  // namespace ld
