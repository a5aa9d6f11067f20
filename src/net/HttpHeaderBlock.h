#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

// The bytes of the file that a partial response holds ("Content-Range:
// bytes FIRST-LAST/TOTAL"), first and last byte included.
struct HttpByteRange {
    int64_t first = 0;
    int64_t last = 0;
    std::optional<int64_t> total; // the whole file's length, unless the server says "*"
    bool operator==(const HttpByteRange&) const = default;
};

// The header block of one HTTP response, fed line by line as it arrives:
// the status line, the header lines, and the empty line that ends it.
class HttpHeaderBlock {
public:
    enum class Line { Status, Header, End };

    // Forgets the previous response.
    void Clear();
    // Takes one raw line (with or without its line end). A status line starts
    // a new response and replaces what an earlier one (a "100 Continue")
    // left.
    Line Add(std::string_view raw);

    int Status() const { return status_; }
    const std::string& Reason() const { return reason_; }
    // The header lines without their line ends; the status line is not
    // among them.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The trimmed value of the first header of that name (compared without
    // regard to case); empty when there is none.
    std::string Value(std::string_view name) const;

    // The typed values the engine decides by. The announced body length
    // (Content-Length): none without the header, -1 when its value is no
    // number or the values disagree. Repeated headers, or a list of values
    // in one, that all give the same number announce that number.
    std::optional<int64_t> ContentLength() const;
    // The Content-Length values when they disagree ("1000, 2000"), else
    // nothing: such an answer has no trustworthy end and must not be used.
    std::optional<std::string> DisagreeingLengths() const;
    // The range of a partial response; none when absent or malformed.
    std::optional<HttpByteRange> ContentRange() const;
    // Whether the server takes byte ranges (Accept-Ranges: bytes).
    bool AcceptsByteRanges() const;

private:
    // Every Content-Length value, in order: a header may carry a list.
    std::vector<std::string_view> LengthValues() const;

    int status_ = 0;
    std::string reason_;
    std::vector<std::string> lines_;
};

} // namespace karvelo
