#pragma once

#include "net/IcmpSocket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace karvelo {

// An ICMP echo request: 8 header bytes and 32 bytes of payload.
using IcmpEchoRequest = std::array<uint8_t, 40>;

IcmpEchoRequest MakeEchoRequest(uint16_t identifier, uint16_t sequence);

struct IcmpEchoReply {
    uint16_t identifier;
    uint16_t sequence;
};

// The echo reply in bytes read from an ICMP socket of that kind (a raw
// socket hands over the IP header too, a datagram socket only the ICMP
// message); nothing when the bytes hold another ICMP message.
std::optional<IcmpEchoReply> ReadEchoReply(std::span<const uint8_t> packet, IcmpSocketKind kind);

} // namespace karvelo
