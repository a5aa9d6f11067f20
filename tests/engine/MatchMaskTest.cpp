/*
 * Checks MatchMask against a table of mask, name and expected result, plus one call with sets
 * switched off.
 */
#include "engine/MatchMask.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(MatchMask, Cases) {
    using R = MaskResult;
    // The rows show that matching is case-sensitive, that ! and ^ both negate a set, that a
    // leading - in a set is literal, and that a backslash escapes only a special character: the
    // mask \x needs the backslash in the name too.
    const struct {
        const char* mask;
        const char* name;
        R result;
    } cases[] = {
        {"*.txt", "readme.txt", R::Match},
        {"*.TXT", "readme.txt", R::NoMatch},
        {"[!a]*", "abc", R::NoMatch},
        {"[^a]*", "xbc", R::Match},
        {"[a-c]?", "bz", R::Match},
        {"[a-c]?", "dz", R::NoMatch},
        {"[-a]", "-", R::Match},
        {"?", "", R::NoMatch},
        {"*", "", R::Match},
        {"a*", "a", R::Match},
        {"*a", "a", R::Match},
        {"a*b*c", "aXbYc", R::Match},
        {"a*b*c", "aXbY", R::NoMatch},
        {"\\*", "*", R::Match},
        {"\\*", "x", R::NoMatch},
        {"\\[a]", "[a]", R::Match},
        {"\\x", "\\x", R::Match},
        {"[abc", "a", R::Malformed},
        {"x[abc", "a", R::NoMatch}, // stops before the malformed set
        {"*[abc", "a", R::Malformed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.mask, c.name), c.result) << c.mask << " / " << c.name;
    // With the third argument false, [ and ] are plain characters, so the mask matches its own
    // text.
    EXPECT_EQ(MatchMask("[a]", "[a]", false), MaskResult::Match) << "sets switched off";
}

} // namespace
} // namespace karvelo
