// Draws the main window offscreen with a few tasks, some of them running,
// and writes the pictures shown in the README:
//   window_screenshots OUTPUT_FOLDER
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "model/DateTime.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "support/PeerProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace karvelo;

struct Sample {
    const char* name;
    TTaskType type;
    int64_t size;
    int64_t done;
    TStart start;
    bool enabled;
    const char* comment;
};

// Waits, processing events, for ms milliseconds.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshots OUTPUT_FOLDER\n");
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const std::string out = argv[1];

    test::TempDir home;
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    // A server that takes connections and never answers keeps workers running.
    int port = 0;
    const int silent = test::ListenOnLoopback(port, 64);

    const Sample samples[] = {
        {"debian-13.0.0-amd64-netinst.iso", TTaskType::tskDownload, 662700032, 278334013,
         TStart::startPlay, true, "installer"},
        {"qt-everywhere-src-6.4.2.tar.xz", TTaskType::tskDownload, 759216816, 531451771,
         TStart::startPlay, true, ""},
        {"holiday-photos.zip", TTaskType::tskUpload, 0, 0, TStart::startPlay, true,
         "to the family server"},
        {"firmware-2.1.bin", TTaskType::tskDownload, 4194304, 0, TStart::startAt, true, "tonight"},
        {"old-release.tar.gz", TTaskType::tskDownload, -1, 0, TStart::startNowAll, false, ""},
        {"manual.pdf", TTaskType::tskDownload, 1843200, 0, TStart::startNowAll, true, ""},
    };
    std::vector<std::unique_ptr<TOptions>> tasks;
    std::vector<TOptions*> raw;
    for (const Sample& s : samples) {
        auto task = std::make_unique<TOptions>();
        ApplyFirstRunSettings(*task);
        task->SetTaskType(s.type);
        task->SetWebAddress(s.type == TTaskType::tskUpload
                                ? std::string("ftp://files.example.org/incoming/") + s.name
                                : "http://127.0.0.1:" + std::to_string(port) + "/pub/" + s.name);
        task->SetSaveToFile((home / s.name).string());
        task->SetSize(s.size);
        task->SetResuming(s.size > 0);
        task->SetCurrentSize(s.done);
        task->SetStart(s.start);
        task->SetStartTime(Now() + 0.4);
        task->SetEnabled(s.enabled);
        task->SetComment(s.comment);
        task->SetFirstStart(s.done > 0 ? Now() - 0.02 : 0);
        if (s.start == TStart::startAt) {
            // Mirrors of the file, checked and pinged before; the task
            // waits for its time, so no worker ever asks them.
            const struct {
                const char* base;
                int64_t size;
                Word ping;
            } mirrors[] = {{"http://mirror.example.net/firmware/", s.size, 38},
                           {"ftp://ftp.example.org/pub/", s.size, 112},
                           {"http://old.example.com/", -1, 0}};
            for (const auto& m : mirrors) {
                TServerItem& entry = task->AltAdresses().Add();
                entry.SetServer(std::string(m.base) + s.name);
                entry.SetEnabled(m.size >= 0);
                entry.SetSize(m.size);
                entry.SetResuming(m.ping < 100);
                entry.SetPingTime(m.ping);
            }
        }
        if (s.done > 0) {
            // A partial file (sparse) makes the row show its progress.
            std::ofstream(task->SaveToFile()).close();
            std::filesystem::resize_file(task->SaveToFile(), static_cast<uintmax_t>(s.done));
        }
        raw.push_back(task.get());
        tasks.push_back(std::move(task));
    }
    test::ScriptedPrompter prompter;
    TaskStore(home.path().string() + "/", prompter).SaveTaskList(TaskStore::kRunning, raw, true);

    TLogoAppForm window(DesktopWindowContext(home.path().string() + "/"), prompter, {});
    window.resize(1100, 520);
    window.ShowAtStart();
    // The two partly downloaded files run.
    TaskListView& list = window.ListRunning();
    list.clearSelection();
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.TaskAt(row)->CurrentSize() > 0)
            list.SetRowSelected(row, true);
    window.Running().DownlPlayExecute();
    Settle(800);
    window.grab().save(QString::fromStdString(out + "/main-window.png"));

    window.findChild<QAction*>("RunBtnInfo")->trigger();
    list.SelectRow(list.RowOf(list.TaskAt(0)));
    Settle(300);
    window.grab().save(QString::fromStdString(out + "/information-panel.png"));

    // The same panel on its second page: the scheduled task's alternate
    // addresses.
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.TaskAt(row)->Start() == TStart::startAt)
            list.SelectRow(row);
    window.RunInfo().SetAlternatesActive(true);
    Settle(300);
    window.grab().save(QString::fromStdString(out + "/alternate-page.png"));
    ::close(silent);
    return 0;
}
