#pragma once

#include <cstdint>

namespace karvelo {

// The lines of a text held in memory (a buffer or a mapped file), found on
// demand so that a text of gigabytes opens at once. The text ends at its
// first zero byte or at the end of the data; that zero byte is looked for
// step by step (ScanTo). A line ends after '\n'; a line longer than
// kLongLine bytes is also broken where its offset is a multiple of
// kLongLine, so that finding a line never scans more than twice that.
class TextLines {
public:
    static constexpr int64_t kLongLine = 64 * 1024;

    void SetData(const char* data, int64_t size);
    const char* data() const { return data_; }

    // The end of the text as far as it is known.
    int64_t End() const { return zero_ >= 0 ? zero_ : size_; }
    bool FullyScanned() const { return scanned_ >= size_; }
    int64_t Scanned() const { return scanned_; }
    // Looks for the ending zero byte up to the offset; true when it was
    // found by this call (the end moved).
    bool ScanTo(int64_t upTo);

    // The start of the line that holds the offset (0 <= pos <= End()).
    int64_t LineStart(int64_t pos) const;
    // The start of the line after the one starting at start; End() at the end.
    int64_t NextLineStart(int64_t start) const;
    // The end of the line's content, without its "\n" or "\r\n".
    int64_t ContentEnd(int64_t start) const;

private:
    bool IsLongLineBreak(int64_t offset) const;

    const char* data_ = nullptr;
    int64_t size_ = 0;
    int64_t scanned_ = 0;
    int64_t zero_ = -1;
};

} // namespace karvelo
