/*
 * Opens the data connection one of three ways: Connect dials the server, Listen accepts on a local
 * listener, and Bind has the connector ask a SOCKS server to listen. Every start first resets the
 * whole object, and Step, called whenever Fd() shows the Events() it asked for, moves the state to
 * Open or Failed.
 */
#include "net/FtpDataChannel.h"

#include <poll.h>

namespace karvelo {

// Close() resets error_ and state_ too, so they are set only after it.
void FtpDataChannel::Fail(const std::string& why) {
    Close();
    state_ = State::Failed;
    error_ = why;
}

void FtpDataChannel::Connect(const std::string& host, int port,
                             const std::optional<SocksRoute>& socks) {
    Close();
    state_ = State::Opening;
    connector_.Start(host, port, socks);
    // Steps at once, so a connector that is already done or failed shows in the state before the
    // first poll.
    Step();
}

void FtpDataChannel::Listen(const SocketAddress& local, const std::string& peerHost) {
    Close();
    peerHost_ = peerHost;
    const std::string error = listener_.Listen(local);
    if (!error.empty())
        return Fail("I can't listen for the data connection: " + error);
    state_ = State::Listening;
}

void FtpDataChannel::Bind(const std::string& host, int port, const SocksRoute& socks) {
    Close();
    state_ = State::Opening;
    connector_.Start(host, port, socks, SocksCommand::Bind);
    Step();
}

SocketAddress FtpDataChannel::AnnounceAddress() const {
    return listener_.IsOpen() ? listener_.LocalAddress() : connector_.BoundAddress();
}

int FtpDataChannel::Fd() const {
    if (state_ == State::Listening && listener_.IsOpen())
        return listener_.Fd();
    // Listening with no listener open is the SOCKS bind: the connector still waits for the answer
    // that reports the incoming connection.
    if (state_ == State::Opening || state_ == State::Listening)
        return connector_.Fd();
    return -1;
}

short FtpDataChannel::Events() const {
    return listener_.IsOpen() ? short(POLLIN) : connector_.Events();
}

FtpDataChannel::State FtpDataChannel::Step() {
    if (state_ == State::Listening && listener_.IsOpen()) {
        // A connection from any host other than peerHost_ is skipped; with no match the state
        // stays Listening and the listener keeps waiting.
        for (TcpSocket caller; (caller = listener_.Accept()).IsOpen();) {
            if (caller.PeerAddress().Host() != peerHost_)
                continue; // dropped: not the server
            socket_ = std::move(caller);
            listener_.Close();
            state_ = State::Open;
            break;
        }
        return state_;
    }
    if (state_ != State::Opening && state_ != State::Listening)
        return state_;
    switch (connector_.Step()) {
    case TcpConnector::State::Bound:
        state_ = State::Listening;
        break;
    case TcpConnector::State::Done:
        socket_ = connector_.TakeSocket();
        state_ = State::Open;
        break;
    case TcpConnector::State::Failed:
        Fail(connector_.Error());
        break;
    default:
        break;
    }
    return state_;
}

} // namespace karvelo
