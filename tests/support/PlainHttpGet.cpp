/*
 * Fetches a body with one HTTP/1.0 GET on a new loopback socket. HTTP/1.0 makes the server close
 * after answering, so reading until recv returns 0 collects the whole answer.
 */
#include "support/PlainHttpGet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace karvelo::test {

std::string PlainHttpGet(int port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        // MSG_NOSIGNAL: a server that has already closed gives an error instead of SIGPIPE.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    // Headers end at the first blank line; e.g. "HTTP/1.0 200 OK\r\n\r\nabc" gives "abc", and an
    // answer without a blank line gives an empty string.
    const auto body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

} // namespace karvelo::test
