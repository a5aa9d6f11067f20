#pragma once

#include "net/TcpConnector.h"
#include "net/TcpSocket.h"

#include <optional>
#include <string>

namespace karvelo {

// The data connection of one FTP transfer, made one of three ways: passive
// (we connect to the port the server named), active (we listen and the server
// connects to the address we announce), or active through a SOCKS server (its
// BIND listens for us). Each way is one step at a time inside a poll loop.
class FtpDataChannel {
public:
    enum class State { Idle, Opening, Listening, Open, Failed };

    // Passive: connects to host:port, through the SOCKS server when given.
    void Connect(const std::string& host, int port, const std::optional<SocksRoute>& socks);
    // Active: listens on the address of the control connection's own end and
    // takes only a connection that comes from the host at the other end (peerHost):
    // anyone else could otherwise slip their own bytes into the transfer.
    void Listen(const SocketAddress& local, const std::string& peerHost);
    // Active through SOCKS: asks the SOCKS server to listen for the server host:port.
    void Bind(const std::string& host, int port, const SocksRoute& socks);

    State GetState() const { return state_; }
    const std::string& Error() const { return error_; }
    // Where the server must connect to (Listening only).
    SocketAddress AnnounceAddress() const;
    // The descriptor and poll() events that the opening waits for; -1 when none.
    int Fd() const;
    short Events() const;
    // Moves the opening on as far as it can without blocking.
    State Step();
    // The joined connection (Open only).
    TcpSocket& Socket() { return socket_; }
    void Close() { *this = FtpDataChannel(); }

private:
    void Fail(const std::string& why);

    State state_ = State::Idle;
    std::string error_;
    TcpConnector connector_;
    TcpSocket listener_;
    std::string peerHost_;
    TcpSocket socket_;
};

} // namespace karvelo
