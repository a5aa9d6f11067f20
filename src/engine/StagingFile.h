#pragma once

#include "net/HttpHeaderBlock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace karvelo {

// Where the body of one response goes in the target file.
struct BodyPlacement {
    int64_t base = 0;       // the target offset of the body's first byte
    bool restart = false;   // the target is emptied first: the body is the whole file
    int64_t allowance = -1; // body bytes the file may take: -1 all of them, 0 none
    bool operator==(const BodyPlacement&) const = default;
};

// Decides where the body of a response goes, for a request that asked for
// the file from askedFrom on. Only bytes of the file reach the target, each
// at its own offset: a partial answer at the asked offset is placed there;
// a whole-file answer restarts the file when a range was asked for; an
// error answer, or a partial one at another offset, writes nothing. A body
// is cut at the length its Content-Range or Content-Length announces.
BodyPlacement PlaceBody(int status, int64_t askedFrom, std::optional<int64_t> contentLength,
                        std::optional<HttpByteRange> contentRange);

// The temporary file that one download attempt stages its bytes in, and
// their copy into the target file: during the transfer (the worker flushes
// every 180 s) and at its end. Only the owning worker uses it.
class StagingFile {
public:
    enum class Flush {
        Copied,       // the new bytes are in the target
        Moved,        // the staging file became the target
        CannotCreate, // the target cannot be opened for writing
        WriteError,   // staging or copying failed
    };

    StagingFile() = default;
    ~StagingFile() { Drop(); }
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;

    // A new empty file in the folder, its bytes bound for the target from
    // base on; false when it cannot be made.
    bool Create(const std::filesystem::path& folder, int64_t base);
    // Closes the file and deletes it (unless it became the target).
    void Drop();
    bool IsOpen() const { return fd_ >= 0; }

    // Where the bytes from now on belong, decided by PlaceBody.
    void Place(const BodyPlacement& placement) { placement_ = placement; }
    // Takes body bytes within the allowance; false when they cannot be kept.
    bool Write(const char* data, size_t size);
    // Bytes taken: written out or still buffered.
    int64_t Size() const { return size_; }
    bool HasNewBytes() const { return size_ != flushed_; }
    // The file's name while it exists.
    const std::string& Path() const { return path_; }

    // Copies the bytes taken since the last flush into the target at their
    // own offsets. The last flush of a transfer that brought the whole file
    // from its first byte moves the staging file into place instead.
    Flush FlushInto(const std::string& target, bool last);

private:
    bool WriteOutBuffer();
    bool MoveInto(const std::string& target);

    std::string path_;
    int fd_ = -1;
    BodyPlacement placement_;
    int64_t size_ = 0;
    int64_t flushed_ = 0;
    std::string buffer_;
};

} // namespace karvelo
