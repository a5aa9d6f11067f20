/*
 * Runs a server as a forked child in its own process group and ends it with SIGTERM, then SIGKILL,
 * reaping it so no zombie remains. Each object owns one pid; a move hands it over and leaves -1
 * behind, and Stop does nothing on -1, so a child is signalled by one object only. The free
 * functions bind loopback sockets and poll a port until something accepts; the peers use them to
 * pick a port before starting a server and to wait until it listens.
 */
#include "support/PeerProcess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace karvelo::test {

PeerProcess::PeerProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env,
                         const std::string& logFile) {
    // The parent keeps the child's pid (or -1 when fork fails) and returns at once; only the child
    // goes on.
    pid_ = fork();
    if (pid_ != 0)
        return;
    // Child: its own process group, so that Stop() also ends its children.
    setpgid(0, 0);
    // Append mode, so several processes can share one log.
    const int out = logFile.empty() ? open("/dev/null", O_WRONLY)
                                    : open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    // Each extra variable overwrites one the test already has.
    for (const auto& [name, value] : env)
        setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execvp returns only on failure; _exit then ends the child with 127 without running the
    // parent's exit handlers or flushing its copied buffers.
    execvp(args[0], args.data());
    _exit(127);
}

PeerProcess::~PeerProcess() {
    Stop();
}

PeerProcess::PeerProcess(PeerProcess&& other) noexcept : pid_(other.pid_) {
    // The moved-from object keeps -1, so its destructor stops nothing.
    other.pid_ = -1;
}

PeerProcess& PeerProcess::operator=(PeerProcess&& other) noexcept {
    if (this != &other) {
        // A child this object already owns is stopped before the other's is taken.
        Stop();
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

bool PeerProcess::Running() const {
    // With WNOHANG, waitpid gives 0 only while the child runs; once it has exited, this call reaps
    // it and later calls give false too.
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

void PeerProcess::Stop() {
    if (pid_ <= 0)
        return;
    // -pid reaches the whole group; the second signal reaches the child even if no group with its
    // id exists.
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    // Polls for at most 200 × 10 ms = 2 s.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) != 0) {
            // The leader is reaped, but members of its group may remain, so they are killed
            // outright.
            kill(-pid_, SIGKILL);
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running after 2 s: killed, then reaped by a blocking wait.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ListenOn(const std::string& host, int& port, int backlog) {
    // SOCK_CLOEXEC keeps the socket out of peers started later by fork and exec.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // A negative port counts as 0, which lets the kernel choose one.
    addr.sin_port = htons(static_cast<uint16_t>(std::max(port, 0)));
    socklen_t len = sizeof addr;
    if (fd < 0 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            close(fd);
        // On any failure the socket is closed and port is -1.
        port = -1;
        return -1;
    }
    // getsockname reads back the bound port, so a request for port 0 returns the one the kernel
    // chose.
    port = ntohs(addr.sin_port);
    return fd;
}

int ListenOnLoopback(int& port, int backlog) {
    port = 0;
    return ListenOn("127.0.0.1", port, backlog);
}

int FreePort() {
    int port = -1;
    const int fd = ListenOnLoopback(port, 1);
    if (fd >= 0)
        close(fd);
    return port;
}

bool WaitForPort(int port, std::chrono::milliseconds timeout, const std::string& host) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // An IPv4 address, or an IPv6 one such as ::1.
    sockaddr_storage storage{};
    socklen_t length = sizeof(sockaddr_in);
    // A ':' marks an IPv6 literal; the length passed to connect follows the family.
    if (host.find(':') != std::string::npos) {
        auto& addr = reinterpret_cast<sockaddr_in6&>(storage);
        addr.sin6_family = AF_INET6;
        addr.sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, host.c_str(), &addr.sin6_addr);
        length = sizeof(sockaddr_in6);
    } else {
        auto& addr = reinterpret_cast<sockaddr_in&>(storage);
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
    }
    while (std::chrono::steady_clock::now() < deadline) {
        // A fresh socket for each try; a successful connection is closed at once, so the server
        // sees one that sends no data.
        const int fd = socket(storage.ss_family, SOCK_STREAM, 0);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0;
        close(fd);
        if (ok)
            return true;
        // With the default 10 s, that is about 500 tries at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace karvelo::test
