#include "model/Extended80.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace karvelo {
namespace {

TEST(Extended80, KnownEncodings) {
    const struct {
        double value;
        Extended80 bytes;
    } cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToExtended(c.value), c.bytes) << c.value;
        EXPECT_EQ(FromExtended(c.bytes), c.value);
    }
}

TEST(Extended80, DatesSurviveExactly) {
    const double one_second = 1.0 / 86400.0;
    const double values[] = {45000.0 + 13 * one_second,
                             -693593.75,
                             one_second / 1000,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             1e-310,
                             0.1};
    for (double v : values) {
        EXPECT_EQ(FromExtended(ToExtended(v)), v) << v;
        EXPECT_EQ(FromExtended(ToExtended(-v)), -v) << v;
    }
    EXPECT_TRUE(std::isinf(FromExtended(ToExtended(std::numeric_limits<double>::infinity()))));
    EXPECT_TRUE(std::isnan(FromExtended(ToExtended(std::nan("")))));
}

} // namespace
} // namespace karvelo
