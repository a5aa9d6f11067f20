#pragma once

#include <cstddef>
#include <string>
#include <sys/socket.h>

namespace karvelo {

// An IPv4 or IPv6 address with its port.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    bool IsIPv6() const { return storage.ss_family == AF_INET6; }
    std::string Host() const; // numeric form, "127.0.0.1" or "::1"
    int Port() const;
    void SetPort(int port);
    // Parses a numeric IPv4 or IPv6 address; false when text is no such address.
    static bool FromNumeric(const std::string& text, int port, SocketAddress& out);
};

// Outcome of one read or write on a non-blocking socket.
struct IoResult {
    enum State { Done, WouldBlock, Closed, Failed } state;
    size_t bytes = 0;
};

// A non-blocking TCP socket that closes itself.
class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Starts connecting; the socket becomes writable when the attempt has ended,
    // and ConnectError() then tells how. Returns an error text, empty on success.
    std::string StartConnect(const SocketAddress& address);
    // Empty when the connection stands, else why it failed.
    std::string ConnectError() const;
    // Listens on a port the system chooses, on the given local address.
    std::string Listen(SocketAddress local);
    // Takes one waiting connection; an unopened socket when none waits.
    TcpSocket Accept();

    IoResult Read(char* data, size_t size);
    IoResult Write(const char* data, size_t size);

    SocketAddress LocalAddress() const;
    SocketAddress PeerAddress() const;

private:
    explicit TcpSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The system's text for an errno value.
std::string ErrnoText(int error);

} // namespace karvelo
