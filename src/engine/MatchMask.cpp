/*
 * Matches a name against a wildcard mask by walking both views from the front. Match consumes one
 * mask element per step and recurses at each star, while MatchSet consumes a bracket set. A
 * malformed set on any path tried ends the whole match as Malformed, not NoMatch.
 */
#include "engine/MatchMask.h"

#include <string_view>

namespace karvelo {

namespace {

// Tests one character against the set that starts after "[" in mask;
// advances mask past the closing "]". Malformed when "]" is missing.
MaskResult MatchSet(std::string_view& mask, char c) {
    size_t i = 0;
    bool negated = false;
    // A leading '!' or '^' inverts the set; a ']' straight after '[' or after the negation closes
    // an empty set.
    if (i < mask.size() && (mask[i] == '!' || mask[i] == '^')) {
        negated = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < mask.size() && mask[i] != ']') {
        const char low = mask[i];
        // A '-' first in the set, or one followed by ']', is a plain character; otherwise low-high
        // is an inclusive range by char value. With "!a-c]" the character 'b' gives NoMatch and
        // 'x' gives Match.
        if (!(first && low == '-') && i + 2 < mask.size() && mask[i + 1] == '-' &&
            mask[i + 2] != ']') {
            found = found || (c >= low && c <= mask[i + 2]);
            i += 3;
        } else {
            found = found || c == low;
            ++i;
        }
        first = false;
    }
    if (i >= mask.size())
        return MaskResult::Malformed;
    mask.remove_prefix(i + 1);
    return found != negated ? MaskResult::Match : MaskResult::NoMatch;
}

MaskResult Match(std::string_view mask, std::string_view name, bool sets) {
    while (!mask.empty()) {
        const char m = mask.front();
        if (m == '*') {
            mask.remove_prefix(1);
            if (mask.empty())
                return MaskResult::Match;
            // Tries the rest of the mask against each suffix from offset 0 on, returning the first
            // answer that is not NoMatch, so a Malformed set after the star surfaces too.
            for (size_t k = 0; k < name.size(); ++k) {
                const MaskResult r = Match(mask, name.substr(k), sets);
                if (r != MaskResult::NoMatch)
                    return r;
            }
            return MaskResult::NoMatch;
        }
        if (m == '?') {
            if (name.empty())
                return MaskResult::NoMatch;
            mask.remove_prefix(1);
            name.remove_prefix(1);
            continue;
        }
        if (m == '[' && sets) {
            mask.remove_prefix(1);
            // The set is parsed on a copy, and even when the name is empty, so a malformed set is
            // reported before the name running out is.
            std::string_view rest = mask;
            const MaskResult r = MatchSet(rest, name.empty() ? '\0' : name.front());
            if (r == MaskResult::Malformed)
                return r;
            if (name.empty() || r == MaskResult::NoMatch)
                return MaskResult::NoMatch;
            mask = rest;
            name.remove_prefix(1);
            continue;
        }
        // A backslash escapes '*' and '?' always, and '[' and '\' only with sets on; before any
        // other character, or last in the mask, it is itself a literal.
        char literal = m;
        if (m == '\\' && mask.size() > 1) {
            const char next = mask[1];
            if (next == '*' || next == '?' || (sets && (next == '[' || next == '\\'))) {
                literal = next;
                mask.remove_prefix(1);
            }
        }
        if (name.empty() || name.front() != literal)
            return MaskResult::NoMatch;
        mask.remove_prefix(1);
        name.remove_prefix(1);
    }
    return name.empty() ? MaskResult::Match : MaskResult::NoMatch;
}

} // namespace

MaskResult MatchMask(const std::string& mask, const std::string& name, bool sets) {
    return Match(mask, name, sets);
}

} // namespace karvelo
