/*
 * Saves a file through a sibling "<target>.new". Bytes gather in a buffer that is written out once
 * it passes 1 MiB and again at Commit. Commit syncs the new file, renames the target to the
 * backup, renames the new file onto the target and syncs the folder. A writer destroyed without
 * Commit deletes its unfinished new file.
 */
#include "platform/StoreFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

namespace {

constexpr size_t kBufferBytes = 1 << 20;

// Makes the renames of a save durable.
void SyncFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

StoreFileWriter::StoreFileWriter(std::string iniPath)
    : iniPath_(std::move(iniPath)), newPath_(iniPath_ + ".new") {
    // Removing any leftover first makes open create the file afresh, so the owner-only mode
    // applies; O_CREAT sets the mode only on a file it creates.
    std::remove(newPath_.c_str());
    fd_ = open(newPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    failed_ = fd_ < 0;
    // The extra quarter leaves room for appends past the 1 MiB mark before FlushIfFull is next
    // called.
    buffer_.reserve(kBufferBytes + (kBufferBytes >> 2));
}

StoreFileWriter::~StoreFileWriter() {
    if (fd_ >= 0) { // not committed
        close(fd_);
        std::remove(newPath_.c_str());
    }
}

void StoreFileWriter::FlushIfFull() {
    if (buffer_.size() >= kBufferBytes)
        Flush();
}

bool StoreFileWriter::Flush() {
    size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure so the loop cannot spin, and failed_ stays set, so
        // later flushes write nothing.
        if (n <= 0)
            failed_ = true;
        else
            done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return !failed_;
}

bool StoreFileWriter::Commit(const std::string& bakPath) {
    // The fsync puts the bytes on disk before any rename can make them the target.
    const bool written = Flush() && fsync(fd_) == 0;
    const bool closed = fd_ < 0 || close(fd_) == 0;
    // Clearing the descriptor keeps the destructor from closing it again or deleting a file that
    // is now the target.
    fd_ = -1;
    // Without a backup the new file replaces the old one in a single step.
    std::error_code ec;
    const bool keepBackup = !bakPath.empty() && std::filesystem::exists(iniPath_, ec);
    const bool ok = written && closed &&
                    (!keepBackup || std::rename(iniPath_.c_str(), bakPath.c_str()) == 0) &&
                    std::rename(newPath_.c_str(), iniPath_.c_str()) == 0;
    if (!ok) {
        std::remove(newPath_.c_str());
        return false;
    }
    SyncFolder(iniPath_);
    return true;
}

} // namespace karvelo
