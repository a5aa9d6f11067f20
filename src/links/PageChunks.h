#pragma once

#include <string_view>
#include <vector>

namespace karvelo {

// The HTML5 parser takes time in the square of how deep elements nest, and
// its own calls nest as deep: a page (a result page is anyone's text) is cut
// into pieces, each parsed alone, where its open elements would nest
// deeper than maxDepth. Cuts fall only before a tag, so every tag with its
// attributes stays whole; a page of ordinary depth stays one piece.
std::vector<std::string_view> PageChunks(std::string_view page, int maxDepth = 256);

} // namespace karvelo
