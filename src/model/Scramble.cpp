#include "model/Scramble.h"

#include <cstdint>

namespace karvelo {

namespace {

constexpr uint32_t kStartKey = 0x1F3A5C77u;
constexpr uint32_t kMultiplier = 40503u;
constexpr uint32_t kAddend = 27749u;

// The key advances with the cipher byte of each position: the byte produced
// when scrambling, the byte read when unscrambling.
std::string Run(const std::string& in, bool scrambling) {
    std::string out(in.size(), '\0');
    uint32_t key = kStartKey;
    for (size_t i = 0; i < in.size(); ++i) {
        const auto inByte = static_cast<uint8_t>(in[i]);
        const auto outByte = static_cast<uint8_t>(inByte ^ ((key >> 8) & 0xFFu));
        out[i] = static_cast<char>(outByte);
        const uint32_t cipher = scrambling ? outByte : inByte;
        key = (cipher + key) * kMultiplier + kAddend;
    }
    return out;
}

} // namespace

std::string ScrambleText(const std::string& plain) {
    return Run(plain, true);
}

std::string UnscrambleText(const std::string& scrambled) {
    return Run(scrambled, false);
}

} // namespace karvelo
