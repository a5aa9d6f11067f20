#pragma once

#include <functional>
#include <string>

namespace karvelo {

// Plays one sound file at a time without blocking and reports its end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts file; false when it could not be started (ended is then never
    // called). Otherwise ended is called once, on the caller's thread, when
    // the sound is over.
    virtual bool Play(const std::string& file, std::function<void()> ended) = 0;
};

} // namespace karvelo
