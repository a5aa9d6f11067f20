#include "support/HttpFaultPeer.h"

namespace karvelo::test {
namespace {

std::filesystem::path Script() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" /
           "http_faults.py";
}

} // namespace

HttpFaultPeer::HttpFaultPeer(const std::filesystem::path& folder) : port_(FreePort()) {
    process_ = PeerProcess({"/usr/bin/python3", Script().string(), std::to_string(port_),
                            std::filesystem::absolute(folder).string()});
    started_ = WaitForPort(port_);
}

std::string HttpFaultPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

} // namespace karvelo::test
