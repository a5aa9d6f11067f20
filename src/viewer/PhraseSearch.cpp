/*
 * Finds the first occurrence of a byte phrase in a buffer with the standard Boyer-Moore-Horspool
 * searcher, either byte for byte or with ASCII case folded. Candidates that fail the whole-word
 * test are skipped, and the search resumes one byte after them.
 */
#include "viewer/PhraseSearch.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace karvelo {

namespace {

unsigned char Fold(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// Bytes of 0x80 and above count as word bytes, so a phrase directly beside a UTF-8 encoded letter
// is not a whole word.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u >= 0x80;
}

struct FoldedEqual {
    bool operator()(char a, char b) const { return Fold(a) == Fold(b); }
};
// Hashes the folded byte so that bytes FoldedEqual calls equal fall in the same bucket, as the
// searcher requires.
struct FoldedHash {
    size_t operator()(char c) const { return Fold(c); }
};

template <typename Searcher>
int64_t FindWith(const Searcher& searcher, const char* data, int64_t size, int64_t from,
                 size_t length, bool wholeWord) {
    const char* end = data + size;
    // Resuming at hit + 1 rather than after the whole match lets a whole-word hit overlap a
    // rejected one.
    for (const char* hit = std::search(data + from, end, searcher); hit != end;
         hit = std::search(hit + 1, end, searcher)) {
        const char* after = hit + length;
        const bool whole =
            (hit == data || !IsWordByte(hit[-1])) && (after == end || !IsWordByte(*after));
        if (!wholeWord || whole)
            return hit - data;
    }
    return -1;
}

} // namespace

int64_t FindPhrase(const char* data, int64_t size, int64_t from, std::string_view phrase,
                   SearchOptions options) {
    if (phrase.empty() || !data || from < 0 || from >= size)
        return -1;
    if (options.matchCase)
        return FindWith(std::boyer_moore_horspool_searcher(phrase.begin(), phrase.end()), data,
                        size, from, phrase.size(), options.wholeWord);
    return FindWith(std::boyer_moore_horspool_searcher(phrase.begin(), phrase.end(), FoldedHash(),
                                                       FoldedEqual()),
                    data, size, from, phrase.size(), options.wholeWord);
}

} // namespace karvelo
