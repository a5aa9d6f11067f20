#include "platform/MappedFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karvelo {

namespace {

std::string Failure(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

// The views whose bus errors are turned into read failures. The signal
// handler reads this table without locks; Open and Close change it under
// `guardsLock`.
struct GuardedView {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0}; // rounded up to whole pages
    std::atomic<bool> failed{false};
};

constexpr size_t kMaxGuardedViews = 64;
std::array<GuardedView, kMaxGuardedViews> guards;
std::mutex guardsLock;
struct sigaction previousBusAction {};
uintptr_t pageSize = 4096;

// A read of a mapped file past its current end. Within a guarded view the
// rest of the view from the faulting page on is replaced by zero pages, so
// that the read goes on and the view's owner learns of the failure; any
// other bus error gets the handling it had before, which for the default
// ends the program as it always did.
void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardedView& view : guards) {
        const uintptr_t begin = view.begin.load(std::memory_order_acquire);
        const uintptr_t end = view.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        const uintptr_t page = address & ~(pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            view.failed.store(true, std::memory_order_release);
            return;
        }
    }
    if (previousBusAction.sa_flags & SA_SIGINFO) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    // The default (or an ignored signal, which the kernel still delivers
    // for a fault): restored, the faulting read repeats and ends the
    // program.
    if (previousBusAction.sa_handler == SIG_DFL || previousBusAction.sa_handler == SIG_IGN) {
        ::signal(SIGBUS, SIG_DFL);
        return;
    }
    previousBusAction.sa_handler(signal);
}

void InstallBusErrorHandler() {
    pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusAction);
}

// Enters the view into the table; -1 when the table is full (the view then
// works unguarded).
int GuardView(const char* data, size_t size) {
    static std::once_flag installed;
    std::call_once(installed, InstallBusErrorHandler);
    const std::lock_guard lock(guardsLock);
    for (size_t i = 0; i < guards.size(); ++i) {
        GuardedView& view = guards[i];
        if (view.begin.load() != 0)
            continue;
        const auto begin = reinterpret_cast<uintptr_t>(data);
        view.failed.store(false);
        view.end.store((begin + size + pageSize - 1) & ~(pageSize - 1));
        view.begin.store(begin, std::memory_order_release);
        return int(i);
    }
    return -1;
}

void UnguardView(int index) {
    const std::lock_guard lock(guardsLock);
    guards[size_t(index)].begin.store(0, std::memory_order_release);
    guards[size_t(index)].end.store(0);
}

} // namespace

bool MappedFile::Open(const std::string& path, MappedAccess access) {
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
        void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED) {
            error_ = Failure("cannot map", path, errno);
            ::close(fd);
            return false;
        }
        ::madvise(view, size, access == MappedAccess::Sequential ? MADV_SEQUENTIAL : MADV_RANDOM);
        data_ = static_cast<char*>(view);
        size_ = size;
        guard_ = GuardView(data_, size_);
    }
    fd_ = fd;
    open_ = true;
    return true;
}

bool MappedFile::ReadFailed() const {
    if (guard_ >= 0 && guards[size_t(guard_)].failed.load(std::memory_order_acquire))
        return true;
    // Bytes past the new end that share a page with the last ones read as
    // zeros without a fault: only the file's size tells of those.
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && uint64_t(st.st_size) < size_;
}

void MappedFile::Close() {
    if (guard_ >= 0)
        UnguardView(guard_);
    if (data_)
        ::munmap(data_, size_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
    guard_ = -1;
    open_ = false;
}

} // namespace karvelo
