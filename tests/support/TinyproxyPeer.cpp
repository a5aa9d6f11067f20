/*
 * Runs tinyproxy as a child of the test on a free local port, configured from a file written into
 * the object's own temporary folder, and reads back the log it writes there.
 */
#include "support/TinyproxyPeer.h"

namespace karvelo::test {

TinyproxyPeer::TinyproxyPeer(std::optional<Login> login) : port_(FreePort()) {
    std::string config =
        "Listen 127.0.0.1\nAllow 127.0.0.1\nTimeout 60\nMaxClients 20\nLogLevel Connect\n";
    config += "Port " + std::to_string(port_) + "\n";
    if (login)
        config += "BasicAuth " + login->user + " " + login->password + "\n";
    const auto file = state_.Write("tinyproxy.conf", config);
    process_ = PeerProcess({"tinyproxy", "-d", "-c", file.string()}, {},
                           (state_ / "tinyproxy.log").string());
    started_ = WaitForPort(port_);
}

std::string TinyproxyPeer::Log() const {
    return ReadFileBytes(state_ / "tinyproxy.log");
}

} // namespace karvelo::test
