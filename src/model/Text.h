#pragma once

#include <string>
#include <string_view>

namespace karvelo {

// Text without the spaces, tabs and line ends around it.
std::string Trimmed(std::string_view text);
// ASCII case changes; other bytes (UTF-8 sequences among them) stay as they are.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace karvelo
