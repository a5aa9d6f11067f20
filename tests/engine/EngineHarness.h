#pragma once

#include "core/PlainTaskLists.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace karvelo::test {

// Task lists that record every status line, with settings fit for tests
// (no pauses, short time-outs), running workers to their end.
class RecordingHost : public PlainTaskLists {
public:
    struct Line {
        std::string text;
        bool error;
    };
    std::vector<Line> lines;
    // The addresses a search opened in the web browser.
    std::vector<std::string> opened;

    RecordingHost();
    void StatusChanged(const TOptions& task) override {
        lines.push_back({task.Status(), task.Error()});
    }
    void OpenInBrowser(const std::string& url) override { opened.push_back(url); }
    // A download task made from the settings, saving into file.
    TOptions& AddDownload(const std::string& url, const std::string& file);
    // Runs the task on a worker until the run ends (or the time runs out).
    std::string Run(TOptions& task, std::chrono::seconds timeout = std::chrono::seconds(60));
    // Stops every worker; true when all have ended within the time.
    bool StopAll(std::chrono::seconds timeout);
    bool Saw(const std::string& text) const;
    // The status lines so far, one a line, for failure messages.
    std::string Transcript() const;
};

// Bytes that differ from position to position, so that misplaced bytes show.
std::string Pattern(size_t size);

// A worker test: a served folder holding "file.bin" (content), a downloads
// folder, and a recording host, with the machine online.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(size_t size = 300000) : content(Pattern(size)) {}
    void SetUp() override;

    std::string Local(const std::string& name = "file.bin") const {
        return (downloads / name).string();
    }
    std::string LocalBytes(const std::string& name = "file.bin") const {
        return ReadFileBytes(downloads / name);
    }

    TempDir served;
    TempDir downloads;
    std::string content;
    RecordingHost host;
};

} // namespace karvelo::test
