#include "platform_calls.h"

#include <winsock2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace ld::testing::platform {
namespace {

SOCKET Native(SocketHandle socket) {
  return static_cast<SOCKET>(socket);
}

SocketHandle Handle(SOCKET socket) {
  return socket == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(socket);
}

// Winsock serves a process only after WSAStartup; the tests never hand it back.
bool WinsockStarted() {
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

int ClampedLength(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

SocketHandle BindLoopback(std::uint16_t& port) {
  if (!WinsockStarted()) {
    return kNoSocket;
  }
  // Not inherited: a child process must not keep the tests' sockets open.
  const SOCKET s =
      ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    return kNoSocket;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::closesocket(s);
    return kNoSocket;
  }
  port = ntohs(address.sin_port);
  return Handle(s);
}

bool Listen(SocketHandle listener) {
  return ::listen(Native(listener), 16) == 0;
}

SocketHandle Accept(SocketHandle listener) {
  for (;;) {
    const SOCKET s = ::accept(Native(listener), nullptr, nullptr);
    if (s != INVALID_SOCKET || ::WSAGetLastError() != WSAECONNRESET) {
      return Handle(s);
    }
  }
}

void WakeAccept(SocketHandle listener) {
  // Windows does not end a blocked accept on shutdown; a connection of its own ends it.
  sockaddr_in address{};
  int length = sizeof address;
  if (::getsockname(Native(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    return;
  }
  ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::closesocket(s);
}

void Close(SocketHandle socket) {
  ::closesocket(Native(socket));
}

void ResetOnClose(SocketHandle socket) {
  const linger abort{1, 0};
  ::setsockopt(Native(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
               sizeof abort);
}

long SendSome(SocketHandle socket, const char* bytes, std::size_t size) {
  return ::send(Native(socket), bytes, ClampedLength(size), 0);
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  return ::recv(Native(socket), buffer, ClampedLength(size), 0);
}

void SetReceiveTimeout(SocketHandle socket, std::chrono::seconds timeout) {
  const DWORD milliseconds = static_cast<DWORD>(timeout.count() * 1000);
  ::setsockopt(Native(socket), SOL_SOCKET, SO_RCVTIMEO,
               reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

void UnsetEnvironmentVariable(const char* name) {
  // Both the C runtime's copy and the process's own block, which WinInet may read instead.
  ::_putenv((std::string(name) + "=").c_str());
  ::SetEnvironmentVariableA(name, nullptr);
}

}  // namespace ld::testing::platform
