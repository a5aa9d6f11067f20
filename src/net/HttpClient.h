#pragma once

#include "net/HttpHeaderBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

// How the last request ended, beside its status code.
// The certificates an HTTPS server's certificate is verified against: a
// file and a folder of certificates, each else the one SSL_CERT_FILE or
// SSL_CERT_DIR names, else the system's store. Insecure turns verification
// off.
struct HttpTrust {
    std::string caFile;
    std::string caPath;
    bool insecure = false;
};

enum class HttpFailure {
    None,        // a whole response arrived (whatever its status)
    Aborted,     // Abort() ended it
    Network,     // no connection, or the connection broke before the response was whole
    Certificate, // the server's certificate failed verification against the system's store
    Url,         // the request URL cannot be used (bad syntax, a scheme other than http or https)
    Sink,        // the receive sink refused bytes
    Malformed,   // the response breaks HTTP (Content-Length values that disagree): none of
                 // its body was taken and its connection was closed
};

// An HTTP and HTTPS client for one request at a time, over libcurl's multi
// interface, driven by the thread that created it:
//
//   set the request (URL, login, proxy, headers, range), install the sink and
//   the event handlers, call Head() or Get(), then call Pump() until the
//   request-done event has fired (IsIdle() is then true).
//
// Events fire only inside Pump(), on the calling thread, in this order:
// header-end once the final response's header block is complete (before the
// first body byte reaches the sink), document-data after each body block the
// sink took, and request-done last. Redirects (301, 302, 303, 307, 308 to an
// http or https location, up to 20) are followed like a browser does: the
// redirect response reaches neither the handlers nor the sink, Url() becomes
// the new location, the location-change event reports it, and the same
// request goes on there.
//
// Handlers may call the setters, Abort() and the result getters, and may
// replace the sink from header-end; they must not destroy the client.
// Only Abort() and IsIdle() may be called from another thread.
class HttpClient {
public:
    // Receives the body bytes of the final response; false when it cannot
    // take them, which ends the request with HttpFailure::Sink.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The URL of the next request; it may carry a login and a port. Setting
    // it also names the server that the login of SetUser() belongs to: after
    // a redirect to another server that login is no longer sent.
    void SetUrl(const std::string& url);
    // The URL requested last; after a followed redirect, its new location.
    const std::string& Url() const;
    // Basic authorisation of the origin server, sent when the user is not empty.
    void SetUser(const std::string& user);
    void SetPassword(const std::string& password);
    // An HTTP proxy for the requests; empty for a direct connection (proxy
    // settings of the environment are never used). Port -1 means the port
    // written in the host text, else 80. Basic proxy authorisation is sent
    // when the proxy user is not empty.
    void SetProxy(const std::string& host);
    void SetProxyPort(int port);
    void SetProxyUser(const std::string& user);
    void SetProxyPassword(const std::string& password);
    void SetUserAgent(const std::string& userAgent);
    // Which certificates HTTPS servers are trusted by.
    void SetTrust(const HttpTrust& trust);
    void SetReferer(const std::string& referer);
    // "Range: bytes=begin-end" is sent when either is not -1 (a side that
    // is -1 stays empty). Both return to -1 when a request ends.
    void SetRangeBegin(int64_t begin);
    void SetRangeEnd(int64_t end);
    int64_t RangeBegin() const;
    int64_t RangeEnd() const;

    // Where the body goes; without a sink it is read and dropped.
    void SetReceiveSink(Sink sink);

    void SetOnHeaderEnd(std::function<void()> handler);
    void SetOnDocumentData(std::function<void(std::size_t size)> handler);
    void SetOnRequestDone(std::function<void()> handler);
    void SetOnLocationChange(std::function<void(const std::string& location)> handler);

    // Start a request; false (and nothing sent) while one is in progress.
    bool Head();
    bool Get();
    // Waits up to maxWaitMs for socket activity of the request in progress,
    // handles what has arrived and fires the events. Returns at once when
    // the client is idle.
    void Pump(int maxWaitMs);
    // Ends the request in progress at the next Pump(): status 404, reason
    // "Connection aborted on request", HttpFailure::Aborted, request-done.
    // Safe from any thread; does nothing while idle.
    void Abort();
    bool IsIdle() const;

    // Results of the last response (during a request: of the response being
    // received, 0 before its status line). A request that got no response
    // has status 0, or the proxy's answer to a refused tunnel.
    int StatusCode() const;
    const std::string& ReasonPhrase() const;
    HttpFailure Failure() const;
    // What went wrong (libcurl's words, or the abort's reason); empty when
    // Failure() is None.
    const std::string& ErrorText() const;
    // The header lines of the last response, without the status line.
    const std::vector<std::string>& HeaderLines() const;
    // The trimmed value of the named header of the last response; empty when
    // it has none.
    std::string HeaderValue(std::string_view name) const;
    std::string AcceptRanges() const { return HeaderValue("Accept-Ranges"); }
    // The same headers as the numbers they stand for (HttpHeaderBlock).
    std::optional<int64_t> ContentLength() const;
    std::optional<HttpByteRange> ContentRange() const;
    bool AcceptsByteRanges() const;

private:
    struct Transfer;
    std::unique_ptr<Transfer> transfer_;
};

} // namespace karvelo
