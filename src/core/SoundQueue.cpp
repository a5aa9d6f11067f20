#include "core/SoundQueue.h"

namespace karvelo {

void SoundQueue::PlaySound(const std::string& file) {
    if (playing_) {
        waiting_.push_back(file);
        return;
    }
    playing_ = Start(file);
}

bool SoundQueue::Start(const std::string& file) {
    // An empty name or a refused Play gives false. The callback starts the next waiting sound.
    return !file.empty() && player_.Play(file, [this] { PlayNext(); });
}

void SoundQueue::PlayNext() {
    while (!waiting_.empty()) {
        const std::string file = waiting_.front();
        waiting_.pop_front();
        // A file that fails is dropped, and the next one is tried.
        if (Start(file))
            return;
    }
    playing_ = false;
}

} // namespace karvelo
