/*
 * Reads the data port out of the server's EPSV and PASV replies, and writes the PORT or EPRT
 * command that announces a local address for an active data connection. Both parsers give nullopt
 * for text that doesn't match their form or a port outside 1 to 65535.
 */
#include "net/FtpAddresses.h"

#include <cctype>

namespace karvelo {

namespace {

bool ValidPort(long port) {
    return port > 0 && port <= 65535;
}

} // namespace

// After '(' must come one delimiter three times, then one to five digits and that delimiter again:
// "(|||6446|)" gives 6446.
std::optional<int> PortFromEpsvReply(const std::string& text) {
    const size_t open = text.find('(');
    if (open == std::string::npos || open + 4 >= text.size())
        return std::nullopt;
    const char delimiter = text[open + 1];
    if (text.compare(open + 1, 3, std::string(3, delimiter)) != 0)
        return std::nullopt;
    // A port has at most five digits; a longer run is no port.
    long port = 0;
    size_t at = open + 4;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // The check runs before a sixth digit is added, so "(|||123456|)" is refused.
        if (at - (open + 4) == 5)
            return std::nullopt;
        port = port * 10 + (text[at] - '0');
    }
    if (at == open + 4 || at >= text.size() || text[at] != delimiter || !ValidPort(port))
        return std::nullopt;
    return static_cast<int>(port);
}

// Each of the six numbers has one to three digits and is at most 255: "(192,168,0,1,25,10)" gives
// 25*256+10 = 6410.
std::optional<int> PortFromPasvReply(const std::string& text) {
    // Six numbers separated by commas, after the reply code.
    size_t at = 3;
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    long numbers[6];
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && (at >= text.size() || text[at++] != ','))
            return std::nullopt;
        long value = 0;
        const size_t start = at;
        for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
               at - start < 3;
             ++at)
            value = value * 10 + (text[at] - '0');
        if (at == start || value > 255)
            return std::nullopt;
        numbers[i] = value;
    }
    const long port = numbers[4] * 256 + numbers[5];
    if (!ValidPort(port))
        return std::nullopt;
    return static_cast<int>(port);
}

// Port 6410 ends the PORT line with "25,10". IPv4 dots become commas, as the PORT form needs.
std::string PortCommand(const SocketAddress& address) {
    if (address.IsIPv6())
        return "EPRT |2|" + address.Host() + "|" + std::to_string(address.Port()) + "|";
    std::string host = address.Host();
    for (char& c : host)
        if (c == '.')
            c = ',';
    return "PORT " + host + "," + std::to_string(address.Port() / 256) + "," +
           std::to_string(address.Port() % 256);
}

} // namespace karvelo
