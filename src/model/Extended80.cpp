/*
 * Converts between a double and the ten-byte extended float of streams, moving sign, exponent and
 * mantissa field by field. ToExtended widens exactly, while FromExtended rounds the 64-bit
 * mantissa to a double through ldexp.
 */
#include "model/Extended80.h"

#include <bit>
#include <cmath>
#include <limits>

namespace karvelo {

namespace {
constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
// The extended format stores the leading 1 explicitly, where a double leaves it implicit.
constexpr uint64_t kIntegerBit = 1ull << 63;
} // namespace

Extended80 ToExtended(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = bits >> 63;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t fraction = bits & ((1ull << 52) - 1);

    uint64_t mantissa = 0;
    int biased = 0;
    if (exponent == 0x7FF) { // infinity or NaN
        biased = 0x7FFF;
        mantissa = kIntegerBit | (fraction << 11);
    } else if (exponent == 0 && fraction == 0) {
        biased = 0;
    } else if (exponent == 0) { // subnormal double: fraction * 2^-1074
        // Normalizes so the top bit is set. The smallest subnormal, fraction 1, shifts by 63 and
        // gets biased 16383+63-1074-63 = 15309.
        const int shift = std::countl_zero(fraction);
        mantissa = fraction << shift;
        biased = kExtendedBias + 63 - 1074 - shift;
    } else {
        // Example: 1.0 has exponent 1023 and fraction 0, giving mantissa 1<<63 and biased 16383,
        // so bytes 0 to 9 read 00 00 00 00 00 00 00 80 FF 3F.
        mantissa = kIntegerBit | (fraction << 11);
        biased = exponent - kDoubleBias + kExtendedBias;
    }

    Extended80 out{};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    const uint16_t top = static_cast<uint16_t>(biased | (negative ? 0x8000 : 0));
    out[8] = static_cast<uint8_t>(top);
    out[9] = static_cast<uint8_t>(top >> 8);
    return out;
}

double FromExtended(const Extended80& bytes) {
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = mantissa << 8 | bytes[i];
    const uint16_t top = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    const bool negative = top & 0x8000;
    const int biased = top & 0x7FFF;

    double value;
    // Infinity keeps only the integer bit, so shifting it out leaves zero; any other fraction bit
    // means NaN.
    if (biased == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else if (mantissa == 0)
        value = 0.0;
    else
        value = std::ldexp(static_cast<double>(mantissa), biased - kExtendedBias - 63);
    return negative ? -value : value;
}

} // namespace karvelo
