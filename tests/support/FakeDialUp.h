#pragma once

#include "platform/DialUp.h"
#include "platform/PowerOff.h"
#include "platform/SoundPlayer.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace karvelo::test {

// A dial-up facility without a modem: dialing an entry connects it at once
// unless the entry is listed in failing; every call is recorded.
class FakeDialUp : public DialUp {
public:
    std::vector<std::string> entries;
    std::vector<std::string> failing;
    std::vector<DialUpConnection> active;
    std::vector<std::string> dialled;
    std::vector<std::string> hungUp;
    std::vector<std::string> edited;
    std::string own;

    std::vector<std::string> Entries() override { return entries; }
    bool StartDial(const std::string& entry, std::string& status) override;
    DialState State(std::string& status) override;
    bool HoldsConnection() override { return !own.empty(); }
    void HangUpOwn() override;
    std::vector<DialUpConnection> ActiveConnections() override { return active; }
    void HangUp(const DialUpConnection& connection) override;
    void EditEntry(const std::string& entry) override { edited.push_back(entry); }

    // The line of the own connection drops.
    void DropLine();

private:
    DialState state_ = DialState::Idle;
};

// Powering off, counted instead of done.
class FakePowerOff : public PowerOff {
public:
    int turnedOff = 0;
    void TurnOff() override { ++turnedOff; }
};

// A sound player that plays existing files until the test ends them.
class FakeSoundPlayer : public SoundPlayer {
public:
    std::vector<std::string> started;
    bool Play(const std::string& file, std::function<void()> ended) override {
        if (!std::filesystem::exists(file))
            return false;
        started.push_back(file);
        ended_ = std::move(ended);
        return true;
    }
    // The sound playing now ends.
    void EndSound() {
        auto ended = std::move(ended_);
        ended_ = nullptr;
        if (ended)
            ended();
    }

private:
    std::function<void()> ended_;
};

} // namespace karvelo::test
