// The short log of each task's status lines.
#include "core/StatusLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace karvelo {
namespace {

// Only the texts of a task's lines, in the order the log gives them.
std::vector<std::string> Texts(const StatusLog& log, TaskId task) {
    std::vector<std::string> texts;
    for (const StatusLine& line : log.Of(task))
        texts.push_back(line.text);
    return texts;
}

TEST(StatusLogTest, KeepsTheLastLinesOfEachTaskNewestLast) {
    StatusLog log;
    // The eighth line alone is marked as an error.
    for (int i = 1; i <= 8; ++i)
        log.Add(1, {"line " + std::to_string(i), i == 8});
    log.Add(2, {"Running", false});
    // Six lines are kept, so of eight the first two are gone.
    EXPECT_EQ(Texts(log, 1), (std::vector<std::string>{"line 3", "line 4", "line 5", "line 6",
                                                       "line 7", "line 8"}));
    EXPECT_TRUE(log.Of(1).back().error);
    EXPECT_EQ(Texts(log, 2), std::vector<std::string>{"Running"});
    // A task never written to has an empty log.
    EXPECT_TRUE(log.Of(3).empty());
}

TEST(StatusLogTest, AWaitReportedAgainIsKeptOnce) {
    StatusLog log;
    const StatusLine wait{"Connection count with h is too large. Waiting for other tasks to "
                          "finish.",
                          false};
    log.Add(1, {"Running", false});
    log.Add(1, wait);
    log.Add(1, wait);
    log.Add(1, {"Running", false});
    log.Add(1, wait);
    // Only the wait added straight after an identical wait is dropped: five adds keep four lines,
    // and the wait after the second Running is kept again.
    EXPECT_EQ(log.Of(1).size(), 4u);
}

TEST(StatusLogTest, ACopiedTaskTakesTheLinesAlong) {
    StatusLog log;
    log.Add(1, {"Running", false});
    log.Add(1, {"Finished", false});
    log.Copy(1, 7);
    EXPECT_EQ(Texts(log, 7), (std::vector<std::string>{"Running", "Finished"}));
    EXPECT_EQ(Texts(log, 1), Texts(log, 7));
    log.Forget(1);
    EXPECT_TRUE(log.Of(1).empty());
    log.Copy(1, 7); // nothing to take: the copy has no lines of its own either
    EXPECT_TRUE(log.Of(7).empty());
}

} // namespace
} // namespace karvelo
