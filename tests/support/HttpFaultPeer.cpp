#include "support/HttpFaultPeer.h"

#include "support/PlainHttpGet.h"

namespace karvelo::test {
namespace {

std::filesystem::path Script() {
    return std::filesystem::path(KARVELO_SOURCE_DIR) / "tests" / "fixtures" / "http_faults.py";
}

} // namespace

HttpFaultPeer::HttpFaultPeer(const std::filesystem::path& folder, const std::string& address)
    : port_(FreePort()), address_(address) {
    process_ = PeerProcess({"/usr/bin/python3", Script().string(), std::to_string(port_),
                            std::filesystem::absolute(folder).string(), address_});
    started_ = WaitForPort(port_, std::chrono::seconds(10), address_);
}

std::string HttpFaultPeer::Url(const std::string& path) const {
    const bool v6 = address_.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + address_ + "]" : address_) + ":" + std::to_string(port_) + "/" +
           path;
}

// A plain HTTP/1.0 request on a socket of its own, so that asking leaves
// no trace in what the server records.
std::string HttpFaultPeer::Logins() const {
    return PlainHttpGet(port_, "/logins");
}

} // namespace karvelo::test
