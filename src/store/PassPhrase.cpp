#include "store/PassPhrase.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace karvelo {

namespace {

// The built-in phrase is kept as two shifted byte strings, so that it does
// not stand in the program as plain text.
constexpr std::array<uint8_t, 11> kFirst = {0x4C, 0x63, 0x75, 0x77, 0x67, 0x6F,
                                            0x70, 0x30, 0x56, 0x75, 0x71};
constexpr std::array<uint8_t, 12> kSecond = {0x71, 0x63, 0x2C, 0x47, 0x64, 0x77,
                                             0x2A, 0x2C, 0x77, 0x2F, 0x34, 0x1D};

} // namespace

std::string BuildPassPhrase() {
    if (const char* key = std::getenv("KARVELO_SETTINGS_KEY"))
        return key;
    std::string phrase;
    for (size_t i = 0; i < kFirst.size(); ++i)
        phrase.push_back(static_cast<char>(kFirst[i] - (i % 3) - 1));
    for (size_t i = 0; i < kSecond.size(); ++i)
        phrase.push_back(static_cast<char>(kSecond[i] + (i % 4) + 1));
    return phrase;
}

} // namespace karvelo
