// A save killed at any moment leaves either the old or the new list.
#include "store/TaskStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace karvelo {
namespace {

// Builds count download tasks whose addresses carry the prefix. The 200-character comments make
// each save large enough for a kill to land in the middle of writing.
TaskList MakeList(const std::string& prefix, int count) {
    TaskList list;
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<TOptions>();
        t->SetTaskType(TTaskType::tskDownload);
        t->SetWebAddress("http://" + prefix + ".example/file" + std::to_string(i));
        t->SetComment(std::string(200, 'c'));
        list.push_back(std::move(t));
    }
    return list;
}

// Borrowed pointers for SaveTaskList; the list keeps ownership.
std::vector<TOptions*> Rows(const TaskList& list) {
    std::vector<TOptions*> rows;
    for (const auto& t : list)
        rows.push_back(t.get());
    return rows;
}

TEST(StoreInterrupt, KilledSaveLeavesOldOrNewList) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TaskStore store(dir.path().string(), prompter);
    const TaskList oldList = MakeList("old", 3000);
    const TaskList newList = MakeList("new", 3500);
    // Saves the old list first, so a complete file exists before any child starts.
    ASSERT_TRUE(store.SaveTaskList(TaskStore::kRunning, Rows(oldList), true));

    // Kills the saving child after 0 to 60 ms in steps of 4, sixteen tries in all.
    for (int delayMs = 0; delayMs <= 60; delayMs += 4) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child inherits the store and both lists and saves without end, starting with the new
        // list; only SIGKILL stops it.
        if (child == 0) {
            // Saves the two lists in turn until killed.
            for (int round = 0;; ++round)
                store.SaveTaskList(TaskStore::kRunning, Rows(round % 2 ? oldList : newList), true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        // Reaps the child, so nothing is writing the file when the parent loads it.
        waitpid(child, nullptr, 0);

        const TaskList loaded = store.LoadTaskList(TaskStore::kRunning);
        // The lists differ in size, 3000 against 3500, so the count tells which one was loaded,
        // and the address prefixes then show that the two are not mixed.
        const bool isOld = loaded.size() == oldList.size();
        const bool isNew = loaded.size() == newList.size();
        ASSERT_TRUE(isOld || isNew) << "killed after " << delayMs << " ms: " << loaded.size();
        const std::string prefix = isOld ? "http://old." : "http://new.";
        for (const auto& t : loaded)
            ASSERT_TRUE(t->WebAddress().starts_with(prefix));
        // Only the parent's prompter is checked, so any message here was recorded while this
        // process loaded the list.
        EXPECT_TRUE(prompter.messages.empty()) << "no damaged file after " << delayMs << " ms";
    }
}

} // namespace
} // namespace karvelo
