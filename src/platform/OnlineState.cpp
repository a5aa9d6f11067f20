/*
 * Reports the machine as online when `getifaddrs` lists an interface that is up, is not loopback
 * and carries an IPv4 or IPv6 address; a failed listing counts as offline.
 */
#include "platform/OnlineState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace karvelo {

bool MachineOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool online = false;
    // The loop ends at the first qualifying entry. An entry without an address counts as
    // `AF_UNSPEC`, so it never qualifies.
    for (const ifaddrs* entry = list; entry && !online; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) != 0;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        online = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return online;
}

} // namespace karvelo
