#pragma once

#include "net/HostLookup.h"
#include "net/SocksConnector.h"
#include "net/TcpSocket.h"

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// The SOCKS server a connection goes through, if any.
struct SocksRoute {
    SocksSettings settings;
    std::string host;
    int port = 1080;
};

// Opens a TCP stream to host:port, directly or through a SOCKS server, one
// step at a time inside the caller's poll loop: name lookups, the connection
// attempts (each address in turn) and the SOCKS handshake never block.
class TcpConnector {
public:
    enum class State { Idle, Working, Bound, Done, Failed };

    void Start(const std::string& host, int port, const std::optional<SocksRoute>& socks,
               SocksCommand command = SocksCommand::Connect);
    void Reset() { *this = TcpConnector(); }

    State GetState() const { return state_; }
    const std::string& Error() const { return error_; }
    // The descriptor and poll() events the current step waits for; -1 when none.
    int Fd() const;
    short Events() const;
    // Moves on as far as it can without blocking.
    State Step();
    // After a SOCKS BIND reported Bound: where the target must connect to.
    SocketAddress BoundAddress() const;
    // The open stream once Done; the connector is then idle again.
    TcpSocket TakeSocket();

private:
    enum class Phase { ResolvingTarget, Resolving, Connecting, Handshake };

    void Fail(const std::string& why);
    void ConnectNext();

    State state_ = State::Idle;
    Phase phase_ = Phase::Resolving;
    std::string error_;
    std::string host_;
    int port_ = 0;
    std::optional<SocksRoute> socks_;
    SocksCommand command_ = SocksCommand::Connect;
    HostLookup lookup_;
    std::vector<SocketAddress> addresses_;
    size_t next_ = 0;
    std::string lastConnectError_;
    TcpSocket socket_;
    std::optional<SocksConnector> handshake_;
};

} // namespace karvelo
