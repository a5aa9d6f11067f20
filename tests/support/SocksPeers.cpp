/*
 * Starts dante and a SOCKS4a script as test peers on free loopback ports. Dante's configuration is
 * written into the work folder. With credentials it needs root: dante then runs in a private mount
 * namespace, where copies of /etc/passwd and /etc/shadow with the test user appended are
 * bind-mounted over the system files. The SOCKS4a script records requests in a log file that
 * RequestLog reads back.
 */
#include "support/SocksPeers.h"

#include "support/FtpPeers.h"
#include "support/TempDir.h"

#include <fstream>
#include <unistd.h>

namespace karvelo::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDanted = "/usr/sbin/danted";

// The SHA-512 crypt form of DantePeer::kPassword.
constexpr const char* kPasswordHash = "$6$karvelotest$plRxIKnQxW8lIB6IwO0aBop1PNr7GSzD0lO7aE8z1HRE/"
                                      "F4pv.y/H0mlXMYii6kb8724ksMh0Y4kMqIzh.TgO/";

// The system's user database plus the test user, for dante's eyes only.
void WriteUserDatabase(const fs::path& work) {
    // Overwriting lets a second peer reuse the same work folder; copying /etc/shadow needs root,
    // which the constructor checks first.
    fs::copy_file("/etc/passwd", work / "passwd", fs::copy_options::overwrite_existing);
    fs::copy_file("/etc/shadow", work / "shadow", fs::copy_options::overwrite_existing);
    std::ofstream(work / "passwd", std::ios::app)
        << DantePeer::kUser << ":x:64999:64999::/nonexistent:/usr/sbin/nologin\n";
    std::ofstream(work / "shadow", std::ios::app)
        << DantePeer::kUser << ":" << kPasswordHash << ":19000:0:99999:7:::\n";
}

} // namespace

DantePeer::DantePeer(const fs::path& work, bool wantCredentials) : port_(FreePort()) {
    // Without root, the bind mounts below can't be made, so nothing is written or started.
    if (wantCredentials && geteuid() != 0)
        return;
    // Each mode has its own file name, so peers of both kinds can share a work folder; the pid
    // file follows the name, e.g. danted-login.pid.
    const fs::path config = work / (wantCredentials ? "danted-login.conf" : "danted.conf");
    std::ofstream(config) << "logoutput: " << (work / "danted.log").string() << "\n"
                          << "internal: 127.0.0.1 port = " << port_ << "\n"
                          << "external: 127.0.0.1\n"
                          << "clientmethod: none\n"
                          << "socksmethod: " << (wantCredentials ? "username" : "none") << "\n"
                          << "user.privileged: root\n"
                          << "user.unprivileged: nobody\n"
                          << "client pass { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n"
                          << "socks pass { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n";
    const std::string pidFile = (work / (config.stem().string() + ".pid")).string();
    if (wantCredentials) {
        WriteUserDatabase(work);
        // unshare -m gives the shell its own mount namespace, so the bind mounts hide the system
        // files from dante only; exec makes danted take the shell's place.
        process_ = PeerProcess({"unshare", "-m", "sh", "-c",
                                "mount --bind " + (work / "passwd").string() + " /etc/passwd && " +
                                    "mount --bind " + (work / "shadow").string() +
                                    " /etc/shadow && exec " + kDanted + " -f " + config.string() +
                                    " -N 1 -p " + pidFile});
    } else {
        process_ = PeerProcess({kDanted, "-f", config.string(), "-N", "1", "-p", pidFile});
    }
    started_ = WaitForPort(port_);
}

Socks4aPeer::Socks4aPeer(const fs::path& work) : port_(FreePort()), log_(work / "socks4a.log") {
    // Creates or empties the log, so it exists before any request and holds only this peer's
    // entries.
    std::ofstream(log_).flush();
    process_ = PeerProcess({"/usr/bin/python3", (FtpFixturesFolder() / "socks4a_proxy.py").string(),
                            std::to_string(port_), log_.string()});
    started_ = WaitForPort(port_);
}

std::string Socks4aPeer::RequestLog() const {
    return ReadFileBytes(log_);
}

} // namespace karvelo::test
