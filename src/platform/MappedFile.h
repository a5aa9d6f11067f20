#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace karvelo {

// How the readers of a view go through it.
enum class MappedAccess { Sequential, Random };

// A whole file mapped into memory as one read-only view: reading it never
// copies the file, and the file is never changed through it. An empty file
// opens as an empty view.
//
// Reads of the view are guarded: when the file shrinks while it is mapped
// (another program truncates it, a download is rolled back), the pages past
// its new end read as zeros instead of stopping the program with SIGBUS, and
// ReadFailed() turns true. A reader that has gone through the view checks it
// and reports the file as unreadable.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Releases any previous view and maps the file. False when the file
    // cannot be opened or mapped; Error() then says why.
    bool Open(const std::string& path, MappedAccess access = MappedAccess::Sequential);
    void Close();

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; }
    // Whether the file is shorter than when it was mapped: a read of the
    // view went past its new end (the missing bytes read as zeros), or it
    // has shrunk since.
    bool ReadFailed() const;

    // The open file behind the view (-1 when none), for reading it by other
    // means than the view.
    int Descriptor() const { return fd_; }

    const char* data() const { return data_; }
    size_t size() const { return size_; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(data_), size_};
    }

private:
    int fd_ = -1;
    char* data_ = nullptr;
    size_t size_ = 0;
    int guard_ = -1; // the view's place among the guarded views
    bool open_ = false;
    std::string error_;
};

} // namespace karvelo
