#pragma once

#include "platform/MappedFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karvelo {

// The bytes of the file the viewer shows. Files under 1 MiB are read whole
// into a buffer with one zero byte after them; larger files are mapped
// read-only for random access and never copied; a mapped file that shrinks
// meanwhile reads as zeros past its new end and reports ReadFailed(). The text of a file ends at a
// zero byte: after the buffer, or in place of a mapped file's last byte, which the text view
// therefore never shows (the binary view shows it).
class TFileContent {
public:
    static constexpr int64_t kReadWholeLimit = 1048576;

    // Releases the previous content and reads the file of the given size.
    // False when it cannot be read (nothing is held then).
    bool Read(const std::string& path, int64_t size);
    void Release();

    const char* data() const;
    int64_t size() const { return size_; }
    bool IsMapped() const { return mapping_.IsOpen(); }
    bool ReadFailed() const { return mapping_.ReadFailed(); }
    // The bytes the text view may show.
    int64_t TextSize() const { return IsMapped() ? size_ - 1 : size_; }

private:
    std::vector<char> buffer_;
    MappedFile mapping_;
    int64_t size_ = 0;
};

} // namespace karvelo
