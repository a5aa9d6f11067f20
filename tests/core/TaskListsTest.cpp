#include "core/TaskLists.h"

#include "core/SerialActions.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace karvelo {
namespace {

constexpr TDateTime kNow = 46000.5;

std::unique_ptr<TOptions> Download(const std::string& name) {
    auto task = std::make_unique<TOptions>();
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress("http://example.org/" + name);
    return task;
}

// Everything the lists announce, a line each.
struct Journal : TaskListsObserver {
    std::vector<std::string> lines;
    static const char* Name(TaskListKind list) {
        return list == TaskListKind::Running ? "running" : "finished";
    }
    void RowsAdding(TaskListKind list, int first, int last) override {
        lines.push_back(std::string("adding ") + Name(list) + " " + std::to_string(first) + "-" +
                        std::to_string(last));
    }
    void RowRemoving(TaskListKind list, int row, TOptions& task) override {
        lines.push_back(std::string("removing ") + Name(list) + " " + std::to_string(row) + " " +
                        task.WebAddress());
    }
    void RowChanged(TaskListKind list, int row) override {
        lines.push_back(std::string("changed ") + Name(list) + " " + std::to_string(row));
    }
    void Reordered(TaskListKind list) override {
        lines.push_back(std::string("reordered ") + Name(list));
    }
    void FavouritesChanged() override { lines.push_back("favourites"); }
    void Saved(TaskListKind list) override { lines.push_back(std::string("saved ") + Name(list)); }
};

class TaskListsTest : public ::testing::Test {
protected:
    TaskListsTest() { lists.AddObserver(&journal); }

    std::vector<std::string> Names(TaskListKind list) const {
        std::vector<std::string> names;
        for (const TOptions* task : lists.Tasks(list))
            names.push_back(task->WebAddress().substr(19));
        return names;
    }

    test::TempDir folder;
    test::ScriptedPrompter prompter;
    TaskStore store{folder.path().string(), prompter};
    TaskLists lists{&store, [] { return kNow; }};
    Journal journal;
};

// Each change is announced as it happens and writes the lists it changed
// once, when it ends; a change asked for while another one holds the lists
// runs after it, not inside it.
TEST_F(TaskListsTest, ChangesRunInLineAndWriteWhatTheyChangedOnce) {
    lists.Change([&](TaskLists::Edit& edit) {
        edit.Add(TaskListKind::Running, Download("a"));
        lists.Change(
            [](TaskLists::Edit& inner) { inner.Add(TaskListKind::Finished, Download("x")); });
        EXPECT_EQ(lists.Count(TaskListKind::Finished), 0) << "waits for the holder";
        edit.Add(TaskListKind::Running, Download("b"));
    });
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"adding running 0-0", "adding running 1-1", "saved running",
                                        "adding finished 0-0", "saved finished"}));
    test::ScriptedPrompter quiet;
    const TaskList stored =
        TaskStore(folder.path().string(), quiet).LoadTaskList(TaskStore::kRunning);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->WebAddress(), "http://example.org/b");
}

// Rows are found by record and by identity after rows moved or left; a
// reference to a record that left finds nothing, also when a new record
// takes its place in memory.
TEST_F(TaskListsTest, RowsAreFoundAfterReorderAndRemoval) {
    lists.Change([](TaskLists::Edit& edit) {
        for (const char* name : {"c", "a", "d", "b"})
            edit.Add(TaskListKind::Running, Download(name));
    });
    const TaskRef d = TaskRef::Of(*lists.At(TaskListKind::Running, 2));
    lists.Change([](TaskLists::Edit& edit) {
        edit.Reorder(TaskListKind::Running, [](const TOptions& x, const TOptions& y) {
            return x.WebAddress() < y.WebAddress();
        });
    });
    EXPECT_EQ(Names(TaskListKind::Running), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(lists.RowOf(TaskListKind::Running, d), 3);

    const TaskRef a = TaskRef::Of(*lists.At(TaskListKind::Running, 0));
    bool removed = false, again = true;
    lists.Change([&](TaskLists::Edit& edit) {
        removed = edit.Remove(TaskListKind::Running, a);
        again = edit.Remove(TaskListKind::Running, a);
    });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(again);
    EXPECT_EQ(lists.RowOf(TaskListKind::Running, d), 2);
    EXPECT_EQ(lists.RowOf(TaskListKind::Running, a), -1);
    EXPECT_EQ(lists.RowOf(TaskListKind::Finished, d), -1);
    EXPECT_EQ(journal.lines[journal.lines.size() - 2], "removing running 0 http://example.org/a");
}

// A finished task joins Finished with its status lines; a search that
// repeats stays in Running with its next start set and a copy of it joins
// Finished. A task that left meanwhile is not moved.
TEST_F(TaskListsTest, MovingToFinishedCopiesAndLeavesOrRepeats) {
    struct Case {
        bool repeatingSearch;
        bool leftBefore;
        int running, finished;
    } const cases[] = {{false, false, 0, 1}, {true, false, 1, 1}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        TaskLists own(nullptr, [] { return kNow; });
        auto task = Download("f");
        if (c.repeatingSearch) {
            task->SetTaskType(TTaskType::tskSearch);
            task->SetUseRepeatEvery(true);
            task->SetRepeatEvery(1);
            task->SetRepeatEveryUnit(TTimeUnit::tmHour);
            task->SetStartTime(kNow - 0.5);
        }
        TOptions& record = *task;
        own.Change(
            [&](TaskLists::Edit& edit) { edit.Add(TaskListKind::Running, std::move(task)); });
        own.Log().Add(record.Id(), {"Downloading", false});
        if (c.leftBefore)
            own.Change([&](TaskLists::Edit& edit) {
                edit.Remove(TaskListKind::Running, TaskRef::Of(record));
            });
        else
            own.MoveToFinished(record);
        const std::string label = std::to_string(c.repeatingSearch) + std::to_string(c.leftBefore);
        ASSERT_EQ(own.Count(TaskListKind::Running), c.running) << label;
        ASSERT_EQ(own.Count(TaskListKind::Finished), c.finished) << label;
        if (c.finished == 0)
            continue;
        const TOptions& copy = *own.At(TaskListKind::Finished, 0);
        EXPECT_EQ(&copy == &record, !c.repeatingSearch) << label;
        EXPECT_EQ(copy.WebAddress(), "http://example.org/f") << label;
        EXPECT_EQ(own.Log().Of(copy.Id()).size(), 1u) << label;
        if (c.repeatingSearch) {
            EXPECT_EQ(record.Start(), TStart::startAt);
            EXPECT_GT(record.StartTime(), kNow);
        }
    }
}

// Favourites changed through a change are written and announced.
TEST_F(TaskListsTest, FavouritesChangedAreWrittenAndAnnounced) {
    lists.Change([](TaskLists::Edit& edit) {
        edit.Favourites().push_back({"Tools", {}});
        edit.Favourites().back().tasks.push_back(Download("t"));
    });
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"favourites"}));
    test::ScriptedPrompter quiet;
    const auto stored = TaskStore(folder.path().string(), quiet).LoadFavourites();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Tools");
    ASSERT_EQ(stored[0].tasks.size(), 1u);
}

// Actions run in the order they were asked for; one asked for while another
// runs waits until that one has ended.
TEST(SerialActions, RunInOrderAndNeverInsideEachOther) {
    SerialActions serial;
    std::string trace;
    serial.Run([&] {
        trace += "1(";
        EXPECT_TRUE(serial.Busy());
        serial.Run([&] {
            trace += "2(";
            serial.Run([&] { trace += "4"; });
            trace += ")";
        });
        serial.Run([&] { trace += "3"; });
        trace += ")";
    });
    EXPECT_EQ(trace, "1()2()34");
    EXPECT_FALSE(serial.Busy());
}

} // namespace
} // namespace karvelo
