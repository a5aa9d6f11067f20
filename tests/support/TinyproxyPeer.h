#pragma once

#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <optional>
#include <string>

namespace karvelo::test {

// tinyproxy on 127.0.0.1, an HTTP proxy run as a child of the test. With a
// login it answers 407 to requests without those Basic credentials. It adds
// its "Via" header to every answer it forwards.
class TinyproxyPeer {
public:
    struct Login {
        std::string user;
        std::string password;
    };

    explicit TinyproxyPeer(std::optional<Login> login = std::nullopt);

    bool Started() const { return started_; }
    int Port() const { return port_; }
    // tinyproxy's log, which names every request it forwarded.
    std::string Log() const;

private:
    TempDir state_;
    int port_;
    PeerProcess process_;
    bool started_ = false;
};

} // namespace karvelo::test
