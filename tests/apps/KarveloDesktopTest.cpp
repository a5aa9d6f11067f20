// The real karvelo on an X server of the test's own, used only through the
// keyboard, the mouse and the clipboard, as a person would: a download typed
// into the new-task dialog, one copied while the clipboard is watched, an
// alternate address typed on the information panel, and the Local page's
// keys.
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/NginxPeer.h"
#include "support/PeerProcess.h"
#include "support/ProgramEnvironment.h"
#include "support/ScriptedPrompter.h"
#include "support/SearchEnginePeer.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace karvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kProgram = KARVELO_BINARY_DIR "/src/apps/karvelo/karvelo";

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// Test programs start their displays at the same time: each gets one of its
// own, which answers at once.
TEST(XvfbDisplay, DisplaysStartedAtOnceAreApartAndAnswer) {
    std::vector<std::unique_ptr<test::XvfbDisplay>> displays(3);
    std::vector<std::thread> starters;
    for (auto& display : displays)
        starters.emplace_back([&display] { display = std::make_unique<test::XvfbDisplay>(); });
    for (std::thread& starter : starters)
        starter.join();
    std::set<std::string> names;
    for (const auto& display : displays) {
        ASSERT_TRUE(display->Started());
        names.insert(display->Name());
        EXPECT_EQ(display->Run({"xdotool", "getdisplaygeometry"}).value_or("none"), "1280 900")
            << display->Name();
    }
    EXPECT_EQ(names.size(), displays.size());
}

class KarveloDesktop : public ::testing::Test {
protected:
    test::TempDir home;
    test::TempDir served;
    test::TempDir downloads;
    test::XvfbDisplay display;
    std::string folder = home.path().string() + "/";

    // Settings of a user who runs new tasks at once and watches the
    // clipboard for *.bin files (the toggle itself is switched by the test).
    void WriteSettings(const std::function<void(TOptions&)>& change = {}) {
        test::ScriptedPrompter prompter;
        TOptions settings;
        ApplyFirstRunSettings(settings);
        settings.SetStart(TStart::startNowAll);
        settings.SetStartNowNew(true);
        settings.SetStartPrevious(TStartPrevious::spAuto);
        settings.SetDelayDownl(0);
        settings.SetDelayConnect(0);
        settings.SetWorkDir(downloads.path().string());
        settings.MonitoredFiles() = {"Y*.bin"};
        if (change)
            change(settings);
        ASSERT_TRUE(TaskStore(folder, prompter).SaveSettings(settings, {}));
    }
    std::map<std::string, std::string> Environment() {
        auto env = test::ProgramEnvironment(home, folder, "xcb");
        env["DISPLAY"] = display.Name();
        return env;
    }
    // The Finished list as the program wrote it, once it holds count tasks.
    TaskList WaitForFinished(size_t count) {
        TaskList finished;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline && finished.size() < count) {
            std::this_thread::sleep_for(200ms);
            test::ScriptedPrompter quiet;
            finished = TaskStore(folder, quiet).LoadTaskList(TaskStore::kFinished);
        }
        return finished;
    }
    std::string Log() { return test::ReadFileBytes(home / "karvelo.log"); }
    // Ctrl+N on the main window and the address typed into the new task's
    // dialog, which stays open for the key the test presses next.
    void TypeNewTask(const std::string& window, const std::string& url) {
        const std::string dialog = OpenWith(window, {"ctrl+n"}, "New task");
        ASSERT_FALSE(dialog.empty()) << Log();
        ASSERT_TRUE(display.Focus(dialog));
        ASSERT_TRUE(display.Type(url));
    }
    // Presses the keys on the window until the window they open shows; the
    // one found, or empty. Without a window manager the focus may still be
    // on the closing splash window when the first keys go out on a busy
    // machine, so they are pressed again.
    std::string OpenWith(const std::string& window, const std::vector<std::string>& keys,
                         const std::string& title) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            display.Focus(window);
            for (const std::string& key : keys) {
                display.Key(key);
                std::this_thread::sleep_for(150ms);
            }
            const std::string opened = display.WaitForWindow(title, 5s);
            if (!opened.empty())
                return opened;
        }
        return {};
    }
    // Keeps a screenshot where KARVELO_SCREENSHOTS names a folder.
    void Keep(const std::string& name, const std::string& geometry = "900x560+0+0") {
        const fs::path shot = home / name;
        ASSERT_TRUE(display.Screenshot(shot, geometry));
        if (const char* keep = std::getenv("KARVELO_SCREENSHOTS"))
            fs::copy_file(shot, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
    // Waits for the program to end; its wait status, or nothing when it
    // still runs after the time.
    static std::optional<int> WaitForEnd(const test::PeerProcess& program,
                                         std::chrono::seconds time = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(program.Pid(), &status, WNOHANG) == program.Pid())
                return status;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }
};

// A newcomer's first download: nothing set up, Ctrl+N, the address, Enter.
TEST_F(KarveloDesktop, OnAFreshHomeTheFirstDownloadStartsAtOnce) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    served.Write("first.iso", RandomBytes(1 << 20, 7));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    fs::create_directories(home / "Downloads");
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    ASSERT_NO_FATAL_FAILURE(TypeNewTask(window, nginx.Url("first.iso")));
    Keep("first-download-dialog.png", "");
    ASSERT_TRUE(display.Key("Return"));

    const TaskList finished = WaitForFinished(1);
    ASSERT_EQ(finished.size(), 1u) << Log();
    // Kept short: the program folder holds the Downloads folder here.
    EXPECT_TRUE(finished[0]->SaveToFile().ends_with("Downloads/first.iso"));
    EXPECT_TRUE(test::ReadFileBytes(home / "Downloads/first.iso") ==
                test::ReadFileBytes(served / "first.iso"));
    std::this_thread::sleep_for(500ms);
    Keep("first-download-done.png");
}

// A favourite group made a moment before a logout or `kill` is kept, and
// the program ends in order instead of being killed.
TEST_F(KarveloDesktop, KillTermEndsInOrderAndKeepsANewFavouriteGroup) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    WriteSettings();
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    // Ctrl+Tab twice from the Running list to Favourites, then its menu's
    // "New &Group".
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, 400, 300));
    ASSERT_TRUE(display.Key("ctrl+Tab"));
    ASSERT_TRUE(display.Key("ctrl+Tab"));
    std::this_thread::sleep_for(300ms);
    const std::string dialog = OpenWith(window, {"alt+s", "g"}, "New favorites group");
    ASSERT_FALSE(dialog.empty()) << Log();
    ASSERT_TRUE(display.Focus(dialog));
    ASSERT_TRUE(display.Type("Linux images"));
    Keep("new-favourite-group.png", "");
    ASSERT_TRUE(display.Key("Return"));
    std::this_thread::sleep_for(500ms);

    ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    const std::optional<int> status = WaitForEnd(program);
    ASSERT_TRUE(status) << Log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    test::ScriptedPrompter quiet;
    const auto groups = TaskStore(folder, quiet).LoadFavourites();
    ASSERT_EQ(groups.size(), 1u) << Log();
    EXPECT_EQ(groups[0].name, "Linux images");
}

// Where no tray shows (no window manager, no tray here), File - Exit ends
// the program instead of hiding it for good.
TEST_F(KarveloDesktop, WithoutATrayExitEndsTheProgram) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    WriteSettings();
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();
    // File - Exit, pressed again while the program still runs (the first
    // keys may find no focus on a busy machine).
    std::optional<int> status;
    for (int attempt = 0; attempt < 3 && !status; ++attempt) {
        display.Focus(window);
        display.Key("alt+f");
        std::this_thread::sleep_for(300ms);
        if (attempt == 0)
            Keep("file-menu.png");
        display.Key("x");
        status = WaitForEnd(program, 7s);
    }
    ASSERT_TRUE(status) << "still running, invisible\n" << Log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

TEST_F(KarveloDesktop, DownloadsTypedIntoTheNewTaskDialogAndCopiedToTheClipboard) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    ASSERT_TRUE(display.Run({"xdotool", "version"})) << "xdotool";
    served.Write("typed.bin", RandomBytes(3 << 20, 1));
    served.Write("copied.bin", RandomBytes(700000, 2));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    WriteSettings();
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    // The main window, not the splash window before it.
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    // Ctrl+N, the address typed into the dialog, Enter for OK.
    ASSERT_NO_FATAL_FAILURE(TypeNewTask(window, nginx.Url("typed.bin")));
    ASSERT_TRUE(display.Key("Return"));

    TaskList finished = WaitForFinished(1);
    ASSERT_EQ(finished.size(), 1u) << Log();
    EXPECT_EQ(finished[0]->Status(), "Finished");
    EXPECT_EQ(finished[0]->SaveToFile(), (downloads / "typed.bin").string());
    EXPECT_TRUE(test::ReadFileBytes(downloads / "typed.bin") ==
                test::ReadFileBytes(served / "typed.bin"));

    // "Monitor &Clipboard" switched on from the Options menu (a click on the
    // list first, then the menu's keys), then a link copied elsewhere.
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, 400, 300));
    ASSERT_TRUE(display.Key("alt+o"));
    ASSERT_TRUE(display.Key("c"));
    display.SetClipboard(nginx.Url("copied.bin"));
    const std::string captured = display.WaitForWindow("New task", 10s);
    ASSERT_FALSE(captured.empty()) << Log();
    ASSERT_TRUE(display.Focus(captured));
    ASSERT_TRUE(display.Key("Return"));

    finished = WaitForFinished(2);
    ASSERT_EQ(finished.size(), 2u) << Log();
    // The Finished list keeps its order by name.
    EXPECT_EQ(finished[0]->SaveToFile(), (downloads / "copied.bin").string());
    EXPECT_TRUE(test::ReadFileBytes(downloads / "copied.bin") ==
                test::ReadFileBytes(served / "copied.bin"));
    EXPECT_TRUE(program.Running());
}

// Where the Info button, the panel's alternate tab and its edit box lie in
// the window placed at the screen's corner (no window manager runs).
constexpr int kInfoX = 563, kInfoY = 47;
constexpr int kAlternateTabX = 665, kAlternateTabY = 116;
constexpr int kAlternateEditX = 738, kAlternateEditY = 190;

TEST_F(KarveloDesktop, AnAddressTypedOnTheAlternatePageIsCompletedAndKept) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    WriteSettings();
    TOptions task;
    ApplyFirstRunSettings(task);
    task.SetTaskType(TTaskType::tskDownload);
    task.SetStart(TStart::startPlay); // waits for Run: nothing is fetched
    task.SetWebAddress("http://127.0.0.1:9/pub/file.zip");
    task.SetSaveToFile((downloads / "file.zip").string());
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(TaskStore(folder, prompter).SaveTaskList(TaskStore::kRunning, {&task}, true));
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    // Info, the Alternate URLs tab, a folder of a mirror typed, then
    // Alternate - Add from the keyboard.
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, kInfoX, kInfoY));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(display.Click(window, kAlternateTabX, kAlternateTabY));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(display.Click(window, kAlternateEditX, kAlternateEditY));
    ASSERT_TRUE(display.Type("ftp://mirror.example.org/pub/"));
    ASSERT_TRUE(display.Key("alt+a"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display.Key("a"));

    // The Running list is written with the completed address.
    const std::string completed = "ftp://mirror.example.org/pub/file.zip";
    bool kept = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!kept && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        test::ScriptedPrompter quiet;
        const TaskList running = TaskStore(folder, quiet).LoadTaskList(TaskStore::kRunning);
        for (int i = 0; !running.empty() && i < running[0]->AltAdresses().Count(); ++i)
            kept = kept || running[0]->AltAdresses().Items(i).ServerUrl() == completed;
    }
    EXPECT_TRUE(kept) << Log();
    EXPECT_TRUE(program.Running());
}

// Where the first Running row and the panel's status log lie in the window
// placed at the screen's corner, with the information panel shown.
constexpr int kFirstRowX = 120, kFirstRowY = 140;
constexpr int kStatusLogX = 640, kStatusLogY = 170;
constexpr int kFinishedTabX = 110, kFinishedTabY = 89;

// A newcomer's download that the server refuses for want of a login, on a
// fresh home: the cause shows in the task's panel; the login added on the
// Properties' Connections page, Run fetches the file.
TEST_F(KarveloDesktop, ARefusedLoginIsNamedInThePanelAndTheLoginAddedLaterIsUsed) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    served.Write("secret.bin", RandomBytes(400000, 6));
    test::NginxPeer nginx(served.path());
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();
    const auto run = [&] {
        ASSERT_TRUE(display.Focus(window));
        ASSERT_TRUE(display.Click(window, kFirstRowX, kFirstRowY));
        ASSERT_TRUE(display.Key("alt+d"));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(display.Key("r"));
    };

    const std::string url = nginx.Url("private/secret.bin");
    ASSERT_NO_FATAL_FAILURE(TypeNewTask(window, url));
    ASSERT_TRUE(display.Key("Return"));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(display.Click(window, kInfoX, kInfoY));
    run();

    // The panel's log, copied as a user would, names the refusal.
    const std::string refused = "Invalid user or password: " + url;
    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (log.find(refused) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(display.Click(window, kStatusLogX, kStatusLogY));
        ASSERT_TRUE(display.Key("ctrl+a"));
        ASSERT_TRUE(display.Key("ctrl+c"));
        log = display.Run({"xclip", "-o", "-selection", "clipboard"}).value_or("");
    }
    Keep("refused-login.png", "1280x700+0+0");
    EXPECT_NE(log.find(refused), std::string::npos) << log << "\n" << Log();
    EXPECT_NE(log.find("The server refused the login: 401"), std::string::npos) << log;

    // Properties (Alt+Enter), the Connections page, the user and password.
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, kFirstRowX, kFirstRowY));
    ASSERT_TRUE(display.Key("alt+Return"));
    const std::string properties = display.WaitForWindow("Properties", 10s);
    ASSERT_FALSE(properties.empty()) << Log();
    ASSERT_TRUE(display.Focus(properties));
    ASSERT_TRUE(display.Key("ctrl+Tab"));
    ASSERT_TRUE(display.Key("alt+u"));
    ASSERT_TRUE(display.Type(test::NginxPeer::kUser));
    ASSERT_TRUE(display.Key("alt+w"));
    ASSERT_TRUE(display.Type(test::NginxPeer::kPassword));
    ASSERT_TRUE(display.Key("Return"));
    std::this_thread::sleep_for(1s);
    run();

    const TaskList finished = WaitForFinished(1);
    // The Finished page with the task's row.
    ASSERT_TRUE(display.Click(window, kFinishedTabX, kFinishedTabY));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display.Click(window, kFirstRowX, kFirstRowY));
    std::this_thread::sleep_for(500ms);
    Keep("login-added.png", "1280x700+0+0");
    ASSERT_EQ(finished.size(), 1u) << Log();
    EXPECT_EQ(finished[0]->Status(), "Finished");
    EXPECT_TRUE(test::ReadFileBytes(home / "Downloads/secret.bin") ==
                test::ReadFileBytes(served / "secret.bin"));
    EXPECT_TRUE(program.Running());
}

// Where the Local page's tab lies in a window placed at the screen's
// corner (no window manager runs): below the menu bar and the toolbar.
constexpr int kLocalTabX = 254;
constexpr int kLocalTabY = 89;

TEST_F(KarveloDesktop, TheLocalPageGoesUpWithBackspaceAndDeletesToTheTrash) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    downloads.Write("sub/inner/part.bin", RandomBytes(1000, 3));
    downloads.Write("sub/notes.txt", "notes");
    downloads.Write("readme.txt", "read me");
    downloads.Write("photos.zip", RandomBytes(250000, 4));
    downloads.Write("setup.exe", RandomBytes(90000, 5));
    fs::create_directories(downloads / "music");
    WriteSettings([&](TOptions& settings) {
        settings.SetWorkDir((downloads / "sub").string());
        settings.SetRecycledDel(true);
    });
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    // A click on the Local tab, then Backspace: up from "sub", which stays
    // selected.
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, kLocalTabX, kLocalTabY));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(display.Key("BackSpace"));
    std::this_thread::sleep_for(1s);
    Keep("local-page.png");

    // Delete sends the selected folder to the trash.
    ASSERT_TRUE(display.Key("Delete"));
    const fs::path trashed = home / ".local/share/Trash/files/sub";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && !fs::exists(trashed))
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(fs::exists(trashed / "inner/part.bin")) << Log();
    EXPECT_FALSE(fs::exists(downloads / "sub"));
    EXPECT_TRUE(fs::exists(downloads / "readme.txt"));
    EXPECT_TRUE(program.Running());
}

// The Finished page's Info button: its toolbar has other buttons.
constexpr int kFinishedInfoX = 535;

// A file search run from the window: Run on its row, and its results on the
// "Search results" page of its panel.
TEST_F(KarveloDesktop, ASearchTaskRunInTheWindowShowsItsResults) {
    ASSERT_TRUE(display.Started()) << "Xvfb";
    test::SearchEnginePeer engine({{"",
                                    {"http://a.example.net/pub/tool-1.0.tar.gz",
                                     "ftp://b.example.net/mirror/tool-1.0.tar.gz"}}});
    ASSERT_TRUE(engine.Started());
    WriteSettings();
    TOptions search;
    ApplyFirstRunSettings(search);
    search.SetTaskType(TTaskType::tskSearch);
    search.SetSearchType(TSearchType::ExactSearch);
    search.SetEnabled(true);
    search.SetStart(TStart::startPlay); // waits for Run
    search.SetWebAddress("tool-1.0.tar.gz");
    search.SetWorkDir(downloads.path().string());
    search.SetMaxHits(4);
    search.SetCheckExisting(false);
    search.FtpSearchServers().Clear();
    search.HTTPSearchServers().Clear();
    search.MP3SearchServers().Clear();
    TSearchItem& local = search.FtpSearchServers().Add();
    local.SetEnabled(true);
    local.SetServer(engine.Url("find"));
    local.SetServerType(TServerType::seUser);
    local.Queries() = {"q=*"};
    search.SetUseFtpSearch(true);
    search.SetUseHttpSearch(false);
    search.SetUseMp3Search(false);
    test::ScriptedPrompter prompter;
    ASSERT_TRUE(TaskStore(folder, prompter).SaveTaskList(TaskStore::kRunning, {&search}, true));
    test::PeerProcess program({kProgram}, Environment(), (home / "karvelo.log").string());
    const std::string window = display.WaitForWindow("Karvelo", 20s, 600);
    ASSERT_FALSE(window.empty()) << Log();

    // Info, the task's row, Download - Run.
    ASSERT_TRUE(display.Focus(window));
    ASSERT_TRUE(display.Click(window, kInfoX, kInfoY));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(display.Click(window, kFirstRowX, kFirstRowY));
    ASSERT_TRUE(display.Key("alt+d"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display.Key("r"));

    // The search ends with its results written with the task, in whichever
    // list it then is.
    TaskList written;
    const char* where = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!where && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(300ms);
        for (const char* list : {TaskStore::kRunning, TaskStore::kFinished}) {
            test::ScriptedPrompter quiet;
            written = TaskStore(folder, quiet).LoadTaskList(list);
            if (!written.empty() && written[0]->AltAdresses().Count() == 2) {
                where = list;
                break;
            }
        }
    }
    std::this_thread::sleep_for(500ms);
    Keep("search-ended.png", "1280x700+0+0");
    ASSERT_TRUE(where) << Log();
    EXPECT_EQ(written[0]->Status(), "Found 2 results");
    EXPECT_EQ(engine.Queries(), std::vector<std::string>{"/find/q=tool-1.0.tar.gz"});

    // Its panel's results page (a search that found what it was asked for
    // has moved to the Finished page).
    if (std::string(where) == TaskStore::kFinished) {
        ASSERT_TRUE(display.Click(window, kFinishedTabX, kFinishedTabY));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(display.Click(window, kFirstRowX, kFirstRowY));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(display.Click(window, kFinishedInfoX, kInfoY));
        std::this_thread::sleep_for(500ms);
    }
    ASSERT_TRUE(display.Click(window, kAlternateTabX, kAlternateTabY));
    std::this_thread::sleep_for(500ms);
    Keep("search-results.png", "1280x700+0+0");
    EXPECT_TRUE(program.Running());
}

} // namespace
} // namespace karvelo
