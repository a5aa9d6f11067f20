/*
 * Places the bodies of responses into the target file. PlaceBody turns a response's status and
 * ranges into a BodyPlacement, and Place hands it to a StagingFile opened by Create. Write drops
 * the skipped bytes, keeps those within the allowance, and writes each full 1 MiB piece at base
 * plus the bytes already written; FlushOut writes the rest. A write failure sticks until the next
 * Create.
 */
#include "engine/StagingFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace karvelo {

namespace {

// Body bytes are gathered and written to the target in pieces this large.
constexpr size_t kBufferBytes = 1 << 20;

} // namespace

BodyPlacement PlaceBody(int status, int64_t askedFrom, std::optional<int64_t> contentLength,
                        std::optional<HttpByteRange> contentRange) {
    // Example: asked from 1000 and answered 206 with range 1000-1999, the body is kept at 1000,
    // nothing is skipped and 1000 bytes are allowed; a range at any other offset falls through to
    // writing nothing.
    if (status == 206 && contentRange && contentRange->first == askedFrom)
        return {askedFrom, 0, contentRange->last - contentRange->first + 1};
    // A 200 body starts at byte 0, so the askedFrom bytes the target already holds are skipped; a
    // length of 5000 asked from 1000 allows 4000, and an unknown length allows all.
    if (status == 200)
        return {askedFrom, askedFrom,
                contentLength && *contentLength >= 0
                    ? std::max<int64_t>(0, *contentLength - askedFrom)
                    : -1};
    return {askedFrom, 0, 0};
}

bool StagingFile::Create(const std::string& target, int64_t base) {
    Drop();
    // Without O_TRUNC the bytes already in the target stay, so opening never shrinks it.
    fd_ = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    placement_ = {base, 0, -1};
    size_ = written_ = 0;
    failed_ = false;
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    return true;
}

void StagingFile::Drop() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    buffer_.clear();
}

bool StagingFile::Write(const char* data, size_t size) {
    // The skip is used up before the allowance: with skip 3 and 10 bytes, 3 are dropped and at
    // most 7 are counted against the allowance; bytes beyond the allowance are dropped without a
    // failure.
    const size_t skipped =
        static_cast<size_t>(std::min<int64_t>(placement_.skip, static_cast<int64_t>(size)));
    placement_.skip -= static_cast<int64_t>(skipped);
    data += skipped;
    size -= skipped;
    size_t take = size;
    if (placement_.allowance >= 0) {
        take = static_cast<size_t>(
            std::min<int64_t>(placement_.allowance, static_cast<int64_t>(size)));
        placement_.allowance -= static_cast<int64_t>(take);
    }
    buffer_.append(data, take);
    size_ += static_cast<int64_t>(take);
    return buffer_.size() < kBufferBytes || WriteOutBuffer();
}

bool StagingFile::WriteOutBuffer() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                                 placement_.base + written_ + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0, or an error other than EINTR, marks the file failed; written_ is not
        // advanced and the buffer is kept.
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    written_ += static_cast<int64_t>(done);
    buffer_.clear();
    return true;
}

StagingFile::Flush StagingFile::FlushOut() {
    // A closed target or an earlier failure gives WriteError without writing anything.
    return fd_ >= 0 && !failed_ && WriteOutBuffer() ? Flush::Written : Flush::WriteError;
}

void RemoveLeftStagingFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 9 && name.starts_with("kvg") && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace karvelo
