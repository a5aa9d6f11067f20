/*
 * Turns parameter lists into the viewer's single command-line string, and into a message with
 * parameters separated by zero bytes and back. For example, {"a","b"} encodes to "a\0b" and
 * decodes to the same two parameters.
 */
#include "viewer/CommandLine.h"

namespace karvelo {

std::string JoinParameters(const std::vector<std::string>& parameters) {
    std::string joined;
    for (const auto& p : parameters)
        joined += p + ' ';
    const auto first = joined.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // Trims blanks at both ends before the quotes are looked at: {"\"my", "file\""} joins to "\"my
    // file\" " and ends as "my file".
    joined = joined.substr(first, joined.find_last_not_of(" \t\r\n") - first + 1);
    if (joined.starts_with('"'))
        joined.erase(0, 1);
    if (joined.ends_with('"'))
        joined.pop_back();
    return joined;
}

// Parameters cannot hold a zero byte, so it separates them.
std::string EncodeParameters(const std::vector<std::string>& parameters) {
    std::string message;
    for (const auto& p : parameters) {
        if (!message.empty())
            message.push_back('\0');
        message += p;
    }
    return message;
}

std::vector<std::string> DecodeParameters(const std::string& message) {
    std::vector<std::string> parameters;
    // An empty message yields no parameters rather than one empty one.
    if (message.empty())
        return parameters;
    size_t start = 0;
    for (size_t zero; (zero = message.find('\0', start)) != std::string::npos; start = zero + 1)
        parameters.push_back(message.substr(start, zero - start));
    parameters.push_back(message.substr(start));
    return parameters;
}

} // namespace karvelo
