#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace karvelo {

// A named block of shared memory holding one text up to a zero byte,
// created by whichever process comes first and opened by the others. The
// block is readable and writable by its owner only; one that belongs to
// another user or that others may write is refused (not open).
class SharedBlock {
public:
    SharedBlock(const std::string& name, size_t size);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    bool IsOpen() const { return data_ != nullptr; }
    size_t Size() const { return size_; }

    std::string Read() const;
    // Replaces the whole text; a text that does not fit with its zero byte
    // is not written and the block keeps its text.
    bool Write(const std::string& text);
    // The text, when it differs from what this side last read or wrote.
    std::optional<std::string> PollChange();

private:
    size_t size_;
    char* data_ = nullptr;
    std::string lastSeen_;
};

} // namespace karvelo
