#pragma once

#include <string>

namespace karvelo {

// Writes a store file without ever leaving a part of it in place: the bytes
// go to a new file beside the target (readable by its owner only, flushed
// to disk), which then takes the target's place, the previous target
// becoming the backup. An interrupted save leaves the old or the new file.
class StoreFileWriter {
public:
    explicit StoreFileWriter(std::string iniPath);
    ~StoreFileWriter();
    StoreFileWriter(const StoreFileWriter&) = delete;
    StoreFileWriter& operator=(const StoreFileWriter&) = delete;

    // Bytes appended here are written out as the buffer fills.
    std::string& Buffer() { return buffer_; }
    void FlushIfFull();
    // Writes the rest, moves the current file to bakPath and puts the new
    // file in its place; with an empty bakPath the new file simply replaces
    // the current one. False (and nothing changed) when any step fails.
    bool Commit(const std::string& bakPath);

private:
    bool Flush();

    std::string iniPath_;
    std::string newPath_;
    std::string buffer_;
    int fd_ = -1;
    bool failed_ = false;
};

} // namespace karvelo
