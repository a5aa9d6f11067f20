#include "support/SearchEnginePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace karvelo::test {
namespace {

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string JsonTable(const SearchEnginePeer::Table& table) {
    std::string json = "{";
    for (const auto& [key, links] : table) {
        if (json.size() > 1)
            json += ",";
        json += JsonText(key) + ":[";
        for (size_t i = 0; i < links.size(); ++i)
            json += (i ? "," : "") + JsonText(links[i]);
        json += "]";
    }
    return json + "}";
}

} // namespace

SearchEnginePeer::SearchEnginePeer(const Table& table) : port_(FreePort()) {
    const auto tableFile = state_.Write("table.json", JsonTable(table));
    const auto script =
        std::filesystem::path(KARVELO_SOURCE_DIR) / "tests" / "fixtures" / "search_engine.py";
    process_ = PeerProcess(
        {"/usr/bin/python3", script.string(), std::to_string(port_), tableFile.string()});
    started_ = WaitForPort(port_);
}

std::string SearchEnginePeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// Asked on a socket of its own with HTTP/1.0; the answer's body, one
// request a line.
std::vector<std::string> SearchEnginePeer::Queries() const {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /queries HTTP/1.0\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const auto body = answer.find("\r\n\r\n");
    std::vector<std::string> queries;
    std::istringstream lines(body == std::string::npos ? std::string() : answer.substr(body + 4));
    for (std::string line; std::getline(lines, line);)
        queries.push_back(line);
    return queries;
}

} // namespace karvelo::test
