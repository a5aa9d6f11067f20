/*
 * Sends one IPv4 ICMP echo per call and blocks until its reply arrives, the deadline passes or a
 * cancel comes. The constructor picks a socket kind and an identifier unique within the process.
 * Echo() resolves the host, sends a request stamped with the next sequence number and hands over
 * to AwaitReply(), which filters received packets down to the matching reply. An eventfd shared by
 * every wait is the cancel signal: Cancel() writes it and nothing reads it, so it stays readable
 * and ends every later wait too.
 */
#include "net/Pinger.h"

#include "net/HostLookup.h"
#include "net/IcmpEcho.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace karvelo {
namespace {

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, Cancelled, TimedOut };

// Waits until fd can be read, the cancel descriptor can be read, or the
// deadline has passed.
Wait WaitReadable(int fd, int cancelFd, Clock::time_point deadline) {
    for (;;) {
        // Rounds the remaining time up, so 0.3 ms left waits 1 ms instead of spinning with 0. A
        // passed deadline still polls once with 0, so data already waiting is reported before
        // TimedOut.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        std::array<pollfd, 2> fds{{{cancelFd, POLLIN, 0}, {fd, POLLIN, 0}}};
        const int ready = poll(fds.data(), fds.size(), left > 0 ? static_cast<int>(left) : 0);
        // The cancel descriptor is checked first, so a cancel wins even when the socket is ready
        // too.
        if (fds[0].revents != 0)
            return Wait::Cancelled;
        if (ready > 0 && fds[1].revents != 0)
            return Wait::Ready;
        // Otherwise poll timed out early or was interrupted, and the loop recomputes what is left.
        if (left <= 0)
            return Wait::TimedOut;
    }
}

bool IsSignalled(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

// Echo identifiers that differ between the pingers of a process, so that
// raw sockets (which all see every reply) tell their own replies apart.
uint16_t NextIdentifier() {
    // Seeded from the process id times 64, cut to 16 bits. The atomic increment gives concurrent
    // constructors distinct values, wrapping after 65535.
    static std::atomic<uint16_t> next{static_cast<uint16_t>(getpid() * 64)};
    return next++;
}

} // namespace

Pinger::Pinger(const IcmpSocketOpener& openSocket) : cancelFd_(eventfd(0, EFD_CLOEXEC)) {
    // Datagram is tried first. When both kinds fail, socket_ keeps the last negative result and
    // Available() is false.
    for (const IcmpSocketKind kind : {IcmpSocketKind::Datagram, IcmpSocketKind::Raw}) {
        socket_ = openSocket(kind);
        if (socket_ >= 0) {
            kind_ = kind;
            break;
        }
    }
    identifier_ = NextIdentifier();
}

Pinger::~Pinger() {
    if (socket_ >= 0)
        close(socket_);
    if (cancelFd_ >= 0)
        close(cancelFd_);
}

void Pinger::Cancel() {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(cancelFd_, &one, sizeof one);
}

PingResult Pinger::Echo(const std::string& host, int timeoutMs, int ttl) {
    if (!Available())
        return {PingStatus::Missing};
    // Checked before any work, so a Cancel() that came between two echoes ends this one at once.
    if (IsSignalled(cancelFd_))
        return {PingStatus::Cancelled};
    // One deadline covers both the lookup and the wait for the reply.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);

    HostLookup lookup;
    lookup.Start(host, 0, HostLookup::Family::IPv4);
    if (!lookup.Finished()) {
        const Wait waited = WaitReadable(lookup.WakeFd(), cancelFd_, deadline);
        if (waited != Wait::Ready)
            return {waited == Wait::Cancelled ? PingStatus::Cancelled : PingStatus::TimedOut};
    }
    const auto addresses = lookup.Addresses();
    if (addresses.empty())
        return {PingStatus::LookupFailed};
    sockaddr_in target{};
    // The lookup asked for IPv4 only, so the first address is copied as a sockaddr_in.
    std::memcpy(&target, &addresses.front().storage, sizeof target);

    setsockopt(socket_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    // Each echo gets the next sequence number, wrapping from 65535 to 0, so a late reply to an
    // earlier echo is not taken for this one.
    const uint16_t sequence = ++sequence_;
    const IcmpEchoRequest request = MakeEchoRequest(identifier_, sequence);
    if (sendto(socket_, request.data(), request.size(), 0,
               reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
        return {PingStatus::Failed};

    return AwaitReply(target, sequence, deadline);
}

PingResult Pinger::AwaitReply(const sockaddr_in& target, uint16_t sequence,
                              std::chrono::steady_clock::time_point deadline) {
    // Timing starts after sendto, so the lookup is not counted; the result is truncated to whole
    // milliseconds.
    const auto sent = Clock::now();
    std::array<uint8_t, 1500> packet;
    for (;;) {
        const Wait waited = WaitReadable(socket_, cancelFd_, deadline);
        if (waited != Wait::Ready)
            return {waited == Wait::Cancelled ? PingStatus::Cancelled : PingStatus::TimedOut};
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // MSG_DONTWAIT keeps a read that finds nothing from blocking past the deadline; the loop
        // then goes back to poll.
        const ssize_t received = recvfrom(socket_, packet.data(), packet.size(), MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Packets from other hosts, such as other replies a raw socket sees, are skipped.
        if (received <= 0 || from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        const auto reply =
            ReadEchoReply(std::span(packet.data(), static_cast<size_t>(received)), kind_);
        // A datagram socket gets only its own replies, with an identifier
        // the kernel chose: there the sequence number alone tells.
        if (!reply || reply->sequence != sequence ||
            (kind_ == IcmpSocketKind::Raw && reply->identifier != identifier_))
            continue;
        const auto roundTrip =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        return {PingStatus::Replied, static_cast<int>(roundTrip.count())};
    }
}

} // namespace karvelo
