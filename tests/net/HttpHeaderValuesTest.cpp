// The typed header values of a response, as the engine decides by them.
#include "net/HttpHeaderBlock.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Every block starts with a 206 status line and then gets the given lines in order, each carrying
// its own CRLF.
HttpHeaderBlock Block(std::initializer_list<const char*> lines) {
    HttpHeaderBlock block;
    block.Add("HTTP/1.1 206 Partial Content\r\n");
    for (const char* line : lines)
        block.Add(line);
    return block;
}

// The expected optional tells three outcomes apart: a length; -1 when a Content-Length header is
// present but unusable (not a plain non-negative decimal, empty, or disagreeing with another
// value); and nullopt when no header of exactly that name exists. The name matches in any case,
// and the spaces around the value are trimmed, so "content-length:  7 " reads 7.
TEST(HttpHeaderValuesTest, ContentLengthIsANumberOrUnknown) {
    const struct {
        std::initializer_list<const char*> lines;
        std::optional<int64_t> length;
    } cases[] = {
        {{"Content-Length: 5000\r\n"}, 5000},
        {{"content-length:  7 \r\n"}, 7},
        {{"Content-Length: 5k\r\n"}, -1},
        {{"Content-Length: -5\r\n"}, -1},
        {{"Content-Length:\r\n"}, -1},
        {{"X-Content-Length: 5\r\n"}, std::nullopt},
        {{}, std::nullopt},
        // Repeated values that agree are one length; any that disagree
        // leave none.
        {{"Content-Length: 1000\r\n", "Content-Length: 1000\r\n"}, 1000},
        {{"Content-Length: 1000, 1000\r\n"}, 1000},
        {{"Content-Length: 1000\r\n", "Content-Length: 2000\r\n"}, -1},
        {{"Content-Length: 1000,2000\r\n"}, -1},
        {{"Content-Length: 1000\r\n", "Content-Length: x\r\n"}, -1},
    };
    for (const auto& c : cases) {
        const HttpHeaderBlock block = Block(c.lines);
        // The first line, or "(none)" for an empty list, names the failing case.
        EXPECT_EQ(block.ContentLength(), c.length)
            << (c.lines.size() ? *c.lines.begin() : "(none)");
    }
}

// Values are gathered across repeated headers and inside comma lists and joined with ", " in their
// order, but only when they disagree. "1000" and "01000" count as the same number, so they give
// nullopt, as a single or absent header does.
TEST(HttpHeaderValuesTest, DisagreeingLengthsAreNamed) {
    const struct {
        std::initializer_list<const char*> lines;
        std::optional<std::string> disagreeing;
    } cases[] = {
        {{"Content-Length: 1000\r\n", "Content-Length: 2000\r\n"}, "1000, 2000"},
        {{"Content-Length: 1000, 2000\r\n", "Content-Length: 1000\r\n"}, "1000, 2000, 1000"},
        {{"Content-Length: 7\r\n", "Content-Length: seven\r\n"}, "7, seven"},
        {{"Content-Length: 1000\r\n", "Content-Length: 01000\r\n"}, std::nullopt},
        {{"Content-Length: 1000\r\n"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Block(c.lines).DisagreeingLengths(), c.disagreeing)
            << (c.lines.size() ? *c.lines.begin() : "(none)");
}

// A range is read only with the unit "bytes" in any case, a first-last pair whose first does not
// exceed its last, and a slash. A "*" total leaves the total empty, while "*" in place of the pair
// is refused.
TEST(HttpHeaderValuesTest, ContentRangeNeedsBytesAndAnOrderedPair) {
    const struct {
        const char* line;
        std::optional<HttpByteRange> range;
    } cases[] = {
        {"Content-Range: bytes 100-199/300\r\n", HttpByteRange{100, 199, 300}},
        {"Content-Range: BYTES 0-0/*\r\n", HttpByteRange{0, 0, {}}},
        {"Content-Range: bytes 200-100/300\r\n", std::nullopt},
        {"Content-Range: bytes */300\r\n", std::nullopt},
        {"Content-Range: bytes 100-199\r\n", std::nullopt},
        {"Content-Range: items 1-2/3\r\n", std::nullopt},
        {"Content-Range: bytes x-199/300\r\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Block({c.line}).ContentRange(), c.range) << c.line;
    EXPECT_EQ(Block({}).ContentRange(), std::nullopt);
}

// Only the token "bytes" counts, matched in any case with its surrounding spaces trimmed. "none"
// and an absent header both mean no byte ranges.
TEST(HttpHeaderValuesTest, AcceptRangesMeansByteRangesOnly) {
    EXPECT_TRUE(Block({"Accept-Ranges: bytes\r\n"}).AcceptsByteRanges());
    EXPECT_TRUE(Block({"accept-ranges:  Bytes \r\n"}).AcceptsByteRanges());
    EXPECT_FALSE(Block({"Accept-Ranges: none\r\n"}).AcceptsByteRanges());
    EXPECT_FALSE(Block({}).AcceptsByteRanges());
}

} // namespace
} // namespace karvelo
