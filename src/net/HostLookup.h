#pragma once

#include "net/TcpSocket.h"

#include <memory>
#include <string>
#include <vector>

namespace karvelo {

// Resolves a host name on a helper thread, so that the loop that waits for it
// keeps pumping and can give up at any time. Numeric addresses need no thread.
class HostLookup {
public:
    enum class Family { Any, IPv4 };

    HostLookup() = default;
    ~HostLookup();
    HostLookup(HostLookup&&) = default;
    HostLookup& operator=(HostLookup&&) = default;

    void Start(const std::string& host, int port, Family family = Family::Any);
    // Readable once the answer is there, and from then on; -1 when no lookup runs.
    int WakeFd() const;
    bool Finished() const;
    // The addresses found (valid once finished); empty with Error() set on failure.
    std::vector<SocketAddress> Addresses() const;
    std::string Error() const;

private:
    struct Shared;
    static void Resolve(const std::shared_ptr<Shared>& shared, const std::string& host, int port,
                        Family family);

    std::shared_ptr<Shared> shared_;
};

} // namespace karvelo
