#pragma once

#include "net/IcmpSocket.h"

#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <string>

namespace karvelo {

enum class PingStatus {
    Replied,      // the host answered the echo
    TimedOut,     // no answer within the time-out
    LookupFailed, // the host name could not be resolved
    Cancelled,    // Cancel() ended it
    Missing,      // this pinger has no ICMP socket
    Failed,       // the echo could not be sent
};

struct PingResult {
    PingStatus status = PingStatus::Failed;
    int roundTripMs = -1; // set when Replied
};

// ICMP echo (IPv4) to one host at a time, through a datagram ICMP socket
// where the system allows one, else a raw socket. A pinger that gets
// neither is "missing": Available() is false and every echo says so.
//
// Echo() blocks the calling thread until the answer, the time-out or a
// Cancel() from any other thread. A cancel is final: the echo in progress
// and every later one end at once with Cancelled, so that a cancel meant
// for a stopping thread is never lost between two echoes.
class Pinger {
public:
    explicit Pinger(const IcmpSocketOpener& openSocket = OpenIcmpSocket);
    ~Pinger();
    Pinger(const Pinger&) = delete;
    Pinger& operator=(const Pinger&) = delete;

    bool Available() const { return socket_ >= 0; }
    // Sends one echo to host (a name or a dotted address) with that time to
    // live; timeoutMs bounds the name lookup and the wait for the answer
    // together.
    PingResult Echo(const std::string& host, int timeoutMs, int ttl = 128);
    void Cancel();

private:
    // Reads from the socket until the reply to that echo, the deadline or a cancel.
    PingResult AwaitReply(const sockaddr_in& target, uint16_t sequence,
                          std::chrono::steady_clock::time_point deadline);

    int socket_ = -1;
    IcmpSocketKind kind_ = IcmpSocketKind::Datagram;
    int cancelFd_ = -1;
    uint16_t identifier_ = 0;
    uint16_t sequence_ = 0;
};

} // namespace karvelo
