#pragma once

#include "support/PeerProcess.h"

#include <filesystem>
#include <string>

namespace karvelo::test {

// The fault-injecting HTTP server tests/fixtures/http_faults.py serving a
// folder on 127.0.0.1, run as a child of the test. Its paths choose the
// fault (cut, stall, trickle, norange, longbody, shortbody, status): see the
// top of the script.
class HttpFaultPeer {
public:
    // address: where it listens, 127.0.0.1 or an IPv6 one such as ::1.
    explicit HttpFaultPeer(const std::filesystem::path& folder,
                           const std::string& address = "127.0.0.1");

    bool Started() const { return started_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/" (an IPv6 address in brackets) followed by path.
    std::string Url(const std::string& path) const;
    // The Authorization headers the server has received, one a line.
    std::string Logins() const;

private:
    int port_;
    std::string address_;
    PeerProcess process_;
    bool started_ = false;
};

} // namespace karvelo::test
