#pragma once

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// The command line of karvelo-get.
struct GetOptions {
    std::string url;
    std::string output;
    std::string user, password, referer, userAgent;
    std::string proxy, proxyUser, proxyPassword;
    std::optional<int> retries, retryDelay, connectRetries, connectDelay, timeout;
    std::optional<int> truncateKb, rollBack;
    std::vector<std::string> alternates;
    std::string settingsFile, saveTask, taskFile;
    bool quiet = false;
    bool help = false;
};

// Parses argv; on a mistake returns nothing and sets error.
std::optional<GetOptions> ParseGetOptions(const std::vector<std::string>& args, std::string& error);
extern const char* const kGetUsage;

} // namespace karvelo
