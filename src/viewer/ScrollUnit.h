#pragma once

#include <climits>
#include <cstdint>

namespace karvelo {

// How many positions one step of a scroll bar stands for, so that positions
// up to max fit the scroll bar's int range.
constexpr int64_t ScrollUnit(int64_t max) {
    return max / (INT_MAX / 2) + 1;
}

} // namespace karvelo
