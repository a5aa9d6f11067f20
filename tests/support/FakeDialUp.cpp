/*
 * Keeps the fake's dial state and records each dial and hang-up. Dialing an entry that is not in
 * failing connects at once: the entry becomes own and joins active with the handle "own-" plus its
 * name. Hanging up own or dropping the line removes it and returns to Idle.
 */
#include "support/FakeDialUp.h"

#include <algorithm>

namespace karvelo::test {

bool FakeDialUp::StartDial(const std::string& entry, std::string& status) {
    dialled.push_back(entry);
    const bool fails = std::find(failing.begin(), failing.end(), entry) != failing.end();
    state_ = fails ? DialState::Failed : DialState::Connected;
    status = fails ? "no carrier" : "connected";
    if (!fails) {
        own = entry;
        active.push_back({entry, "own-" + entry});
    }
    // Returns true even for a failing entry; the failure shows only through the state and status
    // text.
    return true;
}

DialState FakeDialUp::State(std::string& status) {
    status = state_ == DialState::Failed ? "no carrier" : "connected";
    return state_;
}

void FakeDialUp::HangUpOwn() {
    if (own.empty())
        return;
    hungUp.push_back(own);
    std::erase_if(active, [&](const DialUpConnection& c) { return c.name == own; });
    own.clear();
    state_ = DialState::Idle;
}

void FakeDialUp::HangUp(const DialUpConnection& connection) {
    hungUp.push_back(connection.name);
    std::erase_if(active, [&](const DialUpConnection& c) { return c.handle == connection.handle; });
}

void FakeDialUp::DropLine() {
    std::erase_if(active, [&](const DialUpConnection& c) { return c.name == own; });
    own.clear();
    state_ = DialState::Idle;
}

} // namespace karvelo::test
