#pragma once

#include "net/FtpClient.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace karvelo::test {

// Drives an FtpClient as the worker thread does: starts one request and pumps
// until its request-done event, counting the events.
class FtpHarness {
public:
    explicit FtpHarness(FtpClient& client);

    // Starts the request and pumps until it ends. True when it ended without
    // error; false also when it could not start or did not end within the
    // limit.
    bool Run(const std::function<bool()>& start,
             std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The same for a request that takes no arguments.
    bool Run(bool (FtpClient::*request)(),
             std::chrono::milliseconds limit = std::chrono::seconds(20));

    int DoneEvents() const { return doneEvents_; }
    FtpRequest LastRequest() const { return lastRequest_; }

private:
    FtpClient& client_;
    int doneEvents_ = 0;
    FtpRequest lastRequest_ = FtpRequest::None;
    bool lastError_ = false;
};

// Points the client at an FTP server on 127.0.0.1, logging in anonymously
// unless a user is given.
void AimAt(FtpClient& client, int port, const std::string& user = "anonymous",
           const std::string& password = "karvelo@example.com");

// Writes a file that every user may read and write (servers run as other users).
void WriteSharedFile(const std::filesystem::path& path, const std::string& bytes);

// Bytes that differ from position to position, so that a shifted or
// repeated block shows.
std::string PatternBytes(size_t size);

} // namespace karvelo::test
