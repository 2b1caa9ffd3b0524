#include "loopback_server.h"

#include <stdexcept>
#include <utility>

namespace ld::testing {
namespace {

// A request head larger than this is not one a client of these tests sends.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

SocketHandle BoundLoopbackSocket(std::uint16_t& port) {
  const SocketHandle s = platform::BindLoopback(port);
  if (s == kNoSocket) {
    throw std::runtime_error("binding a loopback socket failed");
  }
  return s;
}

std::string LoopbackUrl(std::uint16_t port, std::string_view path) {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

}  // namespace

std::string RequestPath(std::string_view request) {
  const auto start = request.find(' ');
  if (start == std::string_view::npos) {
    return {};
  }
  const auto end = request.find_first_of(" \r\n", start + 1);
  return std::string(
      request.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
}

LoopbackServer::LoopbackServer() {
  listener_ = BoundLoopbackSocket(port_);
  if (!platform::Listen(listener_)) {
    platform::Close(listener_);
    throw std::runtime_error("listen failed");
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  platform::WakeAccept(listener_);
  acceptor_.join();
  platform::Close(listener_);
}

void LoopbackServer::Route(const std::string& path, Responder responder) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(responder);
}

void LoopbackServer::Reply(const std::string& path, std::string raw) {
  Route(path, [raw = std::move(raw)](SocketHandle socket) { Send(socket, raw); });
}

std::string LoopbackServer::HostAndPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::Url(std::string_view path) const {
  return LoopbackUrl(port_, path);
}

std::vector<std::string> LoopbackServer::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> LoopbackServer::RequestedPaths() {
  std::vector<std::string> paths;
  for (const auto& request : Requests()) {
    paths.push_back(RequestPath(request));
  }
  return paths;
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LoopbackServer::Send(SocketHandle socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const long sent = platform::SendSome(socket, bytes.data(), bytes.size());
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void LoopbackServer::AcceptLoop() {
  for (;;) {
    const SocketHandle socket = platform::Accept(listener_);
    if (socket == kNoSocket) {
      return;
    }
    if (stopping_) {
      // The connection that woke the loop, or one that came too late to be served.
      platform::Close(socket);
      return;
    }
    Serve(socket);
    platform::Close(socket);
  }
}

void LoopbackServer::Serve(SocketHandle socket) {
  // A client that never finishes its request must not stall the server for good.
  platform::SetReceiveTimeout(socket, std::chrono::seconds(10));
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    const long got = platform::ReceiveSome(socket, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    request.append(buffer, static_cast<std::size_t>(got));
  }
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    const auto route = routes_.find(RequestPath(request));
    if (route != routes_.end()) {
      responder = route->second;
    }
  }
  arrived_.notify_all();
  if (responder) {
    responder(socket);
  }
}

RefusingPort::RefusingPort() {
  socket_ = BoundLoopbackSocket(port_);
}

RefusingPort::~RefusingPort() {
  platform::Close(socket_);
}

std::string RefusingPort::Url(std::string_view path) const {
  return LoopbackUrl(port_, path);
}

}  // namespace ld::testing
