#include "core/TaskRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

constexpr TDateTime kNow = 46000.5;

// The mark of a Running row: the first rule that holds wins, so a disabled
// task shows disabled whatever else it is, and a waiting one shows waiting
// before its schedule.
TEST(TaskRules, TheMarkIsTheFirstRuleThatHolds) {
    struct Case {
        bool enabled;
        TTaskType type;
        TStanURL state;
        TStart start;
        TDateTime startTime;
        TTaskMark mark;
    } const cases[] = {
        {false, TTaskType::tskDownload, TStanURL::stRunning, TStart::startPlay, 0,
         TTaskMark::Disabled},
        {true, TTaskType::tskSearch, TStanURL::stReady, TStart::startPlay, 0, TTaskMark::Invalid},
        {true, TTaskType::tskDownload, TStanURL::stWaiting, TStart::startAt, kNow + 1,
         TTaskMark::Waiting},
        {true, TTaskType::tskDownload, TStanURL::stReady, TStart::startAt, kNow - 1,
         TTaskMark::ScheduledDue},
        {true, TTaskType::tskDownload, TStanURL::stReady, TStart::startAt, kNow + 1,
         TTaskMark::ScheduledLater},
        {true, TTaskType::tskDownload, TStanURL::stRunning, TStart::startAt, kNow + 1,
         TTaskMark::Running},
        {true, TTaskType::tskDownload, TStanURL::stReady, TStart::startNowAll, 0,
         TTaskMark::RunsAtStart},
        {true, TTaskType::tskDownload, TStanURL::stReady, TStart::startPlay, 0, TTaskMark::None},
    };
    for (const Case& c : cases) {
        TOptions task;
        task.SetEnabled(c.enabled);
        task.SetTaskType(c.type);
        task.SetState(c.state);
        task.SetStart(c.start);
        task.SetStartTime(c.startTime);
        EXPECT_EQ(TaskMarkOf(task, kNow), c.mark) << static_cast<int>(c.mark);
    }
}

// Progress counts bytes for transfers (against the truncation limit when one
// is set; none while the local file of a download has gone) and results
// against the wanted number for searches.
TEST(TaskRules, ProgressCountsBytesOrResults) {
    test::TempDir dir;
    const std::string kept = dir.Write("kept.bin", std::string(1024, 'k')).string();
    struct Case {
        int64_t size, done;
        bool fileKept;
        int truncateKiB;
        int percent;
    } const cases[] = {
        {2048, 1024, true, 0, 50}, {2048, 1024, false, 0, 0}, {-1, 0, true, 0, 0},
        {0, 0, true, 0, 0},        {4096, 1024, true, 2, 50},
    };
    for (const Case& c : cases) {
        TOptions task;
        task.SetTaskType(TTaskType::tskDownload);
        task.SetSaveToFile(c.fileKept ? kept : (dir / "gone.bin").string());
        task.SetSize(c.size);
        task.SetCurrentSize(c.done);
        task.SetUseTruncate(c.truncateKiB > 0);
        task.SetTruncateLimit(c.truncateKiB);
        EXPECT_EQ(TaskProgress(task), c.percent) << c.size << " " << c.fileKept;
    }
    TOptions search;
    search.SetTaskType(TTaskType::tskSearch);
    search.SetMaxHits(4);
    search.AltAdresses().Add();
    EXPECT_EQ(TaskProgress(search), 25);
}

} // namespace
} // namespace karvelo
