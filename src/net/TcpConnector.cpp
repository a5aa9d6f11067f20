/*
 * Opens a TCP stream one non-blocking step per Step call: a name lookup, then connection attempts
 * over each resolved address in turn, then an optional SOCKS handshake. phase_ records which stage
 * Step resumes, and Fd and Events tell the caller's poll loop what that stage waits for. With a
 * SOCKS 4 route, the target is first resolved to IPv4 and its numeric address is handed to
 * SocksConnector.
 */
#include "net/TcpConnector.h"

#include <poll.h>

namespace karvelo {

void TcpConnector::Start(const std::string& host, int port, const std::optional<SocksRoute>& socks,
                         SocksCommand command) {
    // Drops any earlier socket, lookup and handshake before the new attempt.
    Reset();
    state_ = State::Working;
    host_ = host;
    port_ = port;
    socks_ = socks;
    command_ = command;
    // A SOCKS 4 server takes only addresses: the name is resolved here first.
    if (socks_ && socks_->settings.version == SocksVersion::Socks4) {
        phase_ = Phase::ResolvingTarget;
        lookup_.Start(host_, port_, HostLookup::Family::IPv4);
    } else {
        phase_ = Phase::Resolving;
        lookup_.Start(socks_ ? socks_->host : host_, socks_ ? socks_->port : port_);
    }
}

void TcpConnector::Fail(const std::string& why) {
    state_ = State::Failed;
    error_ = why;
    socket_.Close();
}

int TcpConnector::Fd() const {
    if (state_ != State::Working && state_ != State::Bound)
        return -1;
    // During either lookup the poll loop waits on the lookup's wake descriptor, for which Events
    // gives POLLIN.
    if (phase_ == Phase::ResolvingTarget || phase_ == Phase::Resolving)
        return lookup_.WakeFd();
    return socket_.Fd();
}

short TcpConnector::Events() const {
    switch (phase_) {
    case Phase::Connecting:
        return POLLOUT;
    case Phase::Handshake:
        return handshake_->WantedEvents();
    default:
        return POLLIN;
    }
}

void TcpConnector::ConnectNext() {
    // An attempt whose StartConnect fails at once is skipped; the first one that starts returns
    // and waits for POLLOUT.
    while (next_ < addresses_.size()) {
        const std::string error = socket_.StartConnect(addresses_[next_++]);
        if (error.empty())
            return;
        lastConnectError_ = error;
    }
    // Reached when no address is left; the last attempt's error is reported.
    const std::string target = socks_ ? "SOCKS server " + socks_->host : host_;
    Fail("I can't connect to " + target + ": " + lastConnectError_);
}

TcpConnector::State TcpConnector::Step() {
    if (state_ != State::Working && state_ != State::Bound)
        return state_;
    if (phase_ == Phase::ResolvingTarget || phase_ == Phase::Resolving) {
        if (!lookup_.Finished())
            return state_;
        addresses_ = lookup_.Addresses();
        if (addresses_.empty()) {
            Fail(lookup_.Error());
            return state_;
        }
        if (phase_ == Phase::ResolvingTarget) {
            // The target's first address, in numeric form, replaces host_ for the SOCKS 4 request.
            // Step then runs again at once in case the server lookup has already finished.
            host_ = addresses_.front().Host();
            phase_ = Phase::Resolving;
            lookup_.Start(socks_->host, socks_->port);
            return Step();
        }
        phase_ = Phase::Connecting;
        next_ = 0;
        ConnectNext();
        return state_;
    }
    if (phase_ == Phase::Connecting) {
        // A zero timeout checks writability without blocking, since Step may run before the
        // connect has ended.
        pollfd ready{socket_.Fd(), POLLOUT, 0};
        if (::poll(&ready, 1, 0) <= 0)
            return state_;
        const std::string error = socket_.ConnectError();
        if (!error.empty()) {
            lastConnectError_ = error;
            socket_.Close();
            // Goes on from next_, so each address is tried only once.
            ConnectNext();
            return state_;
        }
        if (!socks_) {
            state_ = State::Done;
            return state_;
        }
        phase_ = Phase::Handshake;
        // Falls through so the handshake's first message is written in this same call.
        handshake_.emplace(socks_->settings, command_, host_, port_);
    }
    switch (handshake_->Step(socket_)) {
    case SocksConnector::State::Working:
        break;
    case SocksConnector::State::Bound:
        state_ = State::Bound;
        break;
    case SocksConnector::State::Done:
        state_ = State::Done;
        break;
    case SocksConnector::State::Failed:
        Fail(handshake_->Error());
        break;
    }
    return state_;
}

SocketAddress TcpConnector::BoundAddress() const {
    // Needs a handshake to exist; the peer here is the SOCKS server, whose address stands in for
    // an unspecified bound address.
    return handshake_->BoundAddress(socket_.PeerAddress());
}

TcpSocket TcpConnector::TakeSocket() {
    TcpSocket socket = std::move(socket_);
    // Leaves the connector Idle, with no socket of its own.
    Reset();
    return socket;
}

} // namespace karvelo
