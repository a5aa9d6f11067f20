/*
 * Finds line bounds in a byte buffer on demand. SetData resets the scan, and ScanTo searches for
 * the ending zero byte step by step. LineStart, NextLineStart and ContentEnd look only near the
 * offset they are given. Any offset that is a multiple of kLongLine and follows kLongLine bytes
 * with no newline counts as an extra break.
 */
#include "viewer/TextLines.h"

#include <algorithm>
#include <cstring>

namespace karvelo {

void TextLines::SetData(const char* data, int64_t size) {
    data_ = data;
    // A null buffer counts as empty, whatever size is given.
    size_ = data ? size : 0;
    scanned_ = 0;
    zero_ = -1;
}

bool TextLines::ScanTo(int64_t upTo) {
    const int64_t to = std::min(upTo, size_);
    if (zero_ >= 0 || to <= scanned_)
        return false;
    const void* zero = std::memchr(data_ + scanned_, 0, size_t(to - scanned_));
    if (!zero) {
        scanned_ = to;
        return false;
    }
    zero_ = static_cast<const char*>(zero) - data_;
    // The end is known now, so no later call scans again.
    scanned_ = size_;
    return true;
}

bool TextLines::IsLongLineBreak(int64_t offset) const {
    return offset >= kLongLine && offset % kLongLine == 0 &&
           !std::memchr(data_ + offset - kLongLine, '\n', kLongLine);
}

int64_t TextLines::LineStart(int64_t pos) const {
    if (pos <= 0)
        return 0;
    const int64_t from = std::max<int64_t>(0, pos - 2 * kLongLine);
    const auto* newline =
        static_cast<const char*>(::memrchr(data_ + from, '\n', size_t(pos - from)));
    // With kLongLine 65536 and pos 70000, having no newline before pos gives 65536. A newline at
    // 100 gives 101, because 65536 is less than 101 + 65536, so no forced break lies between them.
    const int64_t lastBreak = pos / kLongLine * kLongLine;
    if (!newline)
        return lastBreak; // no newline for 2 lines' worth: the long-line break rules
    const int64_t afterNewline = newline - data_ + 1;
    return lastBreak >= afterNewline + kLongLine ? lastBreak : afterNewline;
}

int64_t TextLines::NextLineStart(int64_t start) const {
    const int64_t end = End();
    for (int64_t pos = start; pos < end;) {
        // Each step searches only up to the next multiple of kLongLine, so a line with no newline
        // ends at the first forced break.
        const int64_t boundary = (pos / kLongLine + 1) * kLongLine;
        const int64_t limit = std::min(boundary, end);
        if (const void* newline = std::memchr(data_ + pos, '\n', size_t(limit - pos)))
            return static_cast<const char*>(newline) - data_ + 1;
        if (limit == end || IsLongLineBreak(boundary))
            return limit;
        pos = boundary;
    }
    return end;
}

int64_t TextLines::ContentEnd(int64_t start) const {
    int64_t end = NextLineStart(start);
    if (end > start && data_[end - 1] == '\n') {
        --end;
        if (end > start && data_[end - 1] == '\r')
            --end;
    }
    return end;
}

} // namespace karvelo
