/*
 * Tests the ZIP repair dialog on archives built by ZipWithTool in a temporary folder: the
 * per-entry reports shown in Label1, the log written beside the destination and handed to a
 * recording opener, and the repaired archive. Further cases check how Cancel, closing, destruction
 * and a shrinking source end a run. Several rely on the repair filling a queue of
 * TDlgAbort::kQueuedReports reports and then waiting for the window to read them.
 */
#include "tools/DlgAbort.h"

#include "support/TempDir.h"
#include "tools/ZipArchives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <thread>

namespace karvelo::test {
namespace {
namespace fs = std::filesystem;

// Records every path the dialog asks to open, so tests can check the log was opened once or not at
// all.
struct Opened {
    std::vector<std::string> logs;
    TDlgAbort::LogOpener Opener() {
        return [this](const std::string& path) { logs.push_back(path); };
    }
};

// The closing block of every log: a blank line, 36 asterisks, then the counts; e.g. Totals(3, 1)
// ends with "Total files: 3\nErrors: 1\n".
std::string Totals(int total, int errors) {
    return "\n" + std::string(36, '*') + "\nTotal files: " + std::to_string(total) +
           "\nErrors: " + std::to_string(errors) + "\n";
}

TEST(DlgAbort, ShowsEachReportWritesTheLogAndOpensIt) {
    TempDir dir;
    const fs::path zip = ZipWithTool(dir, "in.zip", {{"a.txt", "aaaa"}, {"b.txt", "bb"}});
    // In front, a copy of a.txt's local header claiming a name of 81 bytes.
    std::string bytes = ReadFileBytes(zip);
    dir.Write("in.zip", bytes.substr(0, 26) + std::string("\x51\0", 2) + bytes);
    // With out.txt taken, the expected log path below is "out (2).txt".
    dir.Write("out.txt", "an older log");
    Opened opened;
    TDlgAbort dialog(zip, dir / "out.zip", nullptr, opened.Opener());
    EXPECT_EQ(dialog.windowTitle(), "Repairing ZIP file...");
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button1")->text(), "&Cancel");

    // exec runs the modal loop until the repair ends and the dialog closes itself.
    dialog.exec();

    const std::string log = (dir / "out (2).txt").string();
    EXPECT_EQ(dialog.LogPath(), log);
    // The label keeps only the latest report.
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "b.txt\t seems to be OK");
    EXPECT_EQ(ReadFileBytes(log), "************ REPAIRING " + zip.string() + "\n\n" +
                                      "??\t is corrupted\n"
                                      "a.txt\t seems to be OK\n"
                                      "b.txt\t seems to be OK\n" +
                                      Totals(3, 1));
    EXPECT_EQ(opened.logs, std::vector<std::string>{log});
    // Only the two intact entries survive in the repaired archive.
    EXPECT_EQ(UnzipNames(dir / "out.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(DlgAbort, ARepairThatCannotRunStillEndsWithTheTotals) {
    TempDir dir;
    Opened opened;
    // A missing source still gives a log with the header and zero totals, and that log is opened.
    TDlgAbort dialog((dir / "missing.zip").string(), (dir / "out.zip").string(), nullptr,
                     opened.Opener());
    dialog.exec();
    EXPECT_EQ(ReadFileBytes(dir / "out.txt"),
              "************ REPAIRING " + (dir / "missing.zip").string() + "\n\n" + Totals(0, 0));
    EXPECT_EQ(opened.logs.size(), 1u);
}

TEST(DlgAbort, WithoutALogNothingIsOpened) {
    TempDir dir;
    const fs::path zip = ZipWithTool(dir, "in.zip", {{"a.txt", "aaaa"}});
    // The log's name is free, but creating it fails.
    fs::create_symlink(dir / "no folder" / "log", dir / "out.txt");
    Opened opened;
    TDlgAbort dialog(zip, dir / "out.zip", nullptr, opened.Opener());
    dialog.exec();
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "a.txt\t seems to be OK");
    EXPECT_TRUE(UnzipTestPasses(dir / "out.zip"));
    // A log that could not be created is never handed to the opener, while the repair still writes
    // a valid archive.
    EXPECT_TRUE(opened.logs.empty());
}

// Pumps Qt events for up to 10 s so the dialog can handle the repair's end and hide itself; true
// when it did.
bool WaitUntilHidden(const QWidget& widget) {
    QElapsedTimer clock;
    clock.start();
    while (widget.isVisible() && clock.elapsed() < 10000) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !widget.isVisible();
}

TEST(DlgAbort, OnlyTheEndOfTheRepairClosesIt) {
    TempDir dir;
    const fs::path zip = ZipWithTool(dir, "in.zip", {{"a.txt", "aaaa"}});
    Opened opened;
    TDlgAbort dialog(zip, dir / "out.zip", nullptr, opened.Opener());
    dialog.show();
    // Neither reject nor close hides the window while the repair runs; it hides only when the
    // repair finishes, and the log is then opened once.
    dialog.reject(); // Escape, or the window manager's close
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(WaitUntilHidden(dialog));
    EXPECT_EQ(opened.logs.size(), 1u);
}

TEST(DlgAbort, CancelIsLoggedAndTheWindowClosesAtTheEnd) {
    TempDir dir;
    const fs::path zip = ZipWithTool(dir, "in.zip", {{"a.txt", "aaaa"}, {"b.txt", "bb"}});
    Opened opened;
    TDlgAbort dialog(zip, dir / "out.zip", nullptr, opened.Opener());
    dialog.show();
    // Cancel is logged as "Aborted", yet both reports made for the small archive still appear.
    dialog.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(WaitUntilHidden(dialog));
    const std::string log = ReadFileBytes(dir / "out.txt");
    EXPECT_NE(log.find("\nAborted\n"), std::string::npos) << log;
    EXPECT_NE(log.find("a.txt\t seems to be OK\nb.txt\t seems to be OK\n"), std::string::npos);
}

TEST(DlgAbort, ADestinationNamedLikeTheLogKeepsTheArchive) {
    TempDir dir;
    const fs::path zip = ZipWithTool(dir, "in.zip", {{"a.txt", "aaaa"}});
    Opened opened;
    // A destination named x.txt takes the log's default name, so the log moves to "x (2).txt" and
    // the archive there stays whole.
    TDlgAbort dialog(zip, dir / "x.txt", nullptr, opened.Opener());
    dialog.exec();
    EXPECT_EQ(dialog.LogPath(), (dir / "x (2).txt").string());
    EXPECT_TRUE(UnzipTestPasses(dir / "x.txt"));
    EXPECT_NE(ReadFileBytes(dir / "x (2).txt").find("a.txt\t seems to be OK\n"), std::string::npos);
}

// A file of repeated local header signatures: one report per four bytes,
// far more than the window holds, followed by a sound archive.
fs::path Signatures(const TempDir& dir, size_t count) {
    const fs::path zip = ZipWithTool(dir, "tail.zip", {{"a.txt", "aaaa"}});
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.append("PK\3\4", 4);
    // The sound archive comes last, so a.txt is reported only after every signature report.
    return dir.Write("signatures.zip", bytes + ReadFileBytes(zip));
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t count = 0;
    // Searching again from one past each hit also counts overlapping occurrences.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(DlgAbort, CancelFollowsTheReportsMadeBeforeIt) {
    TempDir dir;
    const fs::path source = Signatures(dir, 3 * TDlgAbort::kQueuedReports);
    Opened opened;
    TDlgAbort dialog(source, dir / "out.zip", nullptr, opened.Opener());
    dialog.show();
    // Without the window's attention the repair fills the queue and waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    dialog.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(WaitUntilHidden(dialog));
    const std::string log = ReadFileBytes(dir / "out.txt");
    const size_t aborted = log.find("\nAborted\n");
    ASSERT_NE(aborted, std::string::npos);
    // At least a full queue of corrupted reports is logged before "Aborted".
    EXPECT_GE(CountOf(log.substr(0, aborted + 1), "??\t is corrupted\n"),
              TDlgAbort::kQueuedReports);
    // Reports still follow the cancel: a.txt appears after "Aborted", yet the destination is left
    // empty.
    EXPECT_NE(log.find("a.txt\t seems to be OK\n", aborted), std::string::npos);
    EXPECT_EQ(fs::file_size(dir / "out.zip"), 0u);
}

TEST(DlgAbort, DestroyedDuringTheRepairCancelsItAndWritesTheTotals) {
    TempDir dir;
    const fs::path source = Signatures(dir, 2 * TDlgAbort::kQueuedReports);
    Opened opened;
    {
        TDlgAbort dialog(source, dir / "out.zip", nullptr, opened.Opener());
        dialog.show();
        // Leaving the block destroys the dialog while the repair is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string log = ReadFileBytes(dir / "out.txt");
    const size_t corrupted = CountOf(log, "\t is corrupted\n");
    EXPECT_GE(corrupted, 2 * TDlgAbort::kQueuedReports - 8);
    EXPECT_NE(log.find("a.txt\t seems to be OK\n"), std::string::npos);
    // The totals must agree with the counted lines: the corrupted entries plus a.txt as files, the
    // corrupted entries as errors.
    EXPECT_TRUE(log.ends_with(Totals(int(corrupted) + 1, int(corrupted))))
        << log.substr(log.size() - 200);
    EXPECT_EQ(fs::file_size(dir / "out.zip"), 0u) << "cancelled before writing";
    EXPECT_TRUE(opened.logs.empty());
}

TEST(DlgAbort, ASourceThatShrinksIsLoggedAsUnreadable) {
    TempDir dir;
    const fs::path source = Signatures(dir, 3 * TDlgAbort::kQueuedReports);
    Opened opened;
    TDlgAbort dialog(source, dir / "out.zip", nullptr, opened.Opener());
    dialog.show();
    // The repair waits for the window with the rest of the file unread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Truncating the source while the repair waits leaves the rest unreadable; the message then
    // ends both the label and the log just before the totals, and a.txt is never reached.
    fs::resize_file(source, 0);
    EXPECT_TRUE(WaitUntilHidden(dialog));
    const std::string message = "I can't read file " + source.string();
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text().toStdString(), message);
    const std::string log = ReadFileBytes(dir / "out.txt");
    EXPECT_NE(log.find("\n" + message + "\n\n***"), std::string::npos);
    EXPECT_EQ(log.find("a.txt"), std::string::npos);
}

} // namespace
} // namespace karvelo::test
