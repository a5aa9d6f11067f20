#pragma once

#include "support/PeerProcess.h"

#include <filesystem>
#include <string>

namespace karvelo::test {

// The folder of the FTP and SOCKS fixture scripts in the source tree.
std::filesystem::path FtpFixturesFolder();

struct PyFtpdOptions {
    bool refuseRest = false;  // REST answered 502
    bool needAccount = false; // every password answered 332
};

// pyftpdlib serving a folder on 127.0.0.1: anonymous users may read, the
// user kUser with kPassword may also write, rename and delete.
class PyFtpdPeer {
public:
    static constexpr const char* kUser = "writer";
    static constexpr const char* kPassword = "writer-secret";

    explicit PyFtpdPeer(const std::filesystem::path& root, const PyFtpdOptions& options = {});
    bool Started() const { return started_; }
    int Port() const { return port_; }
    void Stop() { process_.Stop(); }

private:
    int port_;
    PeerProcess process_;
    bool started_;
};

// vsftpd serving Root() (made here, below the work folder) to anonymous
// users, who may also upload and append into UploadFolder().
class VsftpdPeer {
public:
    explicit VsftpdPeer(const std::filesystem::path& work);
    bool Started() const { return started_; }
    int Port() const { return port_; }
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path UploadFolder() const { return root_ / "upload"; }

private:
    int port_;
    std::filesystem::path root_;
    PeerProcess process_;
    bool started_ = false;
};

// proftpd, unpacked beside vsftpd by scripts/setup.sh (its package would
// remove vsftpd), serving the user kUser with kPassword on 127.0.0.1. The
// user is not locked into a folder: the login folder is Home(), a folder
// below the work folder that the user may write in.
class ProftpdPeer {
public:
    static constexpr const char* kUser = "writer";
    static constexpr const char* kPassword = "writer-secret";

    explicit ProftpdPeer(const std::filesystem::path& work);
    bool Started() const { return started_; }
    int Port() const { return port_; }
    const std::filesystem::path& Home() const { return home_; }

private:
    int port_;
    std::filesystem::path home_;
    PeerProcess process_;
    bool started_ = false;
};

// Our FTP proxy fixture: a client logs in as user@host[:port] and the proxy
// relays the session with the server, data connections included.
class FtpProxyPeer {
public:
    explicit FtpProxyPeer(const std::filesystem::path& work);
    bool Started() const { return started_; }
    int Port() const { return port_; }
    // The USER lines the proxy was given, one a line.
    std::string UserLog() const;

private:
    int port_;
    std::filesystem::path log_;
    PeerProcess process_;
    bool started_;
};

} // namespace karvelo::test
