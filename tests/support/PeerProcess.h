#pragma once

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace karvelo::test {

// A real server started by a test as its own child process (so it never
// outlives the test), stopped and reaped when the object goes.
class PeerProcess {
public:
    PeerProcess() = default;
    // Starts argv[0] (searched on PATH) with extra environment variables;
    // its output goes to logFile when given, else is discarded.
    PeerProcess(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {},
                const std::string& logFile = {});
    ~PeerProcess();
    PeerProcess(PeerProcess&& other) noexcept;
    PeerProcess& operator=(PeerProcess&& other) noexcept;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Running() const;
    pid_t Pid() const { return pid_; }
    void Stop();

private:
    pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int FreePort();
// A socket listening on host:port (port 0: a free one, returned in port),
// for servers written inside a test or benchmark; -1 when none could be made.
int ListenOn(const std::string& host, int& port, int backlog = 16);
// The same on a free port of 127.0.0.1.
int ListenOnLoopback(int& port, int backlog = 16);
// Waits until something accepts connections on host:port.
bool WaitForPort(int port, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                 const std::string& host = "127.0.0.1");

} // namespace karvelo::test
