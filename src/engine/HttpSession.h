#pragma once

#include "engine/ProtocolSession.h"
#include "engine/SessionHost.h"
#include "net/HttpClient.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace karvelo {

// A check (HEAD, following one redirect) or one download attempt (GET into
// the staging file, with resume and truncation ranges) over HTTP or HTTPS.
// An upload over HTTP transfers nothing.
class HttpSession final : public ProtocolSession {
public:
    explicit HttpSession(SessionHost& host) : w_(host) {}
    ~HttpSession() override { Abort(); }

    AttemptResult Check() override;
    AttemptResult Download() override;
    AttemptResult Upload() override { return Result(false); }
    // A GET of the item's address, its body written to out: a search
    // engine's result page. Done when a whole successful answer arrived.
    AttemptResult FetchPage(std::FILE* out);

    void Pump(int maxWaitMs) override { client_.Pump(maxWaitMs); }
    // Aborts and waits until the client is idle; request-done fires meanwhile.
    void Abort() override;
    void Interrupt() override { client_.Abort(); }
    int64_t SpeedInterval(int64_t elapsedMs) const override {
        return std::max<int64_t>(1, elapsedMs);
    }

private:
    void Configure();
    void WaitIdle();
    void OnHeaders();
    void OnRedirect(const std::string& location);
    void OnDownloadHeaders();
    // Asks for the headers: with HEAD, or with a GET that ends at them.
    void HeaderRequest(bool get);
    Outcome Ended(bool ok) const;
    AttemptResult Result(bool ok) const;

    SessionHost& w_;
    HttpClient client_;
    int status_ = -1; // of the last request that ended
    bool headersDone_ = false;
    int64_t received_ = 0;      // body bytes of the running download
    bool limitReached_ = false; // the download stopped at the truncation limit
    std::string redirect_;      // the address the check was redirected to
    // The length a partial answer gave the file when it differs from the
    // task's: the file changed on the server.
    std::optional<int64_t> changedSize_;
};

} // namespace karvelo
