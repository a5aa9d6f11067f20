/*
 * Builds the shared worker-test setup: each test's served folder gets file.bin and the process is
 * marked online, and RecordingHost fixes quick settings that every task made by AddDownload
 * copies. Run starts one task, pumps events until the dispatcher no longer reports it busy, stops
 * all workers if time ran out, always shuts the dispatcher down, and returns the last status line.
 */
#include "engine/EngineHarness.h"

#include "engine/ProcessWide.h"

#include <algorithm>

namespace karvelo::test {

void EngineTest::SetUp() {
    served.Write("file.bin", content);
    Globals().Online = true;
}

RecordingHost::RecordingHost() {
    settings.SetMaxConnections(4);
    settings.SetRetryConnect(1);
    settings.SetDelayConnect(0);
    settings.SetRetryDownl(3);
    settings.SetDelayDownl(0);
    settings.SetTimeoutResume(5);
    settings.SetTimeoutNoResume(5);
    settings.SetHttpMaxConnections(2);
    settings.SetFtpMaxConnections(1);
    settings.SetInternetSpeed(2);
    settings.SetIdentify("Karvelo tests");
}

TOptions& RecordingHost::AddDownload(const std::string& url, const std::string& file) {
    auto task = std::make_unique<TOptions>();
    task->CopyFrom(&settings);
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress(url);
    task->SetSaveToFile(file);
    task->SetSize(-1);
    return AddRunning(std::move(task));
}

std::string RecordingHost::Run(TOptions& task, std::chrono::seconds timeout) {
    Start(task);
    // A task still busy at the time-out is stopped rather than left running, and StopAll waits up
    // to the same length again for the workers to end.
    if (!PumpUntil([&] { return !Dispatcher().IsBusy(task); }, timeout))
        StopAll(timeout);
    Dispatcher().Shutdown();
    // Empty when no status line was recorded.
    return lines.empty() ? std::string() : lines.back().text;
}

bool RecordingHost::StopAll(std::chrono::seconds timeout) {
    for (TOptions* task : Running())
        Dispatcher().StopTask(*task);
    return PumpUntil([&] { return Dispatcher().WorkersEnded(); }, timeout);
}

bool RecordingHost::Saw(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}

std::string RecordingHost::Transcript() const {
    std::string text;
    for (const Line& l : lines)
        text += (l.error ? "E " : "  ") + l.text + "\n";
    return text;
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        // Each byte is bits 16 to 23 of a 32-bit state stepped with wraparound from a fixed seed,
        // so equal sizes always give equal bytes.
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

} // namespace karvelo::test
