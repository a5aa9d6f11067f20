#include "platform/SharedBlock.h"

#include "platform/UserNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

SharedBlock::SharedBlock(const std::string& name, size_t size) : size_(size) {
    const std::string shmName = "/" + name;
    int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST)
        fd = shm_open(shmName.c_str(), O_RDWR, 0);
    if (fd < 0)
        return;
    // A block that another user made, or that others may write, is no
    // channel of this user's: its text could come from anybody.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !OwnedPrivately(info)) {
        close(fd);
        return;
    }
    // The first side sizes the block; a new block reads as the empty text.
    if (static_cast<size_t>(info.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map != MAP_FAILED)
        data_ = static_cast<char*>(map);
    lastSeen_ = Read();
}

SharedBlock::~SharedBlock() {
    if (data_)
        munmap(data_, size_);
}

std::string SharedBlock::Read() const {
    if (!data_)
        return {};
    return std::string(data_, strnlen(data_, size_));
}

bool SharedBlock::Write(const std::string& text) {
    if (!data_ || text.size() + 1 > size_)
        return false;
    std::memcpy(data_, text.data(), text.size());
    data_[text.size()] = '\0';
    lastSeen_ = text;
    return true;
}

std::optional<std::string> SharedBlock::PollChange() {
    std::string now = Read();
    if (now == lastSeen_)
        return std::nullopt;
    lastSeen_ = now;
    return now;
}

} // namespace karvelo
