/*
 * Runs the client side of a SOCKS 4, 4A or 5 handshake as a small state machine that Step feeds.
 * Send queues each outgoing message in out_, and Expect sets how many bytes in_ must collect for
 * the next reply. Once that many have arrived, OnInput dispatches on phase_ to the greeting, login
 * or reply handler. That handler queues the next message, widens wanted_ or settles state_. For
 * BIND, the first reply turns state_ to Bound, and a second reply is awaited the same way.
 */
#include "net/SocksConnector.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>

namespace karvelo {

namespace {

// The SOCKS 4 reply code for a granted request; OnSocks4Reply treats every other code as a
// refusal.
constexpr unsigned char kSocks4Granted = 90;
constexpr unsigned char kMethodNone = 0;
constexpr unsigned char kMethodUserPassword = 2;
// The method a SOCKS 5 server picks when it accepts none of those offered.
constexpr unsigned char kNoAcceptableMethod = 0xFF;

// Every code other than 92 and 93 gets the general text.
std::string Socks4Reason(unsigned char code) {
    switch (code) {
    case 92:
        return "the SOCKS server cannot reach the identification service";
    case 93:
        return "the SOCKS server does not accept the user id";
    default:
        return "request rejected or failed";
    }
}

std::string Socks5Reason(unsigned char code) {
    static const char* const reasons[] = {"succeeded",
                                          "general SOCKS server failure",
                                          "connection not allowed by ruleset",
                                          "network unreachable",
                                          "host unreachable",
                                          "connection refused",
                                          "TTL expired",
                                          "command not supported",
                                          "address type not supported"};
    // The SOCKS 5 reply code indexes the table directly: codes 0 to 8 get their text, and code 9,
    // for example, gives "unknown reply 9".
    return code < std::size(reasons) ? reasons[code] : "unknown reply " + std::to_string(code);
}

std::string PortBytes(int port) {
    // Network order, high byte first: port 1080 gives 0x04 0x38; bits above the low 16 are
    // dropped.
    return {static_cast<char>((port >> 8) & 0xFF), static_cast<char>(port & 0xFF)};
}

int PortFrom(const std::string& bytes, size_t at) {
    // The caller makes sure bytes[at + 1] exists.
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// A length-prefixed field of SOCKS 5; false when it does not fit one byte.
bool AppendCounted(std::string& out, const std::string& field) {
    if (field.size() > 255)
        return false;
    out += static_cast<char>(field.size());
    out += field;
    return true;
}

} // namespace

SocksConnector::SocksConnector(const SocksSettings& settings, SocksCommand command,
                               const std::string& host, int port)
    : settings_(settings), command_(command), host_(host), port_(port) {
    // SOCKS 4 and 4A have no greeting, so the request goes out at once.
    if (settings_.version != SocksVersion::Socks5) {
        SendRequest();
        return;
    }
    // Version 5, the number of methods, then the methods; user and password login is offered only
    // when a user code is set.
    std::string greeting{5};
    if (settings_.userCode.empty())
        greeting += {1, static_cast<char>(kMethodNone)};
    else
        greeting += {2, static_cast<char>(kMethodNone), static_cast<char>(kMethodUserPassword)};
    Send(greeting);
    // The server answers with its version and the chosen method.
    Expect(2);
}

void SocksConnector::Send(std::string bytes) {
    // Replacing out_ is sound because Step writes all queued bytes before it reads, and new
    // messages are queued only from the constructor or after a read.
    out_ = std::move(bytes);
    sent_ = 0;
}

void SocksConnector::Expect(size_t bytes) {
    // Each reply starts empty; Step reads until in_ holds exactly `bytes`.
    in_.clear();
    wanted_ = bytes;
}

void SocksConnector::Fail(const std::string& why) {
    // Failed ends the loop in Step, and nothing moves the state on from there.
    state_ = State::Failed;
    error_ = why;
}

void SocksConnector::SendRequest() {
    // Command code 1 is CONNECT and 2 is BIND in both protocols.
    const char code = command_ == SocksCommand::Connect ? 1 : 2;
    std::string request;
    if (settings_.version == SocksVersion::Socks5) {
        request = {5, code, 0};
        in_addr v4{};
        in6_addr v6{};
        // A numeric IPv4 host goes as type 1 with 4 bytes, and IPv6 as type 4 with 16 bytes; any
        // other host goes as a name of type 3 for the server to resolve.
        if (inet_pton(AF_INET, host_.c_str(), &v4) == 1) {
            request += 1;
            request.append(reinterpret_cast<const char*>(&v4), sizeof v4);
        } else if (inet_pton(AF_INET6, host_.c_str(), &v6) == 1) {
            request += 4;
            request.append(reinterpret_cast<const char*>(&v6), sizeof v6);
        } else {
            request += 3;
            if (!AppendCounted(request, host_))
                return Fail("Host name too long for SOCKS 5: " + host_);
        }
        request += PortBytes(port_);
        Expect(5); // up to the first byte of the bound address
    } else {
        // Version, command, port, then the IPv4 address, the user id and a zero byte; SOCKS 4A
        // adds the host name and another zero byte.
        request = {4, code};
        request += PortBytes(port_);
        in_addr v4{};
        if (settings_.version == SocksVersion::Socks4A) {
            request += std::string{0, 0, 0, 1}; // tells the server to resolve the name below
        } else if (inet_pton(AF_INET, host_.c_str(), &v4) == 1) {
            request.append(reinterpret_cast<const char*>(&v4), sizeof v4);
        } else {
            return Fail("SOCKS 4 needs an IPv4 address, not " + host_);
        }
        request += settings_.userCode;
        request += '\0';
        if (settings_.version == SocksVersion::Socks4A) {
            request += host_;
            request += '\0';
        }
        // Every SOCKS 4 reply is eight bytes: version, code, port and IPv4 address.
        Expect(8);
    }
    Send(request);
    // From here on, OnInput hands each full reply to the reply handlers.
    phase_ = Phase::FirstReply;
}

short SocksConnector::WantedEvents() const {
    return sent_ < out_.size() ? POLLOUT : POLLIN;
}

SocksConnector::State SocksConnector::Step(TcpSocket& socket) {
    // Bound stays in the loop so the second BIND reply is read like the first.
    while (state_ == State::Working || state_ == State::Bound) {
        if (sent_ < out_.size()) {
            const IoResult result = socket.Write(out_.data() + sent_, out_.size() - sent_);
            if (result.state == IoResult::WouldBlock)
                break;
            if (result.state != IoResult::Done) {
                Fail("Connection to the SOCKS server lost");
                break;
            }
            sent_ += result.bytes;
            // A partial write is finished before anything is read.
            continue;
        }
        char buffer[300];
        // Reading no more than the current reply still needs leaves any later bytes, such as the
        // first data after a CONNECT, in the socket for the caller.
        const size_t room = std::min(sizeof buffer, wanted_ - in_.size());
        const IoResult result = socket.Read(buffer, room);
        if (result.state == IoResult::WouldBlock)
            break;
        if (result.state != IoResult::Done) {
            Fail("The SOCKS server closed the connection");
            break;
        }
        in_.append(buffer, result.bytes);
        // OnInput may queue a new message or raise wanted_, and the loop goes on with that.
        if (in_.size() == wanted_)
            OnInput();
    }
    return state_;
}

void SocksConnector::OnInput() {
    const auto byte = [this](size_t at) { return static_cast<unsigned char>(in_[at]); };
    switch (phase_) {
    case Phase::Greeting:
        if (byte(0) != 5)
            return Fail("Not a SOCKS 5 server");
        if (byte(1) == kMethodNone)
            return SendRequest();
        // The user and password method counts only if it was offered, that is, when a user code is
        // set.
        if (byte(1) == kMethodUserPassword && !settings_.userCode.empty()) {
            // Login subnegotiation version 1, then the user and the password, each behind a length
            // byte.
            std::string login{1};
            if (!AppendCounted(login, settings_.userCode) ||
                !AppendCounted(login, settings_.password))
                return Fail("SOCKS 5 user or password longer than 255 bytes");
            Send(login);
            Expect(2);
            phase_ = Phase::Authentication;
            return;
        }
        return Fail(byte(1) == kNoAcceptableMethod
                        ? "The SOCKS server accepts none of our login methods"
                        : "The SOCKS server chose a login method we did not offer");
    case Phase::Authentication:
        // Byte 1 is the status, and 0 means accepted; the version byte is not checked.
        if (byte(1) != 0)
            return Fail("The SOCKS server refused the user or password");
        return SendRequest();
    case Phase::FirstReply:
    case Phase::SecondReply:
        return settings_.version == SocksVersion::Socks5 ? OnSocks5Reply() : OnSocks4Reply();
    }
}

void SocksConnector::OnSocks4Reply() {
    if (static_cast<unsigned char>(in_[1]) != kSocks4Granted)
        return Fail("SOCKS 4: " + Socks4Reason(static_cast<unsigned char>(in_[1])));
    bound_ = {};
    auto& v4 = reinterpret_cast<sockaddr_in&>(bound_.storage);
    v4.sin_family = AF_INET;
    std::memcpy(&v4.sin_addr, in_.data() + 4, 4);
    bound_.length = sizeof v4;
    bound_.SetPort(PortFrom(in_, 2));
    // The first BIND reply tells where the server listens; the second one comes after the target
    // connects and ends the handshake.
    if (command_ == SocksCommand::Bind && phase_ == Phase::FirstReply) {
        state_ = State::Bound;
        phase_ = Phase::SecondReply;
        Expect(8);
    } else {
        state_ = State::Done;
    }
}

void SocksConnector::OnSocks5Reply() {
    const auto byte = [this](size_t at) { return static_cast<unsigned char>(in_[at]); };
    if (byte(0) != 5)
        return Fail("Not a SOCKS 5 reply");
    if (byte(1) != 0)
        return Fail("SOCKS 5: " + Socks5Reason(byte(1)));
    size_t length = 0;
    // Byte 3 is the address type, and length covers the whole reply: 4 header bytes, the address
    // and 2 port bytes. An IPv4 reply makes 4 + 4 + 2 = 10, and an 11-byte name makes 4 + 1 + 11 +
    // 2 = 18.
    switch (byte(3)) {
    case 1:
        length = 4 + 4 + 2;
        break;
    case 4:
        length = 4 + 16 + 2;
        break;
    case 3:
        length = 4 + 1 + byte(4) + 2;
        break;
    default:
        return Fail("SOCKS 5: unknown address type in reply");
    }
    if (in_.size() < length) {
        // After the first five bytes, in_ is kept and wanted_ grows, for example from 5 to 10 for
        // IPv4; Step reads the rest and OnInput calls this again with the whole reply.
        wanted_ = length; // read the rest of the reply, keeping what came
        return;
    }
    // A name address leaves bound_ zeroed with length 0, which BoundAddress treats as unspecified,
    // so only the port counts.
    bound_ = {};
    if (byte(3) == 1) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(bound_.storage);
        v4.sin_family = AF_INET;
        std::memcpy(&v4.sin_addr, in_.data() + 4, 4);
        bound_.length = sizeof v4;
    } else if (byte(3) == 4) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(bound_.storage);
        v6.sin6_family = AF_INET6;
        std::memcpy(&v6.sin6_addr, in_.data() + 4, 16);
        bound_.length = sizeof v6;
    }
    // The port is always the last two bytes, whatever the address type.
    bound_.SetPort(PortFrom(in_, length - 2));
    if (command_ == SocksCommand::Bind && phase_ == Phase::FirstReply) {
        state_ = State::Bound;
        phase_ = Phase::SecondReply;
        Expect(5);
    } else {
        state_ = State::Done;
    }
}

SocketAddress SocksConnector::BoundAddress(const SocketAddress& serverAddress) const {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(bound_.storage);
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(bound_.storage);
    // An all-zero address, or no address at all, gives way to serverAddress, while the port always
    // comes from the reply.
    const bool unspecified =
        bound_.length == 0 || (bound_.IsIPv6() ? IN6_IS_ADDR_UNSPECIFIED(&v6.sin6_addr)
                                               : v4.sin_addr.s_addr == htonl(INADDR_ANY));
    SocketAddress address = unspecified ? serverAddress : bound_;
    address.SetPort(bound_.Port());
    return address;
}

} // namespace karvelo
