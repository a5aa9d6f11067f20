#include "mainwindow/TaskListView.h"

#include "mainwindow/TaskListModel.h"
#include "mainwindow/TaskRow.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

namespace karvelo::test {
namespace {

constexpr TDateTime kNow = 46000.5;

std::unique_ptr<TOptions> Download(const std::string& name) {
    auto task = std::make_unique<TOptions>();
    task->SetTaskType(TTaskType::tskDownload);
    task->SetWebAddress("http://127.0.0.1/pub/" + name);
    task->SetEnabled(true);
    return task;
}

// Collects the regions painted on a widget.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

// A view of the Running list of its own task lists.
class TaskListViewTest : public ::testing::Test {
protected:
    // Adds the task to the list and draws its row.
    int Add(std::unique_ptr<TOptions> task) {
        int row = -1;
        lists.Change(
            [&](TaskLists::Edit& edit) { row = edit.Add(TaskListKind::Running, std::move(task)); });
        list.DrawRow(row, kNow);
        return row;
    }

    TaskLists lists{nullptr, [] { return kNow; }};
    TaskListView list{"List", lists, TaskListKind::Running};
};

TEST_F(TaskListViewTest, RowsAreFoundAfterSortingAndRemoval) {
    std::vector<TOptions*> tasks;
    for (const char* name : {"b.zip", "d.zip", "a.zip", "c.zip"}) {
        auto task = Download(name);
        tasks.push_back(task.get());
        Add(std::move(task));
    }
    const auto everyRowFound = [&] {
        return std::all_of(tasks.begin(), tasks.end(),
                           [&](TOptions* t) { return list.TaskAt(list.RowOf(t)) == t; });
    };
    EXPECT_EQ(list.RowOf(tasks[2]), 2);
    list.SortBy(0, true);
    EXPECT_EQ(list.RowOf(tasks[2]), 0);
    EXPECT_TRUE(everyRowFound());
    list.SortBy(0, false);
    EXPECT_EQ(list.RowOf(tasks[1]), 0);

    const TaskRef taken = TaskRef::Of(*tasks[3]);
    lists.Change([&](TaskLists::Edit& edit) { edit.Remove(TaskListKind::Running, taken); });
    EXPECT_EQ(list.RowOf(taken), -1);
    EXPECT_EQ(list.RowCount(), 3);
    tasks.pop_back();
    EXPECT_TRUE(everyRowFound());
    TOptions stranger;
    EXPECT_EQ(list.RowOf(&stranger), -1);
}

// A row added to a list whose header shows an arrow takes its place in
// that order; after the sort by finish time (no arrow) it stays last.
TEST_F(TaskListViewTest, AnAddedRowTakesItsPlaceInTheShownOrder) {
    for (const char* name : {"b.zip", "d.zip"})
        Add(Download(name));
    list.SortBy(0, true);
    auto added = Download("a.zip");
    TOptions* a = added.get();
    Add(std::move(added));
    list.SortAgain();
    EXPECT_EQ(list.RowOf(a), 0);

    list.SortByFinishTime();
    auto last = Download("0.zip");
    last->SetLastFinish(kNow);
    TOptions* zero = last.get();
    Add(std::move(last));
    list.SortAgain();
    EXPECT_EQ(list.RowOf(zero), 3);
}

TEST_F(TaskListViewTest, SelectedRowsComeInOrderOnce) {
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip"})
        Add(Download(name));
    for (int row : {3, 0, 2})
        list.SetRowSelected(row, true);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2, 3}));
    list.selectAll();
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 1, 2, 3}));
}

// Texts are made when they are wanted; a redrawn row on screen is painted
// again with the task's new values.
TEST_F(TaskListViewTest, ARedrawnRowShowsTheTasksNewTexts) {
    for (const char* name : {"a.zip", "b.zip"})
        Add(Download(name));
    TOptions& task = *list.TaskAt(1);
    task.SetComment("first");
    list.DrawRow(1, kNow);
    list.resize(600, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    PaintLog log(list.viewport());
    QCoreApplication::processEvents();
    EXPECT_EQ(list.Text(1, 5), "first");

    task.SetComment("second\r\nline");
    EXPECT_EQ(list.Text(1, 5), "first"); // until the row is redrawn
    log.painted = QRegion();
    list.DrawRow(1, kNow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.painted.isEmpty(); }, 2000));
    EXPECT_TRUE(log.painted.contains(list.visualRect(list.Model().index(1, 0))));
    EXPECT_EQ(list.Text(1, 5), "second line");
}

} // namespace
} // namespace karvelo::test
