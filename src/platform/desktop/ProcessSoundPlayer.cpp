/*
 * Plays sounds by starting an external player process per file and reporting the end through
 * QProcess::finished. A process only holds one player at a time: starting a new one disconnects
 * the previous one so its callback never fires.
 */
#include "platform/desktop/ProcessSoundPlayer.h"

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

namespace karvelo {
namespace {

std::string InstalledPlayer() {
    // The first name found on the path is used, tried in the order pw-play, paplay, aplay.
    for (const char* name : {"pw-play", "paplay", "aplay"})
        if (QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
            !path.isEmpty())
            return path.toStdString();
    return {};
}

} // namespace

ProcessSoundPlayer::ProcessSoundPlayer(std::string player)
    : player_(player.empty() ? InstalledPlayer() : std::move(player)) {}

ProcessSoundPlayer::~ProcessSoundPlayer() {
    if (process_) {
        // Disconnecting first keeps ended from being called while the player is being torn down.
        process_->disconnect();
        process_->kill();
        process_->waitForFinished(1000);
    }
}

bool ProcessSoundPlayer::Play(const std::string& file, std::function<void()> ended) {
    std::error_code ec;
    if (player_.empty() || !std::filesystem::is_regular_file(file, ec))
        return false;
    // The replaced player's ended is never called.
    if (process_)
        process_->disconnect();
    process_ = std::make_unique<QProcess>();
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    // Using the process as the context ties the connection to it, so the callback runs on its
    // thread and goes away with it.
    QObject::connect(process_.get(), &QProcess::finished, process_.get(),
                     [ended = std::move(ended)] { ended(); });
    process_->start(QString::fromStdString(player_), {QString::fromStdString(file)});
    // Waits up to 5 s for the player to start; a timeout or failure to start reports false.
    return process_->waitForStarted(5000);
}

} // namespace karvelo
