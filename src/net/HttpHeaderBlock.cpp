/*
 * Parses one HTTP response's header block as its lines arrive and answers typed questions about
 * it. Add() sorts each trimmed line into the status line, a header or the blank line that ends the
 * block. A status line wipes what was stored, so only the last response of a block is kept (the
 * one after a 100 Continue, say). Header lines are stored whole; Value(), ContentLength(),
 * DisagreeingLengths() and ContentRange() search them again on each call, with nothing cached
 * between calls.
 */
#include "net/HttpHeaderBlock.h"

#include <algorithm>
#include <charconv>
#include <strings.h>

namespace karvelo {
namespace {

// Strips spaces, tabs and line ends from both sides. A text made only of them becomes empty, which
// Add() takes as the end of the block.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Compares only the first prefix.size() bytes, ignoring ASCII case; a text shorter than the prefix
// never matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A whole text of decimal digits; none for anything else (signs included).
std::optional<int64_t> Count(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars on int64_t would accept a leading minus, so one is refused here. A trailing byte
    // ("12a") leaves stop short of end and is refused as well, and so is a value beyond int64_t.
    if (text.empty() || text.front() == '-' || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

void HttpHeaderBlock::Clear() {
    status_ = 0;
    reason_.clear();
    lines_.clear();
}

HttpHeaderBlock::Line HttpHeaderBlock::Add(std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty())
        return Line::End;
    // Any line that does not start with HTTP/ (in any case) is kept as a header, even one without
    // a colon.
    if (!StartsWithNoCase(line, "HTTP/")) {
        lines_.emplace_back(line);
        return Line::Header;
    }
    // "HTTP/1.1 206 Partial Content": the code follows the first space, the
    // reason the second.
    Clear();
    const auto codeStart = line.find(' ');
    // A status line with no space keeps status 0 and an empty reason.
    if (codeStart == std::string_view::npos)
        return Line::Status;
    const std::string_view rest = line.substr(codeStart + 1);
    // Reads only the leading digits: for "206 Partial Content" it stops at the space with 206.
    // Without digits, status_ stays at the 0 that Clear() set.
    std::from_chars(rest.data(), rest.data() + rest.size(), status_);
    if (const auto reasonStart = rest.find(' '); reasonStart != std::string_view::npos)
        reason_ = Trim(rest.substr(reasonStart + 1));
    return Line::Status;
}

std::string HttpHeaderBlock::Value(std::string_view name) const {
    for (const std::string& line : lines_) {
        const std::string_view view = line;
        // The colon must follow the name directly, so "Content-Range :" does not match. The size
        // check keeps view[name.size()] in range.
        if (view.size() > name.size() && view[name.size()] == ':' && StartsWithNoCase(view, name))
            return std::string(Trim(view.substr(name.size() + 1)));
    }
    return {};
}

std::vector<std::string_view> HttpHeaderBlock::LengthValues() const {
    constexpr std::string_view kName = "Content-Length:";
    std::vector<std::string_view> values;
    for (const std::string& line : lines_) {
        if (!StartsWithNoCase(line, kName))
            continue;
        // These views point into lines_, so they stay valid only while lines_ is unchanged.
        // "Content-Length: 10, 10" splits at each comma into "10" and "10"; a trailing comma
        // leaves an empty value in the list.
        std::string_view rest = std::string_view(line).substr(kName.size());
        for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;
             rest.remove_prefix(comma + 1))
            values.push_back(Trim(rest.substr(0, comma)));
        values.push_back(Trim(rest));
    }
    return values;
}

std::optional<int64_t> HttpHeaderBlock::ContentLength() const {
    const std::vector<std::string_view> values = LengthValues();
    if (values.empty())
        return std::nullopt;
    // Any disagreement gives -1 instead of the first value, so neither of two competing lengths is
    // returned.
    if (DisagreeingLengths())
        return -1;
    return Count(values.front()).value_or(-1);
}

// Values are compared as numbers ("0100" and "100" agree); one that is no
// number disagrees with any that is.
std::optional<std::string> HttpHeaderBlock::DisagreeingLengths() const {
    const std::vector<std::string_view> values = LengthValues();
    const auto differs = [&](std::string_view value) {
        const auto a = Count(value), b = Count(values.front());
        // When both are numbers they are compared by value. Otherwise they differ when only one is
        // a number, or when neither is and their texts differ; "abc" and "abc" agree.
        return a && b ? *a != *b : a.has_value() != b.has_value() || value != values.front();
    };
    if (std::none_of(values.begin(), values.end(), differs))
        return std::nullopt;
    std::string list;
    for (const std::string_view value : values)
        list.append(list.empty() ? "" : ", ").append(value);
    return list;
}

std::optional<HttpByteRange> HttpHeaderBlock::ContentRange() const {
    const std::string value = Value("Content-Range");
    const std::string_view v = value;
    if (!StartsWithNoCase(v, "bytes "))
        return std::nullopt;
    // The 6 skips "bytes ". For "bytes 0-499/1234" the dash is at 7 and the slash at 11, giving
    // first 0, last 499 and total 1234.
    const auto dash = v.find('-', 6);
    const auto slash = v.find('/', 6);
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    const auto first = Count(v.substr(6, dash - 6));
    const auto last = Count(v.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    // A total of "*" is no number, so total stays empty while the range is still returned.
    return HttpByteRange{*first, *last, Count(v.substr(slash + 1))};
}

bool HttpHeaderBlock::AcceptsByteRanges() const {
    // Needs the whole trimmed value to be "bytes" in any case; "bytes, other" does not pass.
    return strcasecmp(Value("Accept-Ranges").c_str(), "bytes") == 0;
}

} // namespace karvelo
