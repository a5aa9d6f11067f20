#pragma once

#include "engine/ProtocolSession.h"
#include "engine/WebThread.h"
#include "net/HttpClient.h"

#include <algorithm>
#include <optional>

namespace karvelo {

// A check (HEAD, following one redirect) or one download attempt (GET into
// the staging file, with resume and truncation ranges) over HTTP or HTTPS.
// An upload over HTTP transfers nothing.
class TWebThread::HttpSession final : public ProtocolSession {
public:
    explicit HttpSession(TWebThread& worker) : w_(worker) {}
    ~HttpSession() override { Abort(); }

    Outcome Check() override;
    Outcome Download() override;
    Outcome Upload() override { return Ended(false); }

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

    TWebThread& w_;
    HttpClient client_;
    int status_ = -1; // of the last request that ended
    bool headersDone_ = false;
    // The length a partial answer gave the file when it differs from the
    // task's: the file changed on the server.
    std::optional<int64_t> changedSize_;
};

} // namespace karvelo
