// ICMP echo on the loopback addresses, through raw sockets (root) and
// datagram sockets (in a network namespace of its own), and the pinger's
// missing, deaf and cancelled cases.
#include "net/Pinger.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/icmp.h> // also struct ifreq, through <linux/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace karvelo {
namespace {

constexpr int kTimeoutMs = 2000;

int RefuseIcmp(IcmpSocketKind) {
    return -1;
}

// A raw ICMP socket that drops every echo reply: pings through it never
// get an answer.
int OpenDeafSocket(IcmpSocketKind kind) {
    if (kind != IcmpSocketKind::Raw)
        return -1;
    const int fd = OpenIcmpSocket(kind);
    icmp_filter filter{1u << ICMP_ECHOREPLY};
    setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return fd;
}

TEST(PingerTest, LoopbackAddressesAnswer) {
    Pinger pinger;
    ASSERT_TRUE(pinger.Available());
    for (const char* host : {"127.0.0.1", "127.0.0.2", "localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        const PingResult result = pinger.Echo(host, kTimeoutMs);
        EXPECT_EQ(result.status, PingStatus::Replied);
        EXPECT_GE(result.roundTripMs, 0);
        EXPECT_LE(result.roundTripMs, kTimeoutMs);
    }
}

TEST(PingerTest, PingersOfSeveralThreadsEachGetTheirOwnReplies) {
    // Raw sockets all see every reply; each pinger must pick out its own.
    std::vector<PingStatus> statuses(4 * 10);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&statuses, t] {
            Pinger pinger;
            for (int i = 0; i < 10; ++i)
                statuses[t * 10 + i] = pinger.Echo("127.0.0.1", kTimeoutMs).status;
        });
    for (auto& thread : threads)
        thread.join();
    for (const PingStatus status : statuses)
        EXPECT_EQ(status, PingStatus::Replied);
}

TEST(PingerTest, MissingWhenNeitherSocketKindOpens) {
    Pinger pinger(RefuseIcmp);
    EXPECT_FALSE(pinger.Available());
    EXPECT_EQ(pinger.Echo("127.0.0.1", kTimeoutMs).status, PingStatus::Missing);
}

TEST(PingerTest, HostThatCannotBeResolvedFailsTheLookup) {
    Pinger pinger;
    EXPECT_EQ(pinger.Echo("", kTimeoutMs).status, PingStatus::LookupFailed);
}

TEST(PingerTest, NoAnswerTimesOut) {
    Pinger pinger(OpenDeafSocket);
    if (!pinger.Available())
        GTEST_SKIP() << "raw ICMP sockets need root";
    const PingResult result = pinger.Echo("127.0.0.1", 200);
    EXPECT_EQ(result.status, PingStatus::TimedOut);
    EXPECT_EQ(result.roundTripMs, -1);
}

TEST(PingerTest, CancelEndsTheEchoInProgressAndEveryLaterOne) {
    Pinger pinger(OpenDeafSocket);
    if (!pinger.Available())
        GTEST_SKIP() << "raw ICMP sockets need root";
    PingResult result;
    std::thread worker([&] { result = pinger.Echo("127.0.0.1", 60000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pinger.Cancel();
    worker.join();
    EXPECT_EQ(result.status, PingStatus::Cancelled);
    EXPECT_EQ(pinger.Echo("127.0.0.1", 60000).status, PingStatus::Cancelled);
}

// Runs in a child process inside a network namespace of its own, where
// datagram ICMP sockets may be allowed: 0 when two echoes through one
// were answered, 77 when the namespace cannot be made.
int PingThroughDatagramSocketInOwnNamespace() {
    if (unshare(CLONE_NEWNET) != 0)
        return 77;
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::snprintf(loopback.ifr_name, IFNAMSIZ, "lo");
    loopback.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    if (ioctl(control, SIOCSIFFLAGS, &loopback) != 0)
        return 77;
    Pinger pinger([](IcmpSocketKind kind) {
        return kind == IcmpSocketKind::Datagram ? OpenIcmpSocket(kind) : -1;
    });
    if (!pinger.Available())
        return 77;
    for (int i = 0; i < 2; ++i)
        if (pinger.Echo("127.0.0.1", kTimeoutMs).status != PingStatus::Replied)
            return 1;
    return 0;
}

TEST(PingerTest, DatagramSocketMatchesRepliesBySequence) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(PingThroughDatagramSocketInOwnNamespace());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no network namespace with datagram ICMP sockets here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace karvelo
