#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ld::testing {

// A socket as the system names it: a descriptor on POSIX, a SOCKET on Windows; both fit here.
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};

// The calls of the loopback server and the fetch helpers that differ between systems, defined
// once in posix/platform_calls.cpp and once in win32/platform_calls.cpp.
namespace platform {

// A TCP socket bound to 127.0.0.1 on a port the system picks; kNoSocket if that failed.
SocketHandle BindLoopback(std::uint16_t& port);
bool Listen(SocketHandle listener);
// The next connection; kNoSocket once the listener is closed, stopped or broken.
SocketHandle Accept(SocketHandle listener);
// Makes an Accept blocked on the listener return, by failing it or by a connection of its own.
void WakeAccept(SocketHandle listener);
void Close(SocketHandle socket);
// Makes the socket's close end the connection with a reset instead of an orderly end.
void ResetOnClose(SocketHandle socket);
// How many bytes were written, or zero or less once the peer has gone; never raises a signal.
long SendSome(SocketHandle socket, const char* bytes, std::size_t size);
// How many bytes were read, or zero or less at the end or on a failure.
long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size);
void SetReceiveTimeout(SocketHandle socket, std::chrono::seconds timeout);

void UnsetEnvironmentVariable(const char* name);

}  // namespace platform
}  // namespace ld::testing
