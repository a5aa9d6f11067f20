// The real karvelo program: started on a program folder whose Running list
// holds three downloads marked to run at program start.
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/NginxPeer.h"
#include "support/PeerProcess.h"
#include "support/ProgramEnvironment.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

const std::string kProgram = KARVELO_BINARY_DIR "/src/apps/karvelo/karvelo";

// Whether a second start ends within 10 s, answered by the first.
bool SecondStartAnswered(const std::map<std::string, std::string>& env) {
    test::PeerProcess second({kProgram}, env);
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!second.Running())
            return true;
    }
    return false;
}

// Whether the program listens for later starts (its socket is there).
bool ListensForLaterStarts(const test::TempDir& home) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(home / "run", ec))
        if (entry.is_socket(ec))
            return true;
    return false;
}

// A new user's first start: an empty program folder, no settings and no
// lists. The program comes up, keeps running and answers a second start.
TEST(KarveloEndToEnd, FirstStartOnAnEmptyProgramFolder) {
    test::TempDir home;
    fs::create_directories(home / "program");
    const auto env = test::ProgramEnvironment(home, (home / "program").string() + "/", "offscreen");
    test::PeerProcess program({kProgram}, env, (home / "karvelo.log").string());
    bool listening = false;
    for (int i = 0; i < 100 && !listening; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        listening = ListensForLaterStarts(home);
    }
    ASSERT_TRUE(listening) << test::ReadFileBytes(home / "karvelo.log");
    // Past the splash window's time, start-up is over.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(program.Running()) << test::ReadFileBytes(home / "karvelo.log");
    EXPECT_TRUE(SecondStartAnswered(env));
    EXPECT_TRUE(program.Running()) << test::ReadFileBytes(home / "karvelo.log");
}

TEST(KarveloEndToEnd, TasksMarkedToRunAtStartDownloadAndMoveToFinished) {
    test::TempDir home;
    test::TempDir served;
    const std::string names[] = {"one.bin", "two.bin", "three.bin"};
    for (size_t i = 0; i < 3; ++i)
        served.Write(names[i], std::string(150000 + 1000 * i, static_cast<char>('a' + i)));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started());

    const std::string folder = home.path().string() + "/";
    test::ScriptedPrompter prompter;
    TaskStore store(folder, prompter);
    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetStart(TStart::startNowAll);
    settings.SetDelayDownl(0);
    settings.SetDelayConnect(0);
    // All three from one host at once: none waits for a free connection.
    settings.SetHttpMaxConnections(3);
    ASSERT_TRUE(store.SaveSettings(settings, {}));
    TaskList tasks;
    std::vector<TOptions*> rows;
    for (const std::string& name : names) {
        auto task = std::make_unique<TOptions>();
        task->CopyFrom(&settings);
        task->SetTaskType(TTaskType::tskDownload);
        task->SetWebAddress(nginx.Url(name));
        task->SetSaveToFile((home / "downloads" / name).string());
        task->SetEnabled(true);
        task->SetStart(TStart::startNowAll);
        rows.push_back(task.get());
        tasks.push_back(std::move(task));
    }
    ASSERT_TRUE(store.SaveTaskList(TaskStore::kRunning, rows, true));

    const auto env = test::ProgramEnvironment(home, folder, "offscreen");
    test::PeerProcess program({kProgram}, env, (home / "karvelo.log").string());

    // The downloads wait for the start-up delay, then run side by side.
    TaskList finished;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
        test::ScriptedPrompter quiet;
        finished = TaskStore(folder, quiet).LoadTaskList(TaskStore::kFinished);
        if (finished.size() == 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(finished.size(), 3u) << test::ReadFileBytes(home / "karvelo.log");
    for (const auto& task : finished)
        EXPECT_EQ(task->Status(), "Finished") << task->WebAddress();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(test::ReadFileBytes(home / "downloads" / names[i]) ==
                    test::ReadFileBytes(served / names[i]))
            << names[i];

    // Still responsive: a second start is answered by the first and ends.
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(SecondStartAnswered(env));
    EXPECT_TRUE(program.Running());
}

} // namespace
} // namespace karvelo
