#pragma once

#include "platform/SoundPlayer.h"

#include <deque>
#include <string>

namespace karvelo {

// The program's sounds play one after another: a sound asked for while
// another plays waits its turn; files that are missing or cannot be played
// are skipped without a message.
class SoundQueue {
public:
    explicit SoundQueue(SoundPlayer& player) : player_(player) {}

    void PlaySound(const std::string& file);
    bool Playing() const { return playing_; }

private:
    // Starts the first waiting file that plays; clears the flag when none does.
    void PlayNext();
    bool Start(const std::string& file);

    SoundPlayer& player_;
    std::deque<std::string> waiting_;
    bool playing_ = false;
};

} // namespace karvelo
