/*
 * Runs HTTP requests through a libcurl easy handle inside a multi handle, driven only by Pump() on
 * the caller's thread. Transfer holds the settings and the results: Start resets the request's
 * results, Begin configures the handle for the current URL, Pump polls and performs, and Complete
 * decides between abort, malformed response, redirect and a plain end. A redirect is taken by the
 * header callback stopping the response and Begin sending again to the new location, at most
 * kMaxRedirects times. End records the outcome, makes the client idle and fires request-done.
 */
#include "net/HttpClient.h"

#include "net/HttpHeaderBlock.h"
#include "net/HttpUrl.h"

#include <atomic>
#include <cstdlib>
#include <curl/curl.h>
#include <optional>

namespace karvelo {
namespace {

// Large reads keep a fast transfer from spending its time in small system calls.
constexpr long kReceiveBufferSize = 512 * 1024;

// Users and pages write spaces into URLs as they are; a request line needs
// them escaped.
std::string RequestUrl(const std::string& url) {
    // Only spaces are escaped: "a b.html" becomes "a%20b.html"; every other character passes as it
    // is.
    std::string out;
    out.reserve(url.size());
    for (const char c : url)
        out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}
// After 20 followed redirects, RedirectTarget refuses, so the next redirect response is delivered
// as the final one.
constexpr int kMaxRedirects = 20;

// A trust setting given, else the environment variable's value.
std::string TrustSource(const std::string& given, const char* variable) {
    // A given setting wins; with it empty the variable is used, and with both empty Begin sets no
    // CA option and libcurl keeps its default.
    if (!given.empty())
        return given;
    const char* value = std::getenv(variable);
    return value ? value : "";
}

void InitCurlOnce() {
    // A function-local static, so curl_global_init runs only on the first call.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

// Other 3xx answers, such as 304, are delivered as they are.
bool IsFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The callbacks also return 0 for abort, redirect and malformed responses; Complete checks those
// first, so a write error reaching here is the sink's refusal or a genuine failure.
HttpFailure FailureOf(CURLcode result, bool sinkRefused) {
    switch (result) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return HttpFailure::Certificate;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFailure::Url;
    case CURLE_WRITE_ERROR:
        return sinkRefused ? HttpFailure::Sink : HttpFailure::Network;
    default:
        return HttpFailure::Network;
    }
}

std::string RangeText(int64_t begin, int64_t end) {
    // (100, -1) gives "100-", (-1, 499) gives "-499", (0, 99) gives "0-99".
    return (begin >= 0 ? std::to_string(begin) : "") + "-" + (end >= 0 ? std::to_string(end) : "");
}

} // namespace

struct HttpClient::Transfer {
    Transfer();
    ~Transfer();

    bool Start(bool headRequest);
    void Begin();
    void Pump(int maxWaitMs);
    void Complete(CURLcode result);
    void FollowRedirect();
    void End(HttpFailure failure, CURLcode result);
    void Detach();
    std::optional<std::string> RedirectTarget() const;

    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    // easy sits in multi only while attached is true; both handles are made once and reused for
    // every request.
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    bool attached = false;
    char curlError[CURL_ERROR_SIZE] = {};

    // What the requests send.
    std::string url;
    // Set with the URL by SetUrl; redirects change only url, so login data goes just to the origin
    // the caller named.
    std::string loginOrigin;
    std::string user, password;
    std::string proxy, proxyUser, proxyPassword;
    int proxyPort = -1;
    std::string userAgent, referer;
    HttpTrust trust;
    // -1 leaves that side open; End resets both, so a range holds for one request.
    int64_t rangeBegin = -1, rangeEnd = -1;
    Sink sink;
    std::function<void()> onHeaderEnd, onRequestDone;
    std::function<void(std::size_t)> onDocumentData;
    std::function<void(const std::string&)> onLocationChange;

    // The request in progress and the results of the last one.
    std::atomic<bool> busy{false};
    // Set by Abort and read by Pump and both callbacks, which stop the transfer on it.
    std::atomic<bool> abortRequested{false};
    bool headOnly = false;
    bool headersComplete = false;
    bool sinkRefused = false;
    std::string malformed; // why the response was refused as breaking HTTP
    int redirects = 0;
    // Set by the header callback when it chooses to follow; Complete then goes there.
    std::string nextLocation;
    HttpHeaderBlock head;
    int status = 0;
    std::string reason;
    HttpFailure failure = HttpFailure::None;
    std::string errorText;
};

HttpClient::Transfer::Transfer() {
    InitCurlOnce();
    multi = curl_multi_init();
    easy = curl_easy_init();
}

HttpClient::Transfer::~Transfer() {
    Detach();
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
}

bool HttpClient::Transfer::Start(bool headRequest) {
    // A second start while busy changes nothing.
    if (busy)
        return false;
    headOnly = headRequest;
    // redirects counts across the whole chain of one request, so it is reset here and not in
    // Begin.
    redirects = 0;
    failure = HttpFailure::None;
    errorText.clear();
    abortRequested = false;
    busy = true;
    Begin();
    return true;
}

// Sends the request of the current settings to the current URL.
void HttpClient::Transfer::Begin() {
    // Response state is reset for every hop, redirects included.
    head.Clear();
    status = 0;
    reason.clear();
    headersComplete = false;
    sinkRefused = false;
    malformed.clear();
    nextLocation.clear();
    curlError[0] = '\0';

    // Dropping every option of the previous hop keeps, for example, credentials of a same-origin
    // hop from reaching the next URL.
    curl_easy_reset(easy);
    // libcurl copies string options, so these locals may end after the call.
    const std::string requestUrl = RequestUrl(url);
    curl_easy_setopt(easy, CURLOPT_URL, requestUrl.c_str());
    // Only HTTP and HTTPS are allowed; redirects are followed by this class, not by libcurl.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "http");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // Keeps libcurl from using signals, which it could otherwise raise for name-lookup time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOBODY, headOnly ? 1L : 0L);
    if (!userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    // Insecure turns off both the certificate check and the host-name check.
    if (trust.insecure) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    } else {
        if (const std::string file = TrustSource(trust.caFile, "SSL_CERT_FILE"); !file.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, file.c_str());
        if (const std::string folder = TrustSource(trust.caPath, "SSL_CERT_DIR"); !folder.empty())
            curl_easy_setopt(easy, CURLOPT_CAPATH, folder.c_str());
    }
    if (!referer.empty())
        curl_easy_setopt(easy, CURLOPT_REFERER, referer.c_str());
    if (!user.empty() && SameOrigin(url, loginOrigin)) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    }
    // An empty proxy text also keeps libcurl from taking one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    if (!proxy.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, CURLPROXY_HTTP);
        // A proxy without a port goes to port 80.
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, proxyPort == -1 ? 80L : long{proxyPort});
        // Keeps the proxy's CONNECT answer out of the header callback, which then sees only the
        // server's response.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!proxyUser.empty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
        }
    }
    if (rangeBegin >= 0 || rangeEnd >= 0)
        curl_easy_setopt(easy, CURLOPT_RANGE, RangeText(rangeBegin, rangeEnd).c_str());

    // A failed add leaves attached false, and the next Pump ends the request as a network failure.
    attached = curl_multi_add_handle(multi, easy) == CURLM_OK;
}

void HttpClient::Transfer::Pump(int maxWaitMs) {
    if (!busy)
        return;
    // With an abort pending the poll is skipped, so it ends without waiting maxWaitMs; a negative
    // wait becomes 0.
    if (!abortRequested)
        curl_multi_poll(multi, nullptr, 0, maxWaitMs > 0 ? maxWaitMs : 0, nullptr);
    if (abortRequested) {
        End(HttpFailure::Aborted, CURLE_OK);
        return;
    }
    if (!attached) {
        End(HttpFailure::Network, CURLE_FAILED_INIT);
        return;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    // Drains every queued message; Complete may start a new hop, which adds the handle again.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE)
            Complete(message->data.result);
}

void HttpClient::Transfer::Complete(CURLcode result) {
    // Removed first so that a redirect's Begin can add it again.
    Detach();
    if (abortRequested)
        End(HttpFailure::Aborted, result);
    else if (!malformed.empty())
        End(HttpFailure::Malformed, result);
    else if (!nextLocation.empty())
        FollowRedirect();
    else
        End(FailureOf(result, sinkRefused), result);
}

void HttpClient::Transfer::FollowRedirect() {
    url = nextLocation;
    ++redirects;
    // The handler is copied before the call, so it stays alive even if the handler sets a new one.
    if (onLocationChange) {
        const auto handler = onLocationChange;
        handler(url);
    }
    // The handler may have called Abort.
    if (abortRequested)
        End(HttpFailure::Aborted, CURLE_OK);
    else
        Begin();
}

// Records how the request ended, makes the client idle and fires request-done.
void HttpClient::Transfer::End(HttpFailure how, CURLcode result) {
    Detach();
    failure = how;
    // An abort reports status 404 with the fixed reason text, whatever the server sent.
    if (how == HttpFailure::Aborted) {
        status = 404;
        reason = "Connection aborted on request";
        errorText = reason;
    } else if (how == HttpFailure::Malformed) {
        errorText = malformed;
    } else if (how != HttpFailure::None) {
        // libcurl's detailed message is preferred over the generic text of the code.
        errorText = curlError[0] != '\0' ? curlError : curl_easy_strerror(result);
        long proxyAnswer = 0;
        // With no response status, the proxy's answer to CONNECT is used, such as 407 when the
        // proxy refuses the tunnel.
        if (status == 0 &&
            curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &proxyAnswer) == CURLE_OK)
            status = static_cast<int>(proxyAnswer);
    }
    rangeBegin = rangeEnd = -1;
    // Idle before the handler runs, so the handler can start the next request.
    busy = false;
    if (onRequestDone) {
        const auto handler = onRequestDone;
        handler();
    }
}

void HttpClient::Transfer::Detach() {
    if (attached)
        curl_multi_remove_handle(multi, easy);
    attached = false;
}

// The location to go on to when the response just read is a redirect that
// the client follows.
std::optional<std::string> HttpClient::Transfer::RedirectTarget() const {
    if (!IsFollowedRedirect(status) || redirects >= kMaxRedirects)
        return std::nullopt;
    // A relative Location is resolved against the current URL; a target that is not HTTP ends the
    // chain with this response.
    const auto target = ResolveLocation(url, head.Value("Location"));
    if (!target || !IsHttpUrl(*target))
        return std::nullopt;
    return target;
}

size_t HttpClient::Transfer::OnHeaderLine(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    // Returning less than length makes libcurl stop the transfer with a write error.
    if (transfer.abortRequested)
        return 0;
    // Trailer lines after a chunked body belong to no header block.
    if (transfer.headersComplete || transfer.head.Add({data, length}) != HttpHeaderBlock::Line::End)
        return length;
    // Reached only at the blank line that ends a header block.
    transfer.status = transfer.head.Status();
    transfer.reason = transfer.head.Reason();
    if (transfer.status >= 100 && transfer.status < 200)
        return length; // an interim answer; the final one follows
    transfer.headersComplete = true;
    // Without one length the body's end is unknown (and a proxy may have
    // cut it elsewhere): nothing of it is taken, and the connection, whose
    // next byte is uncertain, is closed with the request.
    if (const auto lengths = transfer.head.DisagreeingLengths()) {
        transfer.malformed = "conflicting lengths (Content-Length: " + *lengths + ")";
        return 0;
    }
    if (const auto target = transfer.RedirectTarget()) {
        // Stop reading this response; Complete() goes on at the new location.
        transfer.nextLocation = *target;
        return 0;
    }
    if (transfer.onHeaderEnd) {
        const auto handler = transfer.onHeaderEnd;
        handler();
    }
    // The handler may have called Abort.
    return transfer.abortRequested ? 0 : length;
}

size_t HttpClient::Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    if (transfer.abortRequested)
        return 0;
    // A refusing sink ends the request as HttpFailure::Sink.
    if (transfer.sink && !transfer.sink(data, length)) {
        transfer.sinkRefused = true;
        return 0;
    }
    // The handler gets the size of each piece, not a running total.
    if (transfer.onDocumentData)
        transfer.onDocumentData(length);
    return transfer.abortRequested ? 0 : length;
}

HttpClient::HttpClient() : transfer_(std::make_unique<Transfer>()) {}
HttpClient::~HttpClient() = default;

void HttpClient::SetUrl(const std::string& url) {
    transfer_->url = url;
    // Resets the login origin as well, so credentials go to this URL's origin.
    transfer_->loginOrigin = url;
}
const std::string& HttpClient::Url() const {
    return transfer_->url;
}
void HttpClient::SetUser(const std::string& user) {
    transfer_->user = user;
}
void HttpClient::SetPassword(const std::string& password) {
    transfer_->password = password;
}
void HttpClient::SetProxy(const std::string& host) {
    transfer_->proxy = host;
}
void HttpClient::SetProxyPort(int port) {
    transfer_->proxyPort = port;
}
void HttpClient::SetProxyUser(const std::string& user) {
    transfer_->proxyUser = user;
}
void HttpClient::SetProxyPassword(const std::string& password) {
    transfer_->proxyPassword = password;
}
void HttpClient::SetUserAgent(const std::string& userAgent) {
    transfer_->userAgent = userAgent;
}
void HttpClient::SetTrust(const HttpTrust& trust) {
    transfer_->trust = trust;
}
void HttpClient::SetReferer(const std::string& referer) {
    transfer_->referer = referer;
}
void HttpClient::SetRangeBegin(int64_t begin) {
    transfer_->rangeBegin = begin;
}
void HttpClient::SetRangeEnd(int64_t end) {
    transfer_->rangeEnd = end;
}
int64_t HttpClient::RangeBegin() const {
    return transfer_->rangeBegin;
}
int64_t HttpClient::RangeEnd() const {
    return transfer_->rangeEnd;
}
void HttpClient::SetReceiveSink(Sink sink) {
    transfer_->sink = std::move(sink);
}

void HttpClient::SetOnHeaderEnd(std::function<void()> handler) {
    transfer_->onHeaderEnd = std::move(handler);
}
void HttpClient::SetOnDocumentData(std::function<void(std::size_t)> handler) {
    transfer_->onDocumentData = std::move(handler);
}
void HttpClient::SetOnRequestDone(std::function<void()> handler) {
    transfer_->onRequestDone = std::move(handler);
}
void HttpClient::SetOnLocationChange(std::function<void(const std::string&)> handler) {
    transfer_->onLocationChange = std::move(handler);
}

// False while a request runs.
bool HttpClient::Head() {
    return transfer_->Start(true);
}
bool HttpClient::Get() {
    return transfer_->Start(false);
}
void HttpClient::Pump(int maxWaitMs) {
    transfer_->Pump(maxWaitMs);
}

// Only sets the flag and wakes the poll; the next Pump ends the request and fires request-done.
// Does nothing while idle.
void HttpClient::Abort() {
    if (!transfer_->busy)
        return;
    transfer_->abortRequested = true;
    curl_multi_wakeup(transfer_->multi);
}

bool HttpClient::IsIdle() const {
    return !transfer_->busy;
}
int HttpClient::StatusCode() const {
    return transfer_->status;
}
const std::string& HttpClient::ReasonPhrase() const {
    return transfer_->reason;
}
HttpFailure HttpClient::Failure() const {
    return transfer_->failure;
}
const std::string& HttpClient::ErrorText() const {
    return transfer_->errorText;
}
// These read the head of the last response received.
const std::vector<std::string>& HttpClient::HeaderLines() const {
    return transfer_->head.Lines();
}
std::string HttpClient::HeaderValue(std::string_view name) const {
    return transfer_->head.Value(name);
}
std::optional<int64_t> HttpClient::ContentLength() const {
    return transfer_->head.ContentLength();
}
std::optional<HttpByteRange> HttpClient::ContentRange() const {
    return transfer_->head.ContentRange();
}
bool HttpClient::AcceptsByteRanges() const {
    return transfer_->head.AcceptsByteRanges();
}

} // namespace karvelo
