#include "engine/StagingFile.h"

#include "engine/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace karvelo {

namespace {

// Body bytes are gathered and written to the staging file in large pieces.
constexpr size_t kBufferBytes = 1 << 20;

// Copies length bytes from one file to another with the kernel's
// file-to-file copy, falling back to reading and writing.
bool CopyRange(int from, int64_t fromOffset, int to, int64_t toOffset, int64_t length) {
    loff_t in = fromOffset, out = toOffset;
    while (length > 0) {
        const ssize_t n = copy_file_range(from, &in, to, &out, static_cast<size_t>(length), 0);
        if (n > 0) {
            length -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return false;
        // Not supported between these files: copy through a buffer.
        std::vector<char> buffer(1 << 20);
        while (length > 0) {
            const ssize_t r = pread(from, buffer.data(),
                                    static_cast<size_t>(std::min<int64_t>(length, 1 << 20)), in);
            if (r <= 0)
                return false;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w =
                    pwrite(to, buffer.data() + done, static_cast<size_t>(r - done), out + done);
                if (w <= 0)
                    return false;
                done += w;
            }
            in += r;
            out += r;
            length -= r;
        }
    }
    return true;
}

} // namespace

BodyPlacement PlaceBody(int status, int64_t askedFrom, std::optional<int64_t> contentLength,
                        std::optional<HttpByteRange> contentRange) {
    if (status == 206 && contentRange && contentRange->first == askedFrom)
        return {askedFrom, false, contentRange->last - contentRange->first + 1};
    if (status == 200)
        return {0, askedFrom > 0, contentLength.value_or(-1)};
    return {askedFrom, false, 0};
}

bool StagingFile::Create(const std::filesystem::path& folder, int64_t base) {
    Drop();
    std::string name = (folder / "kvgXXXXXX").string();
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    path_ = name;
    placement_ = {base, false, -1};
    size_ = flushed_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    return true;
}

void StagingFile::Drop() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!path_.empty())
        unlink(path_.c_str());
    path_.clear();
}

bool StagingFile::Write(const char* data, size_t size) {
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
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool StagingFile::MoveInto(const std::string& target) {
    if (fchmod(fd_, 0644) != 0 || rename(path_.c_str(), target.c_str()) != 0)
        return false;
    path_.clear();
    return true;
}

StagingFile::Flush StagingFile::FlushInto(const std::string& target, bool last) {
    if (!WriteOutBuffer())
        return Flush::WriteError;
    const bool wholeFile = last && flushed_ == 0 && placement_.base == 0 &&
                           (placement_.restart || FileSizeOf(target) <= 0);
    if (wholeFile && MoveInto(target)) {
        flushed_ = size_;
        placement_.restart = false;
        return Flush::Moved;
    }
    const int fd = open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Flush::CannotCreate;
    bool ok = true;
    if (placement_.restart) {
        ok = ftruncate(fd, 0) == 0;
        placement_.restart = false;
    }
    ok = ok && CopyRange(fd_, flushed_, fd, placement_.base + flushed_, size_ - flushed_);
    flushed_ = size_;
    close(fd);
    return ok ? Flush::Copied : Flush::WriteError;
}

} // namespace karvelo
