#include "SilentHosts.h"

#include "support/PeerProcess.h"

#include <stdexcept>
#include <unistd.h>

namespace karvelo::bench {
namespace {

constexpr int kBacklog = 64;

} // namespace

SilentHosts::SilentHosts(int count) {
    // The first address picks a free port; another program may hold it on
    // one of the other addresses, so a few ports are tried.
    for (int attempt = 0; attempt < 20; ++attempt)
        if (Listen(count))
            return;
    throw std::runtime_error("no common free port on the loopback addresses");
}

SilentHosts::~SilentHosts() {
    Close();
}

std::string SilentHosts::Host(int index) const {
    return "127.1.0." + std::to_string(index + 1);
}

bool SilentHosts::Listen(int count) {
    Close();
    port_ = 0;
    for (int index = 0; index < count; ++index) {
        const int fd = test::ListenOn(Host(index), port_, kBacklog);
        if (fd < 0)
            return false;
        sockets_.push_back(fd);
    }
    return true;
}

void SilentHosts::Close() {
    for (int fd : sockets_)
        close(fd);
    sockets_.clear();
}

} // namespace karvelo::bench
