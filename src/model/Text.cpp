/*
 * Small ASCII text helpers that trim text and change its case byte by byte.
 */
#include "model/Text.h"

#include <cctype>

namespace karvelo {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // Example: "  ab\n" gives first 2 and last 3, so the two bytes "ab".
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           UpperCase(text.substr(0, prefix.size())) == UpperCase(prefix);
}

} // namespace karvelo
