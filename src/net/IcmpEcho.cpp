/*
 * Builds IPv4 ICMP echo requests and reads echo replies, with fields in network byte order.
 * MakeEchoRequest() fills in the type, identifier, sequence and a fixed payload, then writes the
 * checksum over the whole packet. ReadEchoReply() skips the IP header that a raw socket delivers
 * before it checks the type and code.
 */
#include "net/IcmpEcho.h"

namespace karvelo {
namespace {

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kEchoRequest = 8;
constexpr size_t kHeaderSize = 8;

// The Internet checksum: the ones' complement of the ones' complement sum
// of the 16-bit words.
uint16_t Checksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    // An odd last byte counts as a word whose low byte is zero.
    if (bytes.size() % 2 != 0)
        sum += static_cast<uint32_t>(bytes.back() << 8);
    // Folds carries back in: a sum of 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

uint16_t Word(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

} // namespace

IcmpEchoRequest MakeEchoRequest(uint16_t identifier, uint16_t sequence) {
    IcmpEchoRequest packet{};
    packet[0] = kEchoRequest;
    PutWord(&packet[4], identifier);
    PutWord(&packet[6], sequence);
    // The 32 payload bytes cycle through the letters a to w.
    for (size_t i = kHeaderSize; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>('a' + (i - kHeaderSize) % 23);
    // The checksum is computed while its field is still zero from value-initialisation, as the
    // algorithm requires.
    PutWord(&packet[2], Checksum(packet));
    return packet;
}

std::optional<IcmpEchoReply> ReadEchoReply(std::span<const uint8_t> packet, IcmpSocketKind kind) {
    if (kind == IcmpSocketKind::Raw) {
        if (packet.empty())
            return std::nullopt;
        // The low nibble of the first IP byte counts 32-bit words: 0x45 gives a 20-byte header.
        const size_t ipHeaderSize = (packet[0] & 0x0f) * 4u;
        if (packet.size() < ipHeaderSize)
            return std::nullopt;
        packet = packet.subspan(ipHeaderSize);
    }
    if (packet.size() < kHeaderSize || packet[0] != kEchoReply || packet[1] != 0)
        return std::nullopt;
    return IcmpEchoReply{Word(&packet[4]), Word(&packet[6])};
}

} // namespace karvelo
