#pragma once

#include "net/TcpSocket.h"

#include <cstddef>
#include <string>

namespace karvelo {

enum class SocksVersion { Socks4, Socks4A, Socks5 };
enum class SocksCommand { Connect, Bind };

struct SocksSettings {
    SocksVersion version = SocksVersion::Socks5;
    // SOCKS 4 and 4A send the user code as their user id; SOCKS 5 offers
    // user and password authentication when the user code is not empty.
    std::string userCode;
    std::string password;
};

// The client side of a SOCKS 4, 4A or 5 handshake on a socket connected to
// the SOCKS server, driven by the caller's poll loop. CONNECT ends with the
// socket joined to the target. BIND first reports the address where the
// server listens for the target (state Bound: tell the target that address),
// then ends once the target has connected to it.
class SocksConnector {
public:
    enum class State { Working, Bound, Done, Failed };

    // host is sent to the SOCKS server as it is (SOCKS 4A and 5), or must be
    // the target's numeric IPv4 address (SOCKS 4, whose servers cannot resolve names).
    SocksConnector(const SocksSettings& settings, SocksCommand command, const std::string& host,
                   int port);

    State GetState() const { return state_; }
    const std::string& Error() const { return error_; }
    // The address the server listens on for a BIND; an unspecified host
    // stands for the SOCKS server's own address (serverAddress).
    SocketAddress BoundAddress(const SocketAddress& serverAddress) const;

    // poll() events the handshake waits for.
    short WantedEvents() const;
    // Moves the handshake on after poll() reported the socket ready.
    State Step(TcpSocket& socket);

private:
    enum class Phase { Greeting, Authentication, FirstReply, SecondReply };

    void Send(std::string bytes);
    void Expect(size_t bytes);
    void Fail(const std::string& why);
    void OnInput();
    void OnSocks4Reply();
    void OnSocks5Reply();
    void SendRequest();

    SocksSettings settings_;
    SocksCommand command_;
    std::string host_;
    int port_;
    Phase phase_ = Phase::Greeting;
    State state_ = State::Working;
    std::string error_;
    std::string out_;
    size_t sent_ = 0;
    std::string in_;
    size_t wanted_ = 0;
    SocketAddress bound_;
};

} // namespace karvelo
