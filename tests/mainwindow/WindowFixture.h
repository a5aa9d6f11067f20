#pragma once

#include "mainwindow/FinishedPage.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "model/ProgramPaths.h"
#include "platform/UserNames.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/FakeDialUp.h"
#include "support/PeerProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace karvelo::test {

// A program folder with a Running list, and the real main window on it.
// Everything the window reaches outside the process is the test's own: its
// filter blocks and instance name carry the process and test, its settings,
// cache, trash and autostart entries live below the test's folder.
class WindowFixture : public ::testing::Test {
protected:
    TempDir home;
    ScriptedPrompter prompter;
    std::unique_ptr<TLogoAppForm> window;
    // The test's own part of the names: its process and a count.
    std::string ownName = OwnName();
    CaptureBlocks blocks{kToKarveloBlock + ownName, kFromKarveloBlock + ownName};

    // How the window's dialogs are answered, its clock, tray and launchers:
    // tests change them at any time; an empty one leaves it to the desktop's
    // (a modal dialog, the wall clock, the system tray, Lumetrix, the shell).
    std::function<bool(QDialog&)> runDialog = RunModal<QDialog>;
    std::function<bool(TDlgDeleteTask&)> runDeleteDialog = RunModal<TDlgDeleteTask>;
    std::function<bool(TDlgRunProperties&)> runTaskDialog = RunModal<TDlgRunProperties>;
    std::function<bool(TDlgScheduleAll&)> runScheduleDialog = RunModal<TDlgScheduleAll>;
    AskExistingFile askExistingFile; // empty: every question is cancelled
    WindowContext::Clock clock;
    std::function<bool()> trayAvailable;
    WindowContext::ViewerLauncher viewerLauncher;
    WindowContext::PageOpener pageOpener;
    std::function<std::vector<InstalledBrowser>()> installedBrowsers;

    // A server that takes connections and never answers, so that workers
    // downloading from it keep running until they are stopped.
    int silentPeer = -1;
    int silentPort = 0;

    WindowFixture() {
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1); // autostart entries
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);     // the trash
        silentPeer = ListenOnLoopback(silentPort, 64);
    }
    ~WindowFixture() override {
        window.reset();
        SetProgramFolder(""); // the window set it to this test's folder
        ::close(silentPeer);
        for (const std::string& block : {blocks.toKarvelo, blocks.fromKarvelo})
            ::shm_unlink(("/" + block).c_str());
    }

    // The window's context: the desktop's, with the test's names, the
    // fakes below and the test's answers.
    WindowContext TestContext() {
        WindowContext context = DesktopWindowContext(home.path().string() + "/");
        context.instanceName = "karvelo" + ownName;
        context.blocks = blocks;
        auto fakeDialUp = std::make_unique<FakeDialUp>();
        auto fakePowerOff = std::make_unique<FakePowerOff>();
        auto fakeSoundPlayer = std::make_unique<FakeSoundPlayer>();
        dialUp = fakeDialUp.get();
        powerOff = fakePowerOff.get();
        soundPlayer = fakeSoundPlayer.get();
        context.dialUp = std::move(fakeDialUp);
        context.powerOff = std::move(fakePowerOff);
        context.soundPlayer = std::move(fakeSoundPlayer);
        context.browserFinder =
            std::make_unique<TestBrowsers>(installedBrowsers, std::move(context.browserFinder));
        context.runDialog = Through(runDialog, {});
        context.runDeleteDialog = Through(runDeleteDialog, {});
        context.runTaskDialog = Through(runTaskDialog, {});
        context.runScheduleDialog = Through(runScheduleDialog, {});
        context.askExistingFile =
            Through(askExistingFile, AskExistingFile([](const std::string&, int64_t) {
                        return ExistingFileChoice::Cancel;
                    }));
        context.clock = Through(clock, std::move(context.clock));
        context.trayAvailable = Through(trayAvailable, std::move(context.trayAvailable));
        context.viewerLauncher = Through(viewerLauncher, std::move(context.viewerLauncher));
        context.pageOpener = Through(pageOpener, std::move(context.pageOpener));
        return context;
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
        window = std::make_unique<TLogoAppForm>(TestContext(), prompter, parameters);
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

    // The window's controls by name; a missing label reads as such.
    QString Label(const char* name) const {
        auto* label = window->findChild<QLabel*>(name);
        return label ? label->text() : QString("<missing %1>").arg(name);
    }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
    QTabWidget* Pages() const { return window->findChild<QTabWidget*>("PageControl"); }
    void SelectAll() { window->ListRunning().selectAll(); }
    // Adds the task to the window's Running list; its row.
    int AddRunning(std::unique_ptr<TOptions> task) {
        int row = -1;
        window->Lists().Change(
            [&](TaskLists::Edit& edit) { row = edit.Add(TaskListKind::Running, std::move(task)); });
        return row;
    }
    TOptions& Task(int row) { return *window->ListRunning().TaskAt(row); }

private:
    static std::string OwnName() {
        static std::atomic<int> count{0};
        return ".test" + std::to_string(::getpid()) + "." + std::to_string(++count);
    }
    // Calls the test's function while it has one, else the desktop's (when
    // one is given).
    template <typename R, typename... A>
    static std::function<R(A...)> Through(const std::function<R(A...)>& test,
                                          std::function<R(A...)> own) {
        return [&test, own = std::move(own)](A... args) -> R {
            return test || !own ? test(std::forward<A>(args)...) : own(std::forward<A>(args)...);
        };
    }
    // The browsers the test lists, else the machine's.
    class TestBrowsers : public BrowserFinder {
    public:
        TestBrowsers(const std::function<std::vector<InstalledBrowser>()>& listed,
                     std::unique_ptr<BrowserFinder> machine)
            : listed_(listed), machine_(std::move(machine)) {}
        std::vector<InstalledBrowser> Installed() const override {
            return listed_ ? listed_() : machine_->Installed();
        }

    private:
        const std::function<std::vector<InstalledBrowser>()>& listed_;
        std::unique_ptr<BrowserFinder> machine_;
    };
};

} // namespace karvelo::test
