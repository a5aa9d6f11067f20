/*
 * Starts local FTP servers for tests as child processes, each on a port taken from FreePort. They
 * are a Python server from the fixtures folder, vsftpd for anonymous access, a separately
 * installed proftpd with one password user, and a Python FTP proxy whose log UserLog reads back.
 * Each constructor writes the configuration its server needs under the given folder, then launches
 * it through PeerProcess. The result of WaitForPort on that port is kept in started_.
 */
#include "support/FtpPeers.h"

#include "support/TempDir.h"

#include <fstream>
#include <unistd.h>

namespace karvelo::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3"; // the one that sees Debian's pyftpdlib

// Creates or truncates the file and writes the text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

fs::path FtpFixturesFolder() {
    return fs::path(KARVELO_SOURCE_DIR) / "tests" / "fixtures" / "ftp";
}

// The script takes the port, the root and the user name and password, and options add
// --refuse-rest and --need-account after them.
PyFtpdPeer::PyFtpdPeer(const fs::path& root, const PyFtpdOptions& options) : port_(FreePort()) {
    std::vector<std::string> argv{kPython,
                                  (FtpFixturesFolder() / "pyftpd_server.py").string(),
                                  std::to_string(port_),
                                  root.string(),
                                  "--user",
                                  kUser,
                                  kPassword};
    if (options.refuseRest)
        argv.push_back("--refuse-rest");
    if (options.needAccount)
        argv.push_back("--need-account");
    process_ = PeerProcess(argv);
    started_ = WaitForPort(port_);
}

VsftpdPeer::VsftpdPeer(const fs::path& work) : port_(FreePort()), root_(work / "vsftpd-root") {
    // vsftpd refuses a writable root for anonymous users, and needs an empty
    // folder owned by root to lock its helper processes into.
    const fs::path empty = work / "vsftpd-empty";
    fs::create_directories(empty);
    fs::create_directories(UploadFolder());
    // The work folder gets search permission for group and others, so a server running as another
    // user can pass through it. The root is readable by others but writable only by its owner.
    fs::permissions(work, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    // The upload folder inside the root is the one place open for anyone to write, which anonymous
    // uploads need.
    fs::permissions(UploadFolder(), fs::perms::all);
    const fs::path config = work / "vsftpd.conf";
    std::string text = "listen=YES\n"
                       "listen_ipv6=NO\n"
                       "listen_address=127.0.0.1\n"
                       "listen_port=" +
                       std::to_string(port_) +
                       "\n"
                       "background=NO\n"
                       "seccomp_sandbox=NO\n"
                       "anonymous_enable=YES\n"
                       "no_anon_password=YES\n"
                       "local_enable=NO\n"
                       "write_enable=YES\n"
                       "anon_upload_enable=YES\n"
                       "anon_other_write_enable=YES\n"
                       "anon_umask=022\n"
                       "anon_root=" +
                       root_.string() +
                       "\n"
                       "secure_chroot_dir=" +
                       empty.string() +
                       "\n"
                       "pasv_enable=YES\n"
                       "port_enable=YES\n"
                       "connect_from_port_20=NO\n"
                       "xferlog_enable=NO\n"
                       "dirmessage_enable=NO\n";
    // When not running as root, vsftpd is told to keep the launching user instead of switching to
    // another one.
    if (geteuid() != 0)
        text += "run_as_launching_user=YES\n";
    WriteText(config, text);
    process_ =
        PeerProcess({"/usr/sbin/vsftpd", config.string()}, {}, (work / "vsftpd.log").string());
    started_ = WaitForPort(port_);
}

ProftpdPeer::ProftpdPeer(const fs::path& work) : port_(FreePort()), home_(work / "proftpd-home") {
    const fs::path binary = "/opt/karvelo-peers/proftpd/usr/sbin/proftpd";
    // Without that installed binary the constructor returns before writing or starting anything.
    if (!fs::exists(binary))
        return;
    // The server works as an unprivileged user, which must reach the home.
    fs::create_directories(home_);
    fs::permissions(work, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(home_, fs::perms::all);
    const fs::path users = work / "proftpd.passwd";
    const fs::path groups = work / "proftpd.group";
    // The password is "writer-secret", as `openssl passwd -1 -salt karvelo` makes it.
    WriteText(users, std::string(kUser) + ":$1$karvelo$r3TE79l0P2lrP8YlzlSKd0:65534:65534::" +
                         home_.string() + ":/bin/sh\n");
    WriteText(groups, "nogroup:x:65534:\n");
    for (const fs::path& file : {users, groups})
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string text = "ServerName \"karvelo test\"\n"
                       "ServerType standalone\n"
                       "Port " +
                       std::to_string(port_) +
                       "\n"
                       "DefaultAddress 127.0.0.1\n"
                       "SocketBindTight on\n"
                       "UseIPv6 off\n"
                       "PidFile " +
                       (work / "proftpd.pid").string() +
                       "\n"
                       "ScoreboardFile " +
                       (work / "proftpd.scoreboard").string() +
                       "\n"
                       "DelayTable " +
                       (work / "proftpd.delay").string() +
                       "\n"
                       "SystemLog " +
                       (work / "proftpd.syslog").string() +
                       "\n"
                       "WtmpLog off\n"
                       "TransferLog NONE\n"
                       "AuthOrder mod_auth_file.c\n"
                       "AuthUserFile " +
                       users.string() +
                       "\n"
                       "AuthGroupFile " +
                       groups.string() +
                       "\n"
                       "RequireValidShell off\n"
                       "UseFtpUsers off\n"
                       "UseReverseDNS off\n"
                       "AllowOverwrite on\n"
                       "AllowStoreRestart on\n"
                       "Umask 022\n";
    // When running as root, proftpd switches to nobody and nogroup, the group the group file
    // defines.
    if (geteuid() == 0)
        text += "User nobody\nGroup nogroup\n";
    const fs::path config = work / "proftpd.conf";
    WriteText(config, text);
    // The -n option keeps proftpd in the foreground so that the child process is the server
    // itself. Its output goes to proftpd.log.
    process_ = PeerProcess({binary.string(), "-n", "-c", config.string()}, {},
                           (work / "proftpd.log").string());
    started_ = WaitForPort(port_);
}

FtpProxyPeer::FtpProxyPeer(const fs::path& work) : port_(FreePort()), log_(work / "ftp-proxy.log") {
    process_ = PeerProcess({kPython, (FtpFixturesFolder() / "ftp_proxy.py").string(),
                            std::to_string(port_), log_.string()});
    started_ = WaitForPort(port_);
}

// Returns the proxy's log file as its bytes at the time of the call.
std::string FtpProxyPeer::UserLog() const {
    return ReadFileBytes(log_);
}

} // namespace karvelo::test
