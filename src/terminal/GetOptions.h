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
    // An upload of this local file to url instead of a download.
    std::string upload;
    std::string overwrite;       // resume, delete or rename
    std::optional<bool> passive; // FTP data connections
    std::string ftpProxy;        // HOST:PORT
    std::string ftpProxyType;    // proxy, socks4, socks4a or socks5
    std::string ftpProxyUser, ftpProxyPassword;
    std::optional<int> retries, retryDelay, connectRetries, connectDelay, timeout;
    std::optional<int> truncateKb, rollBack;
    std::vector<std::string> alternates;
    std::string settingsFile, saveTask, taskFile;
    std::string caFile, caPath; // certificates HTTPS servers are trusted by
    bool insecure = false;      // no verification of HTTPS servers at all
    bool quiet = false;
    bool help = false;
};

// Parses argv; on a mistake returns nothing and sets error.
std::optional<GetOptions> ParseGetOptions(const std::vector<std::string>& args, std::string& error);
extern const char* const kGetUsage;

} // namespace karvelo
