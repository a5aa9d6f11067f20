#include "tools/ZipSignatureSearch.h"

#include <cstring>

namespace karvelo {

uint64_t TSignatureSearch::Find(std::span<const uint8_t> file, uint64_t last) const {
    const uint8_t* bytes = file.data();
    const uint64_t size = file.size();
    uint64_t p = last;
    while (p < size) {
        // Four windows in a row that each skip by 4 (the bytes of the
        // signature are rare) are passed at once; reading their bytes
        // together keeps the loop from waiting on one lookup after another.
        // The positions visited are those of the plain loop below.
        while (p + 12 < size && (skip_[bytes[p]] & skip_[bytes[p + 4]] & skip_[bytes[p + 8]] &
                                 skip_[bytes[p + 12]]) == 4)
            p += 16;
        if (p >= size)
            break;
        const uint32_t s = skip_[bytes[p]];
        if (s > 0) {
            p += s;
            continue;
        }
        const uint64_t start = p - 3;
        if (std::memcmp(bytes + start, signature_.data(), 4) == 0 && start + room_ < size)
            return start;
        // The last byte is unique in the signature: no window ending within
        // the next three bytes can match.
        p = start + 7;
    }
    return kNotFound;
}

} // namespace karvelo
