#pragma once

#include "platform/DialUp.h"

#include <memory>

class QProcess;

namespace karvelo {

// Dial-up entries are NetworkManager connections of the modem-like kinds
// (mobile broadband, PPPoE, Bluetooth), driven through nmcli. Names go to
// nmcli as separate arguments, never through a shell.
class NmcliDialUp : public DialUp {
public:
    NmcliDialUp();
    ~NmcliDialUp() override;

    std::vector<std::string> Entries() override;
    bool StartDial(const std::string& entry, std::string& status) override;
    DialState State(std::string& status) override;
    bool HoldsConnection() override;
    void HangUpOwn() override;
    std::vector<DialUpConnection> ActiveConnections() override;
    void HangUp(const DialUpConnection& connection) override;
    void EditEntry(const std::string& entry) override;

private:
    std::unique_ptr<QProcess> dial_;
    std::string dialled_;
    DialState state_ = DialState::Idle;
    std::string status_;
};

// One line of nmcli's terse output split into its fields ("\:" is a colon
// inside a field, "\\" a backslash).
std::vector<std::string> SplitTerseLine(const std::string& line);

} // namespace karvelo
