/*
 * Tests the repair log, the names proposed for repaired archives and their logs, and the queue
 * that carries reports between threads. TRepairLog is opened with a log path and the damaged
 * archive's path, and Close adds the totals. Each Report returns its formatted line and counts
 * toward Total and Errors, whether or not a file is open. ProposedRepairedName and
 * TRepairLog::PathFor choose names that no existing file in the folder uses. ReportQueue is filled
 * by one thread and drained in batches by another, and no batch may exceed its capacity.
 */
#include "tools/RepairLog.h"

#include "support/TempDir.h"
#include "tools/RepairedName.h"
#include "tools/ReportQueue.h"

#include <gtest/gtest.h>
#include <thread>

namespace karvelo::test {
namespace {

TEST(RepairLog, WritesTheHeaderReportsAndTotals) {
    TempDir dir;
    const auto path = (dir / "log.txt").string();
    TRepairLog log;
    ASSERT_TRUE(log.Open(path, "/data/broken.zip"));
    EXPECT_EQ(log.Report("a.txt", true), "a.txt\t seems to be OK");
    EXPECT_EQ(log.Report("", false), "??\t is corrupted");
    // Aborted adds a line to the log but no report: Total ends at 3, one for each Report call.
    log.Aborted();
    EXPECT_EQ(log.Report("b.txt", false), "b.txt\t is corrupted");
    log.Close();
    EXPECT_EQ(log.Total(), 3);
    // Only the two reports made with false count as errors.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(ReadFileBytes(path), "************ REPAIRING /data/broken.zip\n"
                                   "\n"
                                   "a.txt\t seems to be OK\n"
                                   "??\t is corrupted\n"
                                   "Aborted\n"
                                   "b.txt\t is corrupted\n"
                                   "\n"
                                   "************************************\n"
                                   "Total files: 3\n"
                                   "Errors: 2\n");
}

TEST(RepairLog, WithoutAFileOnlyCounts) {
    TempDir dir;
    TRepairLog log;
    // Open fails because the folder "no" does not exist, yet the log keeps counting the reports.
    EXPECT_FALSE(log.Open((dir / "no" / "log.txt").string(), "x.zip"));
    EXPECT_EQ(log.Report("a", false), "a\t is corrupted");
    log.Aborted();
    log.Close();
    EXPECT_EQ(log.Errors(), 1);
    // A failed Open creates no folders on the way to the log path.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(RepairNames, ProposedNamesAndLogNamesAreUnique) {
    TempDir dir;
    const std::string d = dir.path().string() + "/";
    dir.Write("a REPAIRED.zip", "");
    dir.Write("b REPAIRED.txt", "");
    dir.Write("b REPAIRED (2).txt", "");
    // "a REPAIRED.zip" already exists, so the first free number, (2), is added.
    EXPECT_EQ(ProposedRepairedName(d + "a.zip"), d + "a REPAIRED (2).zip");
    EXPECT_EQ(ProposedRepairedName(d + "setup.exe"), d + "setup REPAIRED.exe");
    // Only the last extension is split off; ".tar" stays in the stem.
    EXPECT_EQ(ProposedRepairedName(d + "old.tar.zip"), d + "old.tar REPAIRED.zip");
    EXPECT_EQ(ProposedRepairedName(d + "noext"), d + "noext REPAIRED");
    EXPECT_EQ(TRepairLog::PathFor(d + "a REPAIRED.zip"), d + "a REPAIRED.txt");
    // Both "b REPAIRED.txt" and "b REPAIRED (2).txt" are taken, so numbering goes on to (3).
    EXPECT_EQ(TRepairLog::PathFor(d + "b REPAIRED.zip"), d + "b REPAIRED (3).txt");
    // With no extension, ".txt" is appended.
    EXPECT_EQ(TRepairLog::PathFor(d + "fixed"), d + "fixed.txt");
    // The log never takes the archive's own name.
    EXPECT_EQ(TRepairLog::PathFor(d + "x.txt"), d + "x (2).txt");
}

TEST(ReportQueue, HoldsNoMoreThanItsCapacityAndKeepsTheOrder) {
    // Capacity 4: the producer's ten pushes can never all be queued at once.
    ReportQueue queue(4);
    std::thread producer([&queue] {
        for (int i = 0; i < 10; ++i)
            queue.Push({std::to_string(i), i % 2 == 0});
    });
    std::vector<RepairReport> taken;
    while (taken.size() < 10) {
        // Waits at most 10 ms, so the loop goes on even if no report has arrived yet.
        queue.WaitForReports(std::chrono::milliseconds(10));
        std::vector<RepairReport> batch = queue.Take();
        // A batch larger than the capacity would mean Push did not hold the producer back while
        // the queue was full.
        EXPECT_LE(batch.size(), 4u);
        taken.insert(taken.end(), batch.begin(), batch.end());
        // Time for the producer to fill the queue up if nothing held it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    producer.join();
    for (int i = 0; i < 10; ++i) {
        // Reports come out in the order they were pushed.
        EXPECT_EQ(taken[size_t(i)].fileName, std::to_string(i));
        EXPECT_EQ(taken[size_t(i)].ok, i % 2 == 0);
    }
}

} // namespace
} // namespace karvelo::test
