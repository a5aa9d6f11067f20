#include "links/PageChunks.h"

#include "model/Text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace karvelo {

namespace {

// Elements that hold nothing, or that the next of their kind closes: they
// add no depth that lasts.
constexpr std::string_view kShallow[] = {
    "area",  "base", "br", "col", "embed",  "hr", "img", "input", "link", "meta", "param", "source",
    "track", "wbr",  "p",  "li",  "option", "td", "th",  "tr",    "dt",   "dd",   "!"};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':';
}

bool AddsDepth(const std::string& name) {
    return std::find(std::begin(kShallow), std::end(kShallow), name) == std::end(kShallow);
}

// Where the tag that begins at `at` ends (after its ">"), quotes respected.
size_t TagEnd(std::string_view page, size_t at) {
    char quote = 0;
    for (size_t i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return page.size();
}

// The first place of needle (lower case) in page from `from` on, without
// case; the page's end when there is none.
size_t FindNoCase(std::string_view page, const std::string& needle, size_t from) {
    const auto found = std::search(
        page.begin() + static_cast<std::ptrdiff_t>(from), page.end(), needle.begin(), needle.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return static_cast<size_t>(found - page.begin());
}

} // namespace

std::vector<std::string_view> PageChunks(std::string_view page, int maxDepth) {
    std::vector<std::string_view> chunks;
    size_t chunkStart = 0;
    int depth = 0;
    size_t at = page.find('<');
    while (at != std::string_view::npos && at + 1 < page.size()) {
        if (page.substr(at, 4) == "<!--") {
            const size_t close = page.find("-->", at + 4);
            at = close == std::string_view::npos ? close : page.find('<', close + 3);
            continue;
        }
        const bool closing = page[at + 1] == '/';
        size_t nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < page.size() && IsNameChar(page[nameEnd]))
            ++nameEnd;
        const std::string name = LowerCase(
            std::string(page.substr(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1))));
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) {
            at = page.find('<', at + 1);
            continue;
        }
        size_t end = TagEnd(page, at);
        if (closing) {
            if (AddsDepth(name))
                depth = std::max(0, depth - 1);
        } else if (AddsDepth(name) && !(end >= 2 && page[end - 2] == '/')) {
            if (++depth > maxDepth) {
                chunks.push_back(page.substr(chunkStart, at - chunkStart));
                chunkStart = at;
                depth = 1;
            }
            // Raw text: nothing inside is a tag.
            if (name == "script" || name == "style" || name == "textarea" || name == "title") {
                end = FindNoCase(page, "</" + name, end);
            }
        }
        at = page.find('<', end);
    }
    chunks.push_back(page.substr(chunkStart));
    return chunks;
}

} // namespace karvelo
