#pragma once

#include "support/PeerProcess.h"

#include <filesystem>
#include <string>

namespace karvelo::test {

// dante on 127.0.0.1, answering SOCKS 4 and 5 (CONNECT and BIND). With
// credentials it takes only SOCKS 5 clients that log in as kUser with
// kPassword; dante checks them against the system's user database, so that
// dante runs in a mount namespace of its own where that database holds the
// test user (which needs root: Started() is false otherwise).
class DantePeer {
public:
    static constexpr const char* kUser = "karsocks";
    static constexpr const char* kPassword = "socks-secret";

    DantePeer(const std::filesystem::path& work, bool wantCredentials);
    bool Started() const { return started_; }
    int Port() const { return port_; }

private:
    int port_;
    PeerProcess process_;
    bool started_ = false;
};

// Our SOCKS 4 and 4A fixture (CONNECT and BIND), which dante does not answer
// in the 4A form here.
class Socks4aPeer {
public:
    explicit Socks4aPeer(const std::filesystem::path& work);
    bool Started() const { return started_; }
    int Port() const { return port_; }
    // One line per request: command, host as named by the client, port, user id.
    std::string RequestLog() const;

private:
    int port_;
    std::filesystem::path log_;
    PeerProcess process_;
    bool started_;
};

} // namespace karvelo::test
