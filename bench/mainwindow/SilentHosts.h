#pragma once

#include <string>
#include <vector>

namespace karvelo::bench {

// Listeners on loopback addresses 127.1.0.1, 127.1.0.2, ... sharing one
// port, that take connections and never answer: workers downloading from
// them stay running until they are stopped.
class SilentHosts {
public:
    explicit SilentHosts(int count);
    ~SilentHosts();
    SilentHosts(const SilentHosts&) = delete;
    SilentHosts& operator=(const SilentHosts&) = delete;

    int Count() const { return static_cast<int>(sockets_.size()); }
    int Port() const { return port_; }
    // "127.1.0.N" for index N - 1.
    std::string Host(int index) const;

private:
    bool Listen(int count);
    void Close();

    std::vector<int> sockets_;
    int port_ = 0;
};

} // namespace karvelo::bench
