#pragma once

#include <string>

namespace karvelo {

enum class MaskResult { Match, NoMatch, Malformed };

// Case-sensitive wildcard match: "?" one character, "*" any run, "[...]"
// sets with "!" or "^" negation and ranges, backslash escapes.
MaskResult MatchMask(const std::string& mask, const std::string& name, bool sets = true);

} // namespace karvelo
