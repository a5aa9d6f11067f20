#include "platform/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

namespace {

std::string Failure(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

} // namespace

bool MappedFile::Open(const std::string& path) {
    Close();
    error_.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = Failure("cannot open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = Failure("cannot map", path, S_ISREG(st.st_mode) ? errno : EINVAL);
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > 0) {
        // Writable but private: changes made through the view are never
        // written back, although the file was opened read-only.
        void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED) {
            error_ = Failure("cannot map", path, errno);
            ::close(fd);
            return false;
        }
        // The readers go through the file from front to back.
        ::madvise(view, size, MADV_SEQUENTIAL);
        data_ = static_cast<char*>(view);
        size_ = size;
    }
    fd_ = fd;
    open_ = true;
    return true;
}

void MappedFile::Close() {
    if (data_)
        ::munmap(data_, size_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
    open_ = false;
}

} // namespace karvelo
