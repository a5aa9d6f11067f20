#pragma once

#include <optional>
#include <string>

namespace karvelo {

// One complete reply of an FTP server: its code and its text, every line of
// a multi-line reply included ("550 No such file" for a one-line reply).
struct FtpReply {
    int code = 0;
    std::string text;

    bool IsPreliminary() const { return code >= 100 && code < 200; }
};

// Cuts the bytes of a control connection into replies, whatever way they were
// split across reads: a reply may come in pieces, several may come at once,
// and a multi-line reply ends only with the line that repeats its code
// followed by a space.
class FtpReplyReader {
public:
    void Append(const char* data, size_t size) { buffer_.append(data, size); }
    // The next complete reply, if there is one. A malformed reply sets Error()
    // and yields nothing more.
    std::optional<FtpReply> Next();
    const std::string& Error() const { return error_; }
    void Clear() { *this = FtpReplyReader(); }

private:
    std::string buffer_;
    size_t scanned_ = 0; // bytes of buffer_ already known to belong to the current reply
    std::string error_;
};

} // namespace karvelo
