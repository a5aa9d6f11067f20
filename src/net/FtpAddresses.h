#pragma once

#include "net/TcpSocket.h"

#include <optional>
#include <string>

namespace karvelo {

// The port of a "229 Entering Extended Passive Mode (|||port|)" reply.
std::optional<int> PortFromEpsvReply(const std::string& text);
// The port of a "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)" reply. The
// address in it is not used: data connections go to the host of the control
// connection, so that a server cannot send us to a third host.
std::optional<int> PortFromPasvReply(const std::string& text);
// "PORT h1,h2,h3,h4,p1,p2" for an IPv4 address, "EPRT |2|addr|port|" for IPv6.
std::string PortCommand(const SocketAddress& address);

} // namespace karvelo
