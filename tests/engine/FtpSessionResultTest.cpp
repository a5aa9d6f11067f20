// What an FTP session hands back to its worker, seen through a host that
// records what it is told: an upload's new address and the overwrite it
// dealt with travel in the attempt's result, and the session's own closing
// line gives way to one the worker showed.
#include "engine/FtpSession.h"
#include "engine/ProcessWide.h"
#include "engine/StagingFile.h"
#include "engine/UrlHelpers.h"
#include "support/FtpPeers.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

// A session host that runs each request to its end and shows progress on
// its own copy of the task, as the worker does.
class RecordingSessionHost final : public SessionHost {
public:
    // The task the session reads through Task(); ShowProgress writes the current size into it.
    TOptions task;
    TOptions settings;
    TServerItem item;
    RequestState request;
    StagingFile staging;
    // Must point at the live session before a request runs, because RunWatchdog pumps it; Upload()
    // and the download test set it right after building the session.
    ProtocolSession* session = nullptr;
    std::vector<std::string> lines;
    // Returned by ConfirmSize; the download test sets it false to play a size check that stopped
    // the download.
    bool sizeConfirmed = true;
    // Returned by ClosingLineShown; in the download test it decides whether the session adds its
    // own Disconnected line.
    bool closingLineShown = false;
    int64_t resumeFrom = 0;
    int64_t targetSize = -1;
    int64_t transferred = 0;

    bool Saw(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    const TOptions& Task() const override { return task; }
    const TOptions& Settings() const override { return settings; }
    TServerItem& Item() override { return item; }
    RequestState& Request() override { return request; }
    bool Terminated() const override { return false; }
    void ReportStatus(const std::string& text, bool) override { lines.push_back(text); }
    void ReportCheckFailure(const Outcome&, CheckFor) override { lines.push_back("check failed"); }
    bool ClosingLineShown() const override { return closingLineShown; }
    void WaitOnline() override {}
    void Pause(int64_t) override {}
    void ClaimHostWaiting(const std::string&) override {}
    // Gives each request a 5-second limit and opens the staging file at the save path from
    // resumeFrom; false when that file cannot be made.
    bool BeginDownload() override {
        request.timeoutSecs = 5;
        return staging.Create(task.SaveToFile(), resumeFrom);
    }
    StagingFile& Staging() override { return staging; }
    int64_t ResumeFrom() const override { return resumeFrom; }
    void SetResumeFrom(int64_t offset) override { resumeFrom = offset; }
    int64_t TargetSize() const override { return targetSize; }
    const std::string& AttemptPrefix() const override { return prefix_; }
    bool ConfirmSize() override { return sizeConfirmed; }
    void SizeChanged(int64_t) override {}
    // Runs the request on the calling thread: done is cleared, a start that fails marks it done at
    // once, and otherwise the session is pumped in steps of 20 until it reports done or the
    // no-data timer runs out.
    void RunWatchdog(const std::function<bool()>& startRequest, bool) override {
        request.done = false;
        if (!startRequest()) {
            request.done = true;
            return;
        }
        request.ArmNoData();
        while (!request.done && !request.noData.Passed())
            session->Pump(20);
    }
    // Renewing the timer keeps RunWatchdog pumping while bytes arrive; transferredNow is taken as
    // a running total, not a step.
    bool OnData(int64_t transferredNow) override {
        request.noData.Renew();
        transferred = transferredNow;
        return false;
    }
    void FlushStaging() override { staging.FlushOut(); }
    // For example, a resume from 20000 with 30000 bytes transferred shows 50000.
    void ShowProgress() override { task.SetCurrentSize(resumeFrom + transferred); }

private:
    // The prefix of the only attempt, matching the worker's "1/1" lines.
    std::string prefix_ = "1/1 ";
};

class FtpSessionResultTest : public ::testing::Test {
protected:
    test::TempDir served;
    test::TempDir local;
    const std::string content = std::string(50000, 'k');
    RecordingSessionHost host;

    void SetUp() override {
        Globals().Online = true;
        host.settings.SetPassive(true);
        host.task.SetPassive(true);
        host.task.SetRetryConnect(0);
        // up.bin holds the 50000 bytes and is the source of every upload here; the download test
        // points the save path elsewhere.
        host.task.SetSaveToFile(local.Write("up.bin", content).string());
        host.request.timeoutSecs = 5;
    }
    void Aim(int port, const std::string& name) {
        host.item.SetServer("ftp://127.0.0.1:" + std::to_string(port) + "/" + name);
        host.item.SetPort(port);
        host.item.SetUser(test::PyFtpdPeer::kUser);
        host.item.SetPassword(test::PyFtpdPeer::kPassword);
    }
    AttemptResult Upload() {
        FtpSession session(host);
        host.session = &session;
        host.targetSize = static_cast<int64_t>(content.size());
        return session.Upload();
    }
};

TEST_F(FtpSessionResultTest, AnUploadHandsBackTheOverwriteItDealtWith) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    struct Case {
        TOverwrite overwrite;
        bool force;
        bool newName;
    };
    // Delete with force replaces the file under its own name, rename with force stores under a new
    // name, and rename without force overwrites nothing.
    for (const Case& c :
         {Case{TOverwrite::ovDelete, true, false}, Case{TOverwrite::ovRename, true, true},
          Case{TOverwrite::ovRename, false, false}}) {
        // The enum value times ten plus force gives each case its own label.
        SCOPED_TRACE(static_cast<int>(c.overwrite) * 10 + c.force);
        // The old 17-byte file is written again each time, since each case leaves a different file
        // behind.
        served.Write("a.zip", "older and shorter");
        host.task.SetOverWrite(c.overwrite);
        host.task.SetForceOverwrite(c.force);
        Aim(server.Port(), "a.zip");
        const AttemptResult result = Upload();
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Done);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.overwriteDone, c.force);
        EXPECT_EQ(host.task.ForceOverwrite(), c.force) << "the worker applies the result";
        const std::string stored = c.newName ? UrlFileName(result.newAddress) : "a.zip";
        EXPECT_EQ(result.newAddress.empty(), !c.newName);
        // The item goes on at the new name; the task follows once the worker applies it.
        EXPECT_EQ(UrlFileName(host.item.Server()), stored);
        // Without an overwrite the upload goes on at the end of the old file.
        const std::string expected = c.force ? content : "older and shorter" + content.substr(17);
        EXPECT_TRUE(test::ReadFileBytes(served.path() / stored) == expected) << stored;
    }
}

TEST_F(FtpSessionResultTest, ARemoteFileAlreadyWholeEndsTheUploadWithItsOwnLine) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    // The remote file already matches the local one in size and bytes.
    served.Write("up.bin", content);
    Aim(server.Port(), "up.bin");
    const AttemptResult result = Upload();
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.statusShown);
    EXPECT_FALSE(host.Saw("Disconnected"));
}

TEST_F(FtpSessionResultTest, ADownloadSaysDisconnectedUnlessTheWorkerShowedTheClosingLine) {
    test::PyFtpdPeer server(served.path());
    ASSERT_TRUE(server.Started());
    served.Write("file.bin", content);
    host.task.SetSaveToFile((local.path() / "file.bin").string());
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        host.lines.clear();
        Aim(server.Port(), "file.bin");
        // The size check found the file gone and said so, or stopped quietly.
        host.sizeConfirmed = false;
        host.closingLineShown = shown;
        FtpSession session(host);
        host.session = &session;
        const AttemptResult result = session.Download();
        EXPECT_FALSE(result.statusShown);
        // The session writes Disconnected only when the worker has not shown a closing line.
        EXPECT_EQ(host.Saw("Disconnected"), !shown);
    }
}

} // namespace
} // namespace karvelo
