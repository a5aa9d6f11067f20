#pragma once

#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <map>
#include <string>
#include <vector>

namespace karvelo::test {

// The search engine tests/fixtures/search_engine.py on 127.0.0.1, run as a
// child of the test: every request gets a result page whose links come
// from the table (the longest key that begins the request's path, after
// its "/", picks them) and is recorded.
class SearchEnginePeer {
public:
    using Table = std::map<std::string, std::vector<std::string>>;

    explicit SearchEnginePeer(const Table& table);

    bool Started() const { return started_; }
    // "http://127.0.0.1:PORT/" followed by path.
    std::string Url(const std::string& path = {}) const;
    // The path and query of every request so far, in order.
    std::vector<std::string> Queries() const;

private:
    TempDir state_;
    int port_;
    PeerProcess process_;
    bool started_ = false;
};

} // namespace karvelo::test
