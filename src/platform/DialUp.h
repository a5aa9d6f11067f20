#pragma once

#include <string>
#include <vector>

namespace karvelo {

// How the dial attempt of DialUp stands.
enum class DialState { Idle, Dialing, Connected, Failed };

// An active dial-up connection of the system, by its name and the handle
// that hangs it up.
struct DialUpConnection {
    std::string name;
    std::string handle;
};

// The machine's dial-up entries: dialing one, hanging up, and the active
// connections. Dial-up here means modem-like links (mobile broadband,
// PPPoE, Bluetooth dial-up), never the machine's other networks.
class DialUp {
public:
    virtual ~DialUp() = default;
    // The names of the dial-up entries, in the system's order.
    virtual std::vector<std::string> Entries() = 0;
    // Starts dialing entry; false (with the reason in status) when the
    // attempt could not even begin.
    virtual bool StartDial(const std::string& entry, std::string& status) = 0;
    // The state of the attempt started last, with its status text.
    virtual DialState State(std::string& status) = 0;
    // Whether the connection this program dialled is up or being dialled.
    virtual bool HoldsConnection() = 0;
    // Hangs up the connection this program dialled and waits until it is down.
    virtual void HangUpOwn() = 0;
    virtual std::vector<DialUpConnection> ActiveConnections() = 0;
    virtual void HangUp(const DialUpConnection& connection) = 0;
    // Opens the system's editor for entry.
    virtual void EditEntry(const std::string& entry) = 0;
};

} // namespace karvelo
