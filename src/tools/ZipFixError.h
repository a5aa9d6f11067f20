#pragma once

#include <stdexcept>
#include <string>

namespace karvelo {

// A repair that could not run or could not finish writing.
class ZipFixError : public std::runtime_error {
public:
    explicit ZipFixError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}
    // What lies behind the message, e.g. the system's reason; may be empty.
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The damaged file could not be read to the end: it shrank while it was
// being repaired (another program truncated it, a download was rolled
// back), or the disk failed.
class ZipReadError : public ZipFixError {
public:
    explicit ZipReadError(const std::string& path) : ZipFixError("I can't read file " + path) {}
};

// A copy found the damaged file ending before the member did; the repair
// turns it into a ZipReadError naming the file.
class ZipSourceEnded : public ZipFixError {
public:
    ZipSourceEnded() : ZipFixError("the damaged file ended early") {}
};

} // namespace karvelo
