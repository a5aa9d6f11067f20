#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace karvelo {

// Where the rebuilt archive goes.
class ZipSink {
public:
    virtual ~ZipSink() = default;
    // Appends all the bytes or throws ZipFixError.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    // Appends `length` bytes of the damaged file from `offset`; `source` is
    // that file's view. A sink may copy them from the file by other means.
    virtual void WriteFromSource(std::span<const uint8_t> source, uint64_t offset,
                                 uint64_t length) {
        Write(source.subspan(offset, length));
    }
    virtual uint64_t Position() const = 0;
};

// A sink writing a new file (created or truncated).
class FileZipSink : public ZipSink {
public:
    FileZipSink() = default;
    ~FileZipSink() override;
    FileZipSink(const FileZipSink&) = delete;
    FileZipSink& operator=(const FileZipSink&) = delete;

    // False when the file cannot be created; Error() then says why.
    // `sourceDescriptor`, when given, is the open damaged file: its parts
    // are then copied from file to file inside the kernel, which is several
    // times faster than writing them out of the view.
    bool Create(const std::string& path, int sourceDescriptor = -1);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

    void Write(std::span<const uint8_t> bytes) override;
    void WriteFromSource(std::span<const uint8_t> source, uint64_t offset,
                         uint64_t length) override;
    uint64_t Position() const override { return position_; }

private:
    // Whether the damaged file has shrunk to end before `end`.
    bool SourceEndsBefore(uint64_t end) const;
    [[noreturn]] void WriteFailed(int err) const;

    int fd_ = -1;
    int sourceFd_ = -1;
    uint64_t position_ = 0;
    std::string path_;
    std::string error_;
};

} // namespace karvelo
