/*
 * Starts nginx for a test from a configuration built at run time: a template's @NAME@ tokens are
 * filled with the state folder, the served folder and the port, plus optional snippets for TLS and
 * an upstream proxy location. The constructor writes the password file, the 404 page and the
 * configuration into the TempDir, then runs nginx with that folder as its prefix and waits for the
 * port. For HTTPS, openssl makes the certificate and key first; if that fails, nothing else is
 * written or started. ErrorLog joins nginx's error log with its captured output.
 */
#include "support/NginxPeer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawnp takes the environment explicitly; passing this one gives the child the test's own.
extern char** environ;

namespace karvelo::test {
namespace {

// Runs a program to its end, its output discarded; true when it exits with 0.
bool RunToEnd(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child's stdout is opened on /dev/null and then copied onto stderr, so both are silenced;
    // in the other order, stderr would point at the old stdout.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return false;
    int status = 0;
    // False when waitpid fails, when the program ends by a signal, or when it exits with any
    // nonzero status, such as openssl rejecting an option.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeSelfSignedCertificate(const std::filesystem::path& certificate,
                               const std::filesystem::path& key) {
    // A P-256 key without a passphrase (-nodes), so nginx can load it unattended, with the address
    // repeated in subjectAltName for clients that check an IP host there.
    return RunToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                     "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                     "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                     key.string(), "-out", certificate.string()});
}

// Single process: as root nginx then keeps the test's user and can read the
// test's private folders.
constexpr const char* kConfig = R"(daemon off;
master_process off;
pid @STATE@/nginx.pid;
error_log @STATE@/error.log;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path @STATE@/client_body;
  proxy_temp_path @STATE@/proxy;
  fastcgi_temp_path @STATE@/fastcgi;
  uwsgi_temp_path @STATE@/uwsgi;
  scgi_temp_path @STATE@/scgi;
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:@PORT@@SSL@;
    root @FOLDER@;
    location /private/ {
      alias @FOLDER@/;
      auth_basic "Karvelo test";
      auth_basic_user_file @STATE@/htpasswd;
    }
    location /moved/ { rewrite ^/moved/(.*)$ /$1 redirect; }
    location /gone/ { return 302 /404.html; }
    location = /404.html { root @STATE@; }@UPSTREAM@
  }
}
)";

// Answers of another server of the test, passed on as nginx does: bodies
// without a length go out chunked, and gzip is on for clients that ask.
constexpr const char* kUpstream = R"(
    location /proxied/ {
      proxy_pass http://127.0.0.1:@UPSTREAM_PORT@/;
      proxy_http_version 1.1;
      gzip on;
      gzip_types *;
      gzip_min_length 0;
    })";

constexpr const char* kSsl = R"( ssl;
    ssl_certificate @STATE@/cert.pem;
    ssl_certificate_key @STATE@/key.pem)";

// Each search restarts just past the inserted value, so a value that contains the token is not
// expanded again; e.g. replacing "@A@" by "x@A@" in "@A@-@A@" gives "x@A@-x@A@" and stops.
void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

std::string Config(const std::filesystem::path& state, const std::filesystem::path& folder,
                   int port, bool https, int upstreamPort) {
    std::string config = kConfig;
    // The snippets go in first because they carry @STATE@ and @UPSTREAM_PORT@ tokens that only the
    // later passes fill; without an upstream, the port token is gone and its pass changes nothing.
    ReplaceAll(config, "@SSL@", https ? kSsl : "");
    ReplaceAll(config, "@UPSTREAM@", upstreamPort > 0 ? kUpstream : "");
    ReplaceAll(config, "@UPSTREAM_PORT@", std::to_string(upstreamPort));
    ReplaceAll(config, "@STATE@", state.string());
    ReplaceAll(config, "@FOLDER@", folder.string());
    ReplaceAll(config, "@PORT@", std::to_string(port));
    return config;
}

} // namespace

NginxPeer::NginxPeer(const std::filesystem::path& folder, bool https, int upstreamPort)
    : https_(https), port_(FreePort()) {
    const auto& dir = state_.path();
    // On failure started_ stays false and no nginx runs.
    if (https && !MakeSelfSignedCertificate(dir / "cert.pem", dir / "key.pem"))
        return;
    // A Basic auth file in nginx's {PLAIN} scheme, so the password is stored as is.
    state_.Write("htpasswd", std::string(kUser) + ":{PLAIN}" + kPassword + "\n");
    state_.Write("404.html", "<html><body><h1>404 Not Found</h1></body></html>\n");
    // The folder is made absolute because nginx resolves a relative root against its -p prefix,
    // the state folder.
    state_.Write("nginx.conf",
                 Config(dir, std::filesystem::absolute(folder), port_, https, upstreamPort));
    // -e sends errors logged before the configuration is read to the same error.log; whatever
    // nginx prints goes to output.log.
    process_ = PeerProcess({"nginx", "-p", dir.string(), "-c", (dir / "nginx.conf").string(), "-e",
                            (dir / "error.log").string()},
                           {}, (dir / "output.log").string());
    started_ = WaitForPort(port_);
}

std::string NginxPeer::Url(const std::string& path) const {
    return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + "/" +
           path;
}

std::string NginxPeer::ErrorLog() const {
    // The error log comes first, then the output that holds startup messages.
    return ReadFileBytes(state_ / "error.log") + ReadFileBytes(state_ / "output.log");
}

} // namespace karvelo::test
