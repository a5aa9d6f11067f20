#pragma once

#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>

namespace karvelo::test {

// nginx serving a folder on 127.0.0.1 (HTTP, or HTTPS with a self-signed
// certificate that no system store trusts), run as a child of the test.
// It answers:
//   /NAME          the file NAME of the folder, with nginx's own
//                  "Accept-Ranges: bytes", ranges and HEAD
//   /private/NAME  the same file behind Basic auth (kUser, kPassword)
//   /moved/NAME    302 to /NAME
//   /gone/NAME     302 to /404.html, a page that exists and answers 200
//   /proxied/PATH  with an upstream port: /PATH of the server there, through
//                  nginx's proxy (chunked when the upstream gives no length)
class NginxPeer {
public:
    static constexpr const char* kUser = "karvelo";
    static constexpr const char* kPassword = "secret";

    explicit NginxPeer(const std::filesystem::path& folder, bool https = false,
                       int upstreamPort = 0);

    // Whether nginx accepts connections; ErrorLog() says why not.
    bool Started() const { return started_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/" (or https) followed by path.
    std::string Url(const std::string& path) const;
    std::string ErrorLog() const;
    // The self-signed certificate of an HTTPS peer, for trusting it.
    std::string CertificateFile() const { return (state_ / "cert.pem").string(); }

private:
    TempDir state_; // configuration, logs, temporary paths, certificate
    bool https_;
    int port_;
    PeerProcess process_;
    bool started_ = false;
};

} // namespace karvelo::test
