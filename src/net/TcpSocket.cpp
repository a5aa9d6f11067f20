/*
 * Wraps POSIX TCP sockets and socket addresses. SocketAddress converts sockaddr_storage to and
 * from numeric text and reads and writes its port. TcpSocket owns one non-blocking descriptor,
 * closes it when replaced or destroyed, and maps every send and recv onto the four IoResult
 * outcomes.
 */
#include "net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace karvelo {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string SocketAddress::Host() const {
    // Stays empty for any family other than IPv4 or IPv6.
    char text[INET6_ADDRSTRLEN] = "";
    if (storage.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(storage).sin_addr, text,
                  sizeof text);
    else if (storage.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(storage).sin6_addr, text,
                  sizeof text);
    return text;
}

int SocketAddress::Port() const {
    if (storage.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port);
    // Every family but IPv6, none included, reads the IPv4 port field, the same one SetPort
    // writes.
    return ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
}

void SocketAddress::SetPort(int port) {
    // Only the low 16 bits are kept, so 65536 + 80 sets port 80.
    const auto value = htons(static_cast<uint16_t>(port));
    if (storage.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6&>(storage).sin6_port = value;
    else
        reinterpret_cast<sockaddr_in&>(storage).sin_port = value;
}

bool SocketAddress::FromNumeric(const std::string& text, int port, SocketAddress& out) {
    // out starts zeroed, so a failed parse leaves it with length 0.
    out = {};
    auto& v4 = reinterpret_cast<sockaddr_in&>(out.storage);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(out.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        out.length = sizeof v4;
    } else if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        out.length = sizeof v6;
    } else {
        return false;
    }
    out.SetPort(port);
    return true;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this check, self-assignment would close the descriptor it keeps.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void TcpSocket::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

static int OpenStreamSocket(int family) {
    return ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
}

std::string TcpSocket::StartConnect(const SocketAddress& address) {
    Close();
    fd_ = OpenStreamSocket(address.storage.ss_family);
    if (fd_ < 0)
        return ErrnoText(errno);
    // Commands go out at once instead of waiting for more bytes to join them.
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A non-blocking connect usually gives EINPROGRESS, which counts as started.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0 ||
        errno == EINPROGRESS)
        return {};
    // errno is saved before Close, since close may change it.
    const int error = errno;
    Close();
    return ErrnoText(error);
}

std::string TcpSocket::ConnectError() const {
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the connect's pending error, 0 when it succeeded.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    return error == 0 ? std::string() : ErrnoText(error);
}

std::string TcpSocket::Listen(SocketAddress local) {
    Close();
    fd_ = OpenStreamSocket(local.storage.ss_family);
    // Port 0 lets the system choose a free port, which LocalAddress then reports; the backlog is
    // one connection.
    local.SetPort(0);
    if (fd_ >= 0 &&
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&local.storage), local.length) == 0 &&
        ::listen(fd_, 1) == 0)
        return {};
    const int error = errno;
    Close();
    return ErrnoText(error);
}

TcpSocket TcpSocket::Accept() {
    // accept4 gives -1 when no connection waits, which yields an unopened socket; a new socket is
    // non-blocking like this one.
    return TcpSocket(::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
}

static IoResult Outcome(ssize_t n) {
    if (n > 0)
        return {IoResult::Done, static_cast<size_t>(n)};
    // A recv of 0 means the peer closed its side.
    if (n == 0)
        return {IoResult::Closed};
    // EINTR counts as WouldBlock, so the caller retries on the next poll wakeup.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return {IoResult::WouldBlock};
    return {IoResult::Failed};
}

IoResult TcpSocket::Read(char* data, size_t size) {
    return Outcome(::recv(fd_, data, size, 0));
}

IoResult TcpSocket::Write(const char* data, size_t size) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE.
    return Outcome(::send(fd_, data, size, MSG_NOSIGNAL));
}

SocketAddress TcpSocket::LocalAddress() const {
    SocketAddress address;
    // length goes in as the buffer size and comes back as the address's size.
    address.length = sizeof address.storage;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address.storage), &address.length);
    return address;
}

SocketAddress TcpSocket::PeerAddress() const {
    SocketAddress address;
    address.length = sizeof address.storage;
    getpeername(fd_, reinterpret_cast<sockaddr*>(&address.storage), &address.length);
    return address;
}

} // namespace karvelo
