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

} // namespace karvelo
