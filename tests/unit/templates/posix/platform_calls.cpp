#include "platform_calls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ld::testing::platform {
namespace {

int Descriptor(SocketHandle socket) {
  return static_cast<int>(socket);
}

SocketHandle Handle(int descriptor) {
  return descriptor < 0 ? kNoSocket : static_cast<SocketHandle>(descriptor);
}

}  // namespace

SocketHandle BindLoopback(std::uint16_t& port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    return kNoSocket;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    return kNoSocket;
  }
  port = ntohs(address.sin_port);
  return Handle(s);
}

bool Listen(SocketHandle listener) {
  return ::listen(Descriptor(listener), 16) == 0;
}

SocketHandle Accept(SocketHandle listener) {
  for (;;) {
    const int s = ::accept4(Descriptor(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (s >= 0 || (errno != EINTR && errno != ECONNABORTED)) {
      return Handle(s);
    }
  }
}

void WakeAccept(SocketHandle listener) {
  ::shutdown(Descriptor(listener), SHUT_RDWR);
}

void Close(SocketHandle socket) {
  ::close(Descriptor(socket));
}

void ResetOnClose(SocketHandle socket) {
  const linger abort{.l_onoff = 1, .l_linger = 0};
  ::setsockopt(Descriptor(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

long SendSome(SocketHandle socket, const char* bytes, std::size_t size) {
  return ::send(Descriptor(socket), bytes, size, MSG_NOSIGNAL);
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  return ::recv(Descriptor(socket), buffer, size, 0);
}

void SetReceiveTimeout(SocketHandle socket, std::chrono::seconds timeout) {
  timeval wait{static_cast<time_t>(timeout.count()), 0};
  ::setsockopt(Descriptor(socket), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

void UnsetEnvironmentVariable(const char* name) {
  ::unsetenv(name);
}

}  // namespace ld::testing::platform
