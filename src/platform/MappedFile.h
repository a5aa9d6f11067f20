#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace karvelo {

// A whole file mapped into memory as one private, copy-on-write view:
// reading it never copies the file, and bytes changed through the view stay
// in this process; the file itself is never changed. An empty file opens as
// an empty view.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Releases any previous view and maps the file. False when the file
    // cannot be opened or mapped; Error() then says why.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; }

    // The open file behind the view (-1 when none), for reading it by other
    // means than the view.
    int Descriptor() const { return fd_; }

    char* data() const { return data_; }
    size_t size() const { return size_; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(data_), size_};
    }

private:
    int fd_ = -1;
    char* data_ = nullptr;
    size_t size_ = 0;
    bool open_ = false;
    std::string error_;
};

} // namespace karvelo
