/*
 * Writes the rebuilt archive to a file descriptor and counts the bytes appended in position_, from
 * which the caller can take offsets. Create must succeed before any write. When Create was given
 * the damaged file's descriptor, WriteFromSource first copies inside the kernel with
 * copy_file_range and writes whatever is left out of the view. Output failures throw ZipFixError
 * with the system's reason, and a source that shrank throws ZipSourceEnded.
 */
#include "tools/ZipSink.h"

#include "tools/ZipFixError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

FileZipSink::~FileZipSink() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileZipSink::Create(const std::string& path, int sourceDescriptor) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = "cannot create \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    sourceFd_ = sourceDescriptor;
    return true;
}

void FileZipSink::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // EINTR retries the same bytes. A return of zero for a nonempty request sets no errno, so
        // it is reported as ENOSPC.
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            WriteFailed(n < 0 ? errno : ENOSPC);
        bytes = bytes.subspan(size_t(n));
        position_ += uint64_t(n);
    }
}

void FileZipSink::WriteFromSource(std::span<const uint8_t> source, uint64_t offset,
                                  uint64_t length) {
    while (sourceFd_ >= 0 && length > 0) {
        auto from = off_t(offset);
        // Passing `from` by pointer means the source descriptor's own file offset is left alone.
        // The output's offset is null, so the kernel writes at the output's current position and
        // advances it.
        const ssize_t n = ::copy_file_range(sourceFd_, &from, fd_, nullptr, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero copied means the source ended at `from`. fstat then tells whether the file really
        // ends before this range: a member ending at 5000 in a file now 4000 bytes long throws.
        if (n == 0 && SourceEndsBefore(offset + length))
            throw ZipSourceEnded();
        if (n == 0)
            break; // nothing copied although the bytes are there: from the view
        if (n < 0) {
            // Not between these files (another file system, a kernel
            // without it): write the rest out of the view instead.
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                errno == EBADF)
                break;
            WriteFailed(errno);
        }
        offset += uint64_t(n);
        length -= uint64_t(n);
        position_ += uint64_t(n);
    }
    // When no source descriptor was given this is the whole range; after a full kernel copy it is
    // an empty span.
    Write(source.subspan(offset, length));
}

bool FileZipSink::SourceEndsBefore(uint64_t end) const {
    struct stat st {};
    // A failing fstat counts as not shrunk, so a zero-byte copy then falls back to the view.
    return ::fstat(sourceFd_, &st) == 0 && uint64_t(st.st_size) < end;
}

void FileZipSink::WriteFailed(int err) const {
    throw ZipFixError("Cannot write to \"" + path_ + "\": " + std::strerror(err));
}

} // namespace karvelo
