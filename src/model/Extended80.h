#pragma once

#include <array>
#include <cstdint>

namespace karvelo {

// The 80-bit extended float of streams: 64-bit mantissa with an explicit
// integer bit, then 15-bit exponent biased by 16383 and the sign, little-endian.
using Extended80 = std::array<uint8_t, 10>;

Extended80 ToExtended(double value);
double FromExtended(const Extended80& bytes);

} // namespace karvelo
