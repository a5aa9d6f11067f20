/*
 * Holds the file's bytes either in a zero-terminated buffer or in a mapping, chosen by the size
 * the caller passes. data() prefers the mapping and returns null when neither holds anything.
 */
#include "viewer/FileContent.h"

#include <cstdio>
#include <memory>

namespace karvelo {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

bool ReadWhole(const std::string& path, std::vector<char>& buffer, int64_t size) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    // The extra zero byte ends the text after the file. A file shorter than `size` fails the fread
    // comparison.
    buffer.assign(size_t(size) + 1, '\0');
    return std::fread(buffer.data(), 1, size_t(size), file.get()) == size_t(size);
}

} // namespace

bool TFileContent::Read(const std::string& path, int64_t size) {
    Release();
    if (size < kReadWholeLimit) {
        if (!ReadWhole(path, buffer_, size)) {
            // Drops the partly filled buffer, so a failed read leaves nothing held.
            Release();
            return false;
        }
        size_ = size;
        return true;
    }
    if (!mapping_.Open(path, MappedAccess::Random))
        return false;
    // The size comes from the mapping, not from the caller's figure.
    size_ = mapping_.size();
    return true;
}

void TFileContent::Release() {
    mapping_.Close();
    buffer_ = {};
    size_ = 0;
}

const char* TFileContent::data() const {
    if (mapping_.IsOpen())
        return mapping_.data();
    return buffer_.empty() ? nullptr : buffer_.data();
}

} // namespace karvelo
