#include "support/HttpFaultPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /logins HTTP/1.0\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const auto body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

} // namespace karvelo::test
