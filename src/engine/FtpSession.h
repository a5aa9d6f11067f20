#pragma once

#include "engine/ProtocolSession.h"
#include "engine/SessionHost.h"
#include "engine/SinkStream.h"
#include "net/FtpClient.h"

#include <string>

namespace karvelo {

// A check (login, restart probe, folder, type, size), one download attempt
// (REST and RETR into the staging file) or one upload attempt (APPE from the
// remote file's size, or STOR after deleting or renaming the remote file)
// over FTP. The
// worker's own loops drive the client; only the worker's thread touches it.
class FtpSession final : public ProtocolSession {
public:
    explicit FtpSession(SessionHost& host);
    ~FtpSession() override { client_.Abort(); }

    AttemptResult Check() override;
    AttemptResult Download() override;
    AttemptResult Upload() override;

    void Pump(int maxWaitMs) override { client_.Pump(maxWaitMs); }
    // The client closes everything at once and sends no request-done event,
    // so the request counts as done here.
    void Abort() override;
    // The worker's loops see the terminated flag and abort the client.
    void Interrupt() override {}
    // FTP speeds count the interval one millisecond longer.
    int64_t SpeedInterval(int64_t elapsedMs) const override { return elapsedMs + 1; }

private:
    Outcome Ended(bool ok) const;
    AttemptResult Result(bool ok) const;
    void Configure();
    void OnDone(FtpRequest request, bool error);
    // Waits for the end of the running request, within the no-data time-out.
    void Wait();
    bool Login();
    // Enters the folders of the item's URL one after another; false when
    // one is refused (the status says why) or the run was stopped.
    bool ChangeFolder();
    bool EnterFolder();
    void SetTransferType();
    void RenameTarget();
    void Fetch();
    bool Send();

    SessionHost& w_;
    FtpClient client_;
    SinkStream staging_;
    std::string file_;      // the remote name of the transfer, decoded
    int status_ = -1;       // reply code of the last request that ended
    bool failed_ = false;   // the last request ended with an error
    bool recording_ = true; // request-done events set the two above
    AttemptResult result_;  // what the attempt came to besides its outcome
};

} // namespace karvelo
