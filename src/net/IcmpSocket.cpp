/*
 * Opens the socket close-on-exec, so exec'd children do not inherit it; socket() returns -1 when
 * refused.
 */
#include "net/IcmpSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace karvelo {

int OpenIcmpSocket(IcmpSocketKind kind) {
    const int type = kind == IcmpSocketKind::Datagram ? SOCK_DGRAM : SOCK_RAW;
    return socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

} // namespace karvelo
