// The capture service in the window: links copied to the clipboard, written
// by the browser filter, dropped on the window or named on a command line,
// and the monitor toggles.
#include "TaskDialogFixture.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/TaskInfoPanel.h"
#include "platform/SharedBlock.h"
#include "store/TaskListExport.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>

namespace karvelo::test {
namespace {

class Capture : public TaskDialogFixture {
protected:
    void MonitorClipboard() {
        Watch({"Y*.zip", "Y*.exe"});
        window->GlobalSettings().SetMonitorClipboard(true);
    }
    // Writes the filter's text and waits until done() holds.
    bool Deliver(SharedBlock& filter, const std::string& text, const std::function<bool()>& done) {
        filter.Write(text);
        return WaitFor(done);
    }
    void Drop(QWidget& target, const QString& text, const QList<QUrl>& urls = {}) {
        QMimeData data;
        if (urls.isEmpty())
            data.setText(text);
        else
            data.setUrls(urls);
        // As a drag ends on the widget: it enters, then drops.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &drop);
    }
};

TEST_F(Capture, OneCopiedLinkOfAWatchedFileOpensTheNewTaskDialog) {
    OpenShown();
    MonitorClipboard();
    for (const char* ignored : {
             "http://example.org/a.zip\nhttp://example.org/b.zip", // two lines
             "http://example.org/setup.exe?id=5",                  // a program behind a query
             "http://example.org/notes.txt",                       // not watched
             "ftp://ftp.example.org/pub/",                         // no file name
         }) {
        Copy(ignored);
        Settle(100);
    }
    EXPECT_TRUE(shown.empty());

    Copy("  http://example.org/pub/file.zip \n");
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0].title, "New task");
    EXPECT_EQ(shown[0].webAddress, "http://example.org/pub/file.zip");
    EXPECT_EQ(shown[0].localFile, InWorkDir("file.zip"));
    EXPECT_EQ(window->ListRunning().RowCount(), 0) << "cancelled";

    window->GlobalSettings().SetMonitorClipboard(false);
    Copy("http://example.org/pub/other.zip");
    Settle(100);
    EXPECT_EQ(shown.size(), 1u) << "not monitored";
}

// One new-task dialog at a time: a link copied while it is open opens the
// next one after it closes.
TEST_F(Capture, ALinkCopiedWhileTheDialogIsOpenWaitsForIt) {
    OpenShown();
    MonitorClipboard();
    answer = [this](TDlgRunProperties&) {
        if (shown.size() == 1) {
            Copy("http://example.org/second.zip");
            Settle(100);
            EXPECT_EQ(shown.size(), 1u) << "no second dialog over the first";
        }
        return false;
    };
    Copy("http://example.org/first.zip");
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[0].localFile, InWorkDir("first.zip"));
    EXPECT_EQ(shown[1].localFile, InWorkDir("second.zip"));
}

// "&New..." right after start-up, before the capture timer's first firing,
// leaves the clipboard watch working.
TEST_F(Capture, ANewTaskRightAfterStartLeavesCapturesWorking) {
    WriteRunning({});
    Open();
    AnswerDialogs();
    window->ShowAtStart();
    window->GeneralNewExecute();
    ASSERT_EQ(shown.size(), 1u);
    MonitorClipboard();
    Copy("http://example.org/later.zip");
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].localFile, InWorkDir("later.zip"));
}

// After a start in the tray (as the autostart entry starts the program)
// the first link copied opens its dialog.
TEST_F(Capture, TheFirstLinkCopiedAfterATrayStartOpensItsDialog) {
    WriteRunning({});
    Open({"-a"});
    trayAvailable = [] { return true; };
    AnswerDialogs();
    window->ShowAtStart();
    Settle(300);
    EXPECT_FALSE(window->isVisible());
    MonitorClipboard();
    Copy("http://example.org/first.zip");
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0].localFile, InWorkDir("first.zip"));
}

// A link for a file that a Running download fetches becomes its alternate,
// once; Copy URL's own text is no capture at all.
TEST_F(Capture, ASecondAddressOfARunningFileBecomesItsAlternateOnce) {
    auto running = Download("file.zip");
    OpenShown({running.get()});
    MonitorClipboard();
    TOptions& task = Task(0);
    window->ListRunning().SelectRow(0);
    window->SetInfoShown(0, true);

    window->EditCopy1Execute();
    Settle(100);
    EXPECT_EQ(task.AltAdresses().Count(), 0) << "Copy URL's own text";
    for (const char* text : {"http://mirror.example/pub/file.zip", "other text",
                             "HTTP://MIRROR.EXAMPLE/pub/FILE.ZIP"}) {
        Copy(text);
        Settle(100);
    }
    ASSERT_EQ(task.AltAdresses().Count(), 1);
    EXPECT_EQ(task.AltAdresses().Items(0).ServerUrl(), "http://mirror.example/pub/file.zip");
    // The open information panel lists it at once.
    ASSERT_EQ(window->RunInfo().Alternates().RowCount(), 1);
    EXPECT_EQ(window->RunInfo().Alternates().AddressAt(0), "http://mirror.example/pub/file.zip");
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].title + " " + shown[0].webAddress);
}

// The browser filter's text: a link, ":::" and the page it was on.
TEST_F(Capture, TheFiltersRefererGoesWithTheLinkWhenReferersAreUsed) {
    auto running = Download("file.zip");
    OpenShown({running.get()});
    Watch({"Y*.zip"});
    SharedBlock filter(blocks.toKarvelo, 50000);
    answer = [](TDlgRunProperties&) { return true; };

    for (bool useReferer : {true, false}) {
        window->GlobalSettings().SetUseReferer(useReferer);
        const std::string name = useReferer ? "with.zip" : "without.zip";
        const int rows = useReferer ? 2 : 3;
        ASSERT_TRUE(Deliver(filter,
                            "http://example.org/" + name + ":::http://example.org/list.html",
                            [&] { return window->ListRunning().RowCount() == rows; }));
        EXPECT_EQ(filter.Read(), "") << "the program empties the block";
        const Shown& dialog = shown.back();
        EXPECT_EQ(dialog.localFile, InWorkDir(name));
        EXPECT_EQ(dialog.referer, useReferer ? "http://example.org/list.html" : "");
        const TOptions& added = Task(window->ListRunning().RowCount() - 1);
        EXPECT_TRUE(added.WebAddress().ends_with("/" + name));
        EXPECT_EQ(added.Referer(), useReferer ? "http://example.org/list.html" : "");
    }

    window->GlobalSettings().SetUseReferer(true);
    ASSERT_TRUE(Deliver(filter, "http://mirror.example/file.zip:::http://mirror.example/",
                        [&] { return Task(0).AltAdresses().Count() == 1; }));
    EXPECT_EQ(Task(0).AltAdresses().Items(0).Referer(), "http://mirror.example/");
    EXPECT_EQ(shown.size(), 2u);
}

// Links dropped on the list or its panel open the dialog; a dropped task
// file waits for import.
TEST_F(Capture, DropsOnTheListAndItsPanel) {
    OpenShown();
    Drop(*window->ListRunning().viewport(), "http://example.org/dropped/");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].webAddress, "http://example.org/dropped/") << "no file name needed";

    window->SetInfoShown(0, true);
    Drop(window->RunInfo(), "", {QUrl("https://example.org/a%20b.zip")});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].webAddress, "https://example.org/a%20b.zip");
    EXPECT_EQ(shown[1].localFile, InWorkDir("a b.zip"));

    const auto taskFile = home.Write("tasks.KVT", "TPF0");
    Drop(*window->ListRunning().viewport(), "", {QUrl::fromLocalFile(taskFile.c_str())});
    EXPECT_EQ(window->PendingTaskFile(), taskFile.string());
}

// A task file named on the command line is loaded by the capture timer's
// first firing, without a file dialog; one dropped later waits.
TEST_F(Capture, ATaskFileNamedAtStartIsLoadedJustAfterStart) {
    auto task = Download("imported.bin");
    const std::string file = (home / "start.kvt").string();
    ASSERT_TRUE(ExportTasks(file, ExportFormat::TaskFile, {task.get()}));
    int importDialogs = 0;
    WriteRunning({});
    Open({file});
    EXPECT_EQ(window->PendingTaskFile(), file);
    runDialog = [&](QDialog&) { return ++importDialogs > 0; };
    window->ShowAtStart();
    ASSERT_TRUE(WaitFor([&] { return window->ListRunning().RowCount() == 1; }));
    EXPECT_EQ(importDialogs, 1);
    EXPECT_TRUE(prompter.fileDialogs.empty());
    EXPECT_TRUE(Task(0).WebAddress().ends_with("/imported.bin"));
    EXPECT_EQ(window->PendingTaskFile(), "");
}

// An address on the command line of this start, then of a later start,
// opens the new-download dialog with it (whatever the file patterns say);
// one whose file a Running download fetches becomes its alternate; a later
// start's task file is loaded.
TEST_F(Capture, AddressesAndTaskFilesOfACommandLineReachTheWindow) {
    auto running = Download("file.zip");
    OpenShown({running.get()}, {"http://example.org/pub/first.iso"});
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0].webAddress, "http://example.org/pub/first.iso");
    EXPECT_EQ(shown[0].localFile, InWorkDir("first.iso"));

    LaunchParameters later;
    later.addresses = {"http://example.org/pub/second.iso", "http://mirror.example/file.zip"};
    EXPECT_EQ(window->OnInstanceMessage(LaunchMessage(later)), "shown");
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].webAddress, "http://example.org/pub/second.iso");
    ASSERT_TRUE(WaitFor([&] { return Task(0).AltAdresses().Count() == 1; }));
    EXPECT_EQ(Task(0).AltAdresses().Items(0).ServerUrl(), "http://mirror.example/file.zip");

    auto listed = Download("listed.bin");
    LaunchParameters withFile;
    withFile.pendingTaskFile = (home / "later.kvt").string();
    ASSERT_TRUE(ExportTasks(withFile.pendingTaskFile, ExportFormat::TaskFile, {listed.get()}));
    runDialog = [](QDialog&) { return true; };
    window->OnInstanceMessage(LaunchMessage(withFile));
    ASSERT_TRUE(WaitFor([&] { return window->ListRunning().RowCount() == 2; }));
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(Capture, TogglesRefuseWithoutAFilePattern) {
    OpenShown();
    Watch({"N*.zip"});
    window->Monitorclipboard1Click();
    window->Monitorbrowser1Click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    for (const MessageRequest& message : prompter.messages) {
        EXPECT_EQ(message.text, "Please specify at least one filename for automatic "
                                "downloading. Choose Tools - Options in menu.");
        EXPECT_EQ(message.title, "Missing file patterns");
        EXPECT_EQ(message.icon, MsgIcon::Error);
    }
    EXPECT_FALSE(window->GlobalSettings().MonitorClipboard());
    EXPECT_FALSE(window->MonitoringBrowser());
    EXPECT_FALSE(window->findChild<QAction*>("Monitorbrowser1")->isChecked());
}

// Switched on, browser monitoring sends the watched patterns and the
// Running downloads' names to the filter; switched off, it empties the text.
TEST_F(Capture, BrowserMonitoringTellsTheFilterWhatToWatch) {
    auto running = Download("Movie.AVI");
    OpenShown({running.get()});
    Watch({"Y*.zip", "N*.iso"});
    SharedBlock toFilter(blocks.fromKarvelo, 50000);

    struct Case {
        std::vector<InstalledBrowser> browsers;
        MsgButton answer;
        bool asked;
        bool filterFed;
    };
    const Case cases[] = {
        {{{"Chromium", "120.0.6099.224"}}, MsgButton::None, false, true},
        {{{"Firefox", "102.0"}}, MsgButton::Yes, true, true},
        {{}, MsgButton::No, true, false},
    };
    for (const Case& c : cases) {
        window->GlobalSettings().SetMonitorMSIE(false);
        window->GlobalSettings().SetMonitorNetscape(false);
        installedBrowsers = [browsers = c.browsers] { return browsers; };
        prompter.messages.clear();
        if (c.asked)
            prompter.answers.push_back(c.answer);

        window->Monitorbrowser1Click();
        EXPECT_TRUE(window->MonitoringBrowser());
        EXPECT_TRUE(window->GlobalSettings().MonitorClicks());
        EXPECT_TRUE(window->GlobalSettings().MonitorNetscape());
        EXPECT_EQ(window->GlobalSettings().MonitorMSIE(), c.filterFed);
        ASSERT_EQ(prompter.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(prompter.messages[0].title, "Warning");
            EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);
        }
        EXPECT_EQ(toFilter.Read(), c.filterFed ? "*.zip\r\nmovie.avi\r\n" : "");

        window->Monitorbrowser1Click();
        EXPECT_FALSE(window->MonitoringBrowser());
        EXPECT_FALSE(window->GlobalSettings().MonitorClicks());
        EXPECT_EQ(toFilter.Read(), "");
    }

    // Closing tells the filter that nobody monitors any more, also after
    // the lists are written on the way out.
    window->GlobalSettings().SetMonitorMSIE(true);
    window->Monitorbrowser1Click();
    ASSERT_EQ(toFilter.Read(), "*.zip\r\nmovie.avi\r\n");
    window->hide();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(toFilter.Read(), "");
    window.reset();
    EXPECT_EQ(toFilter.Read(), "");
}

// The window's capture rules before the window shows.
using CaptureBeforeShowing = WindowFixture;

TEST_F(CaptureBeforeShowing, CapturedLinkOfARunningFileBecomesItsAlternateOnce) {
    auto task = Download("file.zip");
    WriteRunning({task.get()});
    Open();
    window->GlobalSettings().MonitoredFiles() = {"Y*.zip"};
    EXPECT_EQ(window->Capture().AcceptCapturedUrl("http://mirror.example/pub/file.zip"), 0);
    EXPECT_EQ(window->Capture().AcceptCapturedUrl("http://MIRROR.example/pub/file.zip"), 0);
    ASSERT_EQ(Task(0).AltAdresses().Count(), 1);
    EXPECT_EQ(Task(0).AltAdresses().Items(0).Size(), -1);
    EXPECT_TRUE(Task(0).AltAdresses().Items(0).Enabled());

    EXPECT_EQ(window->Capture().AcceptCapturedUrl("http://host.example/other.zip"), 1);
    EXPECT_EQ(window->Capture().AcceptCapturedUrl("http://host.example/setup.exe?x=1"), 2);
    EXPECT_EQ(window->Capture().AcceptCapturedUrl("http://host.example/notes.txt"), 2);
    EXPECT_EQ(window->Capture().AcceptCapturedUrl("gopher://host.example/file.zip"), 2);
}

TEST_F(CaptureBeforeShowing, ClipboardMonitorTakesCopiedLinksButNotCopyUrl) {
    auto task = Download("file.zip");
    WriteRunning({task.get()});
    Open();
    // Without an enabled file pattern monitoring cannot be switched on.
    window->GlobalSettings().MonitoredFiles() = {"N*.iso"};
    window->findChild<QAction*>("Monitorclipboard1")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Missing file patterns");
    EXPECT_FALSE(window->findChild<QAction*>("Monitorclipboard1")->isChecked());

    window->GlobalSettings().MonitoredFiles() = {"N*.iso", "Y*.zip"};
    window->findChild<QAction*>("Monitorclipboard1")->trigger();
    EXPECT_TRUE(window->GlobalSettings().MonitorClipboard());
    QGuiApplication::clipboard()->setText(
        "http://one.example/file.zip\nhttp://two.example/file.zip");
    QGuiApplication::clipboard()->setText("  http://mirror.example/file.zip ");
    EXPECT_EQ(Task(0).AltAdresses().Count(), 1);

    // Copy URL puts the task's own address there; the monitor leaves it.
    window->ListRunning().SelectRow(0);
    window->EditCopy1Execute();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "http://127.0.0.1:" + std::to_string(silentPort) + "/file.zip");
    EXPECT_EQ(Task(0).AltAdresses().Count(), 1);
}

} // namespace
} // namespace karvelo::test
