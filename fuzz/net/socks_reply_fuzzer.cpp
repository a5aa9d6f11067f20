// Plays a SOCKS server over a loopback connection that answers whatever it
// is asked with arbitrary bytes, for each version and command, and drives
// the client's handshake to its end. The first byte chooses the version,
// the command and whether a login is offered. The handshake must end in a
// state it can be in, and a bound address must carry a usable port.
#include "net/SocksConnector.h"
#include "net/TcpSocket.h"

#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>

using namespace karvelo;

namespace {

TcpSocket& Listener() {
    static TcpSocket listener = [] {
        TcpSocket socket;
        SocketAddress loopback;
        SocketAddress::FromNumeric("127.0.0.1", 0, loopback);
        if (!socket.Listen(loopback).empty())
            std::abort();
        return socket;
    }();
    return listener;
}

// Waits until the socket is ready for the events, at most a second.
bool Ready(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, 1000) > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const SocksVersion versions[] = {SocksVersion::Socks4, SocksVersion::Socks4A,
                                     SocksVersion::Socks5};
    const SocksSettings settings{versions[data[0] % 3], data[0] & 4 ? "user" : "",
                                 data[0] & 4 ? "secret" : ""};
    const SocksCommand command = data[0] & 8 ? SocksCommand::Bind : SocksCommand::Connect;

    TcpSocket& listener = Listener();
    TcpSocket client;
    if (!client.StartConnect(listener.LocalAddress()).empty() || !Ready(listener.Fd(), POLLIN))
        return 0;
    TcpSocket server = listener.Accept();
    if (!server.IsOpen() || !Ready(client.Fd(), POLLOUT) || !client.ConnectError().empty())
        return 0;
    // The answer is sent whole, then the server side stops writing.
    size_t sent = 0;
    while (sent < size - 1 && Ready(server.Fd(), POLLOUT)) {
        const IoResult result =
            server.Write(reinterpret_cast<const char*>(data + 1 + sent), size - 1 - sent);
        if (result.state != IoResult::Done)
            break;
        sent += result.bytes;
    }
    shutdown(server.Fd(), SHUT_WR);

    SocksConnector connector(settings, command, "127.0.0.2", 80);
    for (int steps = 0; steps < 64; ++steps) {
        const SocksConnector::State state = connector.GetState();
        if (state == SocksConnector::State::Done || state == SocksConnector::State::Failed)
            break;
        if (state == SocksConnector::State::Bound) {
            const int port = connector.BoundAddress(listener.LocalAddress()).Port();
            if (port < 0 || port > 65535)
                std::abort();
        }
        if (!Ready(client.Fd(), connector.WantedEvents()))
            break;
        connector.Step(client);
        char drain[512];
        while (server.Read(drain, sizeof drain).state == IoResult::Done) {
        }
    }
    return 0;
}
