/*
 * Resolves a host on a detached thread and hands the answer over through a Shared block held by
 * both sides: a lookup that is restarted or destroyed just drops its reference, and the thread
 * finishes into the orphaned block. Finish stores the result under the mutex and writes the
 * eventfd, so a poll loop waiting on WakeFd() wakes and then reads Finished(), Addresses() and
 * Error(). Numeric addresses finish inside Start without a thread.
 */
#include "net/HostLookup.h"

#include <cstring>
#include <mutex>
#include <netdb.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace karvelo {

// Owned jointly by the caller and the helper thread, so that a caller that
// gives up never waits for the system's resolver.
struct HostLookup::Shared {
    mutable std::mutex mutex;
    bool finished = false;
    std::vector<SocketAddress> addresses;
    std::string error;
    // Nothing here reads the counter, so once written it stays readable; the value is -1 if
    // eventfd fails, which the destructor skips.
    int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    ~Shared() {
        if (wakeFd >= 0)
            close(wakeFd);
    }

    void Finish(std::vector<SocketAddress> found, std::string why) {
        std::lock_guard lock(mutex);
        addresses = std::move(found);
        error = std::move(why);
        finished = true;
        const uint64_t one = 1;
        // The write only wakes a poller; finished, set under the lock, is what callers check.
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
    }
};

HostLookup::~HostLookup() = default;

void HostLookup::Start(const std::string& host, int port, Family family) {
    // A fresh block for each Start, so an earlier lookup's thread writes only into its own block.
    shared_ = std::make_shared<Shared>();
    SocketAddress numeric;
    // A numeric IPv6 address under Family::IPv4 is not taken here and goes to the resolver with
    // AF_INET.
    if (SocketAddress::FromNumeric(host, port, numeric) &&
        (family == Family::Any || !numeric.IsIPv6())) {
        shared_->Finish({numeric}, {});
        return;
    }
    // The thread keeps copies of the name and its own reference to the block, nothing of this
    // object.
    std::thread([shared = shared_, host, port, family] {
        Resolve(shared, host, port, family);
    }).detach();
}

void HostLookup::Resolve(const std::shared_ptr<Shared>& shared, const std::string& host, int port,
                         Family family) {
    addrinfo hints{};
    hints.ai_family = family == Family::IPv4 ? AF_INET : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    // No service is asked for; the port is set on each address found.
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (result != 0) {
        shared->Finish({}, "Host " + host + " not found: " + gai_strerror(result));
        return;
    }
    std::vector<SocketAddress> found;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        SocketAddress address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        address.SetPort(port);
        found.push_back(address);
    }
    freeaddrinfo(list);
    shared->Finish(std::move(found), {});
}

int HostLookup::WakeFd() const {
    return shared_ ? shared_->wakeFd : -1;
}

// False before any Start.
bool HostLookup::Finished() const {
    if (!shared_)
        return false;
    std::lock_guard lock(shared_->mutex);
    return shared_->finished;
}

std::vector<SocketAddress> HostLookup::Addresses() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->addresses;
}

std::string HostLookup::Error() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->error;
}

} // namespace karvelo
