#pragma once

#include <cstdint>
#include <string_view>

namespace karvelo {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// The offset of the first occurrence of the phrase in data[from, size), or
// -1. Without match case, ASCII letters match in either case; a whole word
// has no letter, digit or underscore directly before or after it.
int64_t FindPhrase(const char* data, int64_t size, int64_t from, std::string_view phrase,
                   SearchOptions options);

} // namespace karvelo
