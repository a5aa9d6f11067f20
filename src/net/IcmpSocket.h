#pragma once

#include <functional>

namespace karvelo {

// The two ways Linux offers to send ICMP echoes: a datagram ICMP socket
// (for the groups that net.ipv4.ping_group_range admits) and a raw socket
// (needs CAP_NET_RAW).
enum class IcmpSocketKind { Datagram, Raw };

// Opens an IPv4 ICMP socket of that kind; -1 when the system refuses it.
int OpenIcmpSocket(IcmpSocketKind kind);

// How a pinger gets its socket; tests put a refusing or deaf one in its place.
using IcmpSocketOpener = std::function<int(IcmpSocketKind kind)>;

} // namespace karvelo
