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

struct Opened {
    std::vector<std::string> logs;
    TDlgAbort::LogOpener Opener() {
        return [this](const std::string& path) { logs.push_back(path); };
    }
};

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
    dir.Write("out.txt", "an older log");
    Opened opened;
    TDlgAbort dialog(zip, dir / "out.zip", nullptr, opened.Opener());
    EXPECT_EQ(dialog.windowTitle(), "Repairing ZIP file...");
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button1")->text(), "&Cancel");

    dialog.exec();

    const std::string log = (dir / "out (2).txt").string();
    EXPECT_EQ(dialog.LogPath(), log);
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "b.txt\t seems to be OK");
    EXPECT_EQ(ReadFileBytes(log), "************ REPAIRING " + zip.string() + "\n\n" +
                                      "??\t is corrupted\n"
                                      "a.txt\t seems to be OK\n"
                                      "b.txt\t seems to be OK\n" +
                                      Totals(3, 1));
    EXPECT_EQ(opened.logs, std::vector<std::string>{log});
    EXPECT_EQ(UnzipNames(dir / "out.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(DlgAbort, ARepairThatCannotRunStillEndsWithTheTotals) {
    TempDir dir;
    Opened opened;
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
    EXPECT_TRUE(opened.logs.empty());
}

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
    dialog.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(WaitUntilHidden(dialog));
    const std::string log = ReadFileBytes(dir / "out.txt");
    EXPECT_NE(log.find("\nAborted\n"), std::string::npos) << log;
    EXPECT_NE(log.find("a.txt\t seems to be OK\nb.txt\t seems to be OK\n"), std::string::npos);
}

} // namespace
} // namespace karvelo::test
