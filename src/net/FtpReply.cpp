#include "net/FtpReply.h"

#include <cctype>

namespace karvelo {

namespace {

// Replies are short; anything longer is no FTP server talking.
constexpr size_t kMaxReplyBytes = 64 * 1024;

bool StartsWithCode(const std::string& line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2]));
}

// A line that ends a reply: the code alone, or the code and a space.
bool EndsReply(const std::string& line, const std::string& code) {
    return line.compare(0, 3, code) == 0 && (line.size() == 3 || line[3] == ' ');
}

// The reply text with its lines joined by "\n", without carriage returns.
std::string ReplyText(const std::string& raw) {
    std::string text;
    for (char c : raw)
        if (c != '\r')
            text += c;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

std::optional<FtpReply> FtpReplyReader::Next() {
    if (!error_.empty())
        return std::nullopt;
    for (size_t end; (end = buffer_.find('\n', scanned_)) != std::string::npos;) {
        std::string line = buffer_.substr(scanned_, end - scanned_);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool first = scanned_ == 0;
        scanned_ = end + 1;
        if (first &&
            (!StartsWithCode(line) || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))) {
            error_ = "Malformed reply from the server: " + line.substr(0, 80);
            return std::nullopt;
        }
        const std::string code = buffer_.substr(0, 3);
        if (EndsReply(line, code)) {
            FtpReply reply{std::stoi(code), ReplyText(buffer_.substr(0, scanned_))};
            buffer_.erase(0, scanned_);
            scanned_ = 0;
            return reply;
        }
    }
    if (buffer_.size() > kMaxReplyBytes)
        error_ = "Reply from the server too long";
    return std::nullopt;
}

} // namespace karvelo
