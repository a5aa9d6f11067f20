#pragma once

#include "platform/SoundPlayer.h"

#include <memory>
#include <string>

class QProcess;

namespace karvelo {

// Plays a sound file with the desktop's command-line player (PipeWire's
// pw-play, PulseAudio's paplay or ALSA's aplay, the first one installed);
// the end of the player process is the end of the sound. Needs the event
// loop of the thread that calls Play.
class ProcessSoundPlayer : public SoundPlayer {
public:
    // player: the command to use; empty picks the first one installed.
    explicit ProcessSoundPlayer(std::string player = {});
    ~ProcessSoundPlayer() override;

    bool Play(const std::string& file, std::function<void()> ended) override;

private:
    std::string player_;
    std::unique_ptr<QProcess> process_;
};

} // namespace karvelo
