#pragma once

#include "tools/ZipFormat.h"

#include <array>
#include <cstdint>
#include <span>

namespace karvelo {

// Boyer-Moore-Horspool search for a 4-byte ZIP signature ("PK" and two
// bytes) whose last byte occurs once in it. The position handed in and moved
// along is that of the last byte of the window under test.
class TSignatureSearch {
public:
    static constexpr uint64_t kNotFound = UINT64_MAX;

    // `room`: the bytes the record needs after its start; a signature with
    // fewer than room + 1 bytes from its start to the end of the file is
    // not taken.
    constexpr TSignatureSearch(uint32_t signature, uint64_t room)
        : signature_{uint8_t(signature), uint8_t(signature >> 8), uint8_t(signature >> 16),
                     uint8_t(signature >> 24)},
          room_(room) {
        // Each byte of the signature skips to where it would stand last.
        skip_.fill(4);
        for (uint32_t i = 0; i < 4; ++i)
            skip_[signature_[i]] = 3 - i;
    }

    // Offset of the first signature whose window ends at or after `last`
    // (last >= 3), or kNotFound.
    uint64_t Find(std::span<const uint8_t> file, uint64_t last) const;

private:
    std::array<uint8_t, 4> signature_;
    std::array<uint32_t, 256> skip_{};
    uint64_t room_;
};

// The two searches of the repair, with their skip tables built at compile time.
inline constexpr TSignatureSearch kLocalHeaderSearch{kLocalHeaderSignature, kLocalHeaderSize};
inline constexpr TSignatureSearch kDataDescriptorSearch{kDataDescriptorSignature,
                                                        kDataDescriptorSize};

} // namespace karvelo
