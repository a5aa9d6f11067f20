#pragma once

#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "model/ProgramPaths.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/FakeDialUp.h"
#include "support/PeerProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace karvelo::test {

// A program folder with a Running list, and the real main window on it.
class WindowFixture : public ::testing::Test {
protected:
    TempDir home;
    ScriptedPrompter prompter;
    std::unique_ptr<TLogoAppForm> window;

    // A server that takes connections and never answers, so that workers
    // downloading from it keep running until they are stopped.
    int silentPeer = -1;
    int silentPort = 0;

    WindowFixture() {
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1); // autostart entries
        silentPeer = ListenOnLoopback(silentPort, 64);
    }
    ~WindowFixture() override {
        window.reset();
        SetProgramFolder(""); // the window set it to this test's folder
        ::close(silentPeer);
    }

    // A download task from the silent server.
    std::unique_ptr<TOptions> Download(const std::string& name) const {
        auto task = std::make_unique<TOptions>();
        ApplyFirstRunSettings(*task);
        task->SetTaskType(TTaskType::tskDownload);
        task->SetWebAddress("http://127.0.0.1:" + std::to_string(silentPort) + "/" + name);
        task->SetSaveToFile((home / name).string());
        task->SetEnabled(true);
        return task;
    }

    void WriteRunning(const std::vector<TOptions*>& tasks) {
        TaskStore(home.path().string() + "/", prompter)
            .SaveTaskList(TaskStore::kRunning, tasks, true);
    }
    // Downloads of the named files as the Running list.
    void WriteRunningDownloads(const std::vector<std::string>& names) {
        std::vector<std::unique_ptr<TOptions>> tasks;
        std::vector<TOptions*> raw;
        for (const std::string& name : names) {
            tasks.push_back(Download(name));
            raw.push_back(tasks.back().get());
        }
        WriteRunning(raw);
    }

    // The window never dials, powers off or plays through the machine: it
    // gets the fakes below.
    FakeDialUp* dialUp = nullptr;
    FakePowerOff* powerOff = nullptr;
    FakeSoundPlayer* soundPlayer = nullptr;

    void Open(const std::vector<std::string>& parameters = {}) {
        window = std::make_unique<TLogoAppForm>(home.path().string() + "/", prompter, parameters);
        auto fakeDialUp = std::make_unique<FakeDialUp>();
        auto fakePowerOff = std::make_unique<FakePowerOff>();
        auto fakeSoundPlayer = std::make_unique<FakeSoundPlayer>();
        dialUp = fakeDialUp.get();
        powerOff = fakePowerOff.get();
        soundPlayer = fakeSoundPlayer.get();
        window->SetFacilities(
            {std::move(fakeDialUp), std::move(fakePowerOff), std::move(fakeSoundPlayer)});
    }

    // Processes events until done() holds (at most 10 s).
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    int CountState(TStanURL state) {
        int count = 0;
        for (int row = 0; row < window->ListRunning().RowCount(); ++row)
            count += Task(row).State() == state ? 1 : 0;
        return count;
    }

    void SelectAll() { window->ListRunning().selectAll(); }
    // Adds the task to the window's Running list; its row.
    int AddRunning(std::unique_ptr<TOptions> task) {
        int row = -1;
        window->Lists().Change(
            [&](TaskLists::Edit& edit) { row = edit.Add(TaskListKind::Running, std::move(task)); });
        return row;
    }
    TOptions& Task(int row) { return *window->ListRunning().TaskAt(row); }
};

} // namespace karvelo::test
