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
    int64_t base = 0;       // the target offset of the first byte kept
    int64_t skip = 0;       // body bytes dropped first: the target holds them already
    int64_t allowance = -1; // body bytes the file may take after those: -1 all, 0 none
    bool operator==(const BodyPlacement&) const = default;
};

// Decides where the body of a response goes, for a request that asked for
// the file from askedFrom on. Only bytes of the file reach the target, each
// at its own offset: a partial answer at the asked offset is placed there;
// a whole-file answer to a ranged request is kept from the asked offset on
// (its first bytes are those the target holds, so the target never
// shrinks); an error answer, or a partial one at another offset, writes
// nothing. A body is cut at the length its Content-Range or Content-Length
// announces.
BodyPlacement PlaceBody(int status, int64_t askedFrom, std::optional<int64_t> contentLength,
                        std::optional<HttpByteRange> contentRange);

// The bytes of one download attempt on their way into the target file:
// gathered in memory and written at their own offsets in pieces of 1 MiB,
// so that a process killed at any moment has every byte but the last piece
// in the target, and no copy of the file lies elsewhere. Only the owning
// worker uses it.
class StagingFile {
public:
    enum class Flush {
        Written,    // every byte taken is in the target
        WriteError, // writing into the target failed
    };

    StagingFile() = default;
    ~StagingFile() { Drop(); }
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;

    // Opens the target (made with the user's umask when new) for bytes from
    // base on; false when it cannot be opened for writing.
    bool Create(const std::string& target, int64_t base);
    // Closes the target; bytes not flushed are dropped.
    void Drop();
    bool IsOpen() const { return fd_ >= 0; }

    // Where the bytes from now on belong, decided by PlaceBody.
    void Place(const BodyPlacement& placement) { placement_ = placement; }
    // Takes body bytes within the allowance; false when they cannot be kept.
    bool Write(const char* data, size_t size);
    // Bytes taken: written out or still gathered.
    int64_t Size() const { return size_; }
    bool HasNewBytes() const { return !buffer_.empty() || failed_; }

    // Writes the bytes gathered so far into the target.
    Flush FlushOut();

private:
    bool WriteOutBuffer();

    int fd_ = -1;
    BodyPlacement placement_;
    int64_t size_ = 0;
    int64_t written_ = 0; // bytes of the body already in the target
    bool failed_ = false;
    std::string buffer_;
};

// Removes what earlier versions left in the staging folder: the "kvg..."
// files of attempts that were killed before they could delete them.
void RemoveLeftStagingFiles(const std::filesystem::path& folder);

} // namespace karvelo
