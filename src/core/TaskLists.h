#pragma once

#include "core/SerialActions.h"
#include "core/StatusLog.h"
#include "core/TaskRecords.h"
#include "core/TaskRef.h"
#include "model/DateTime.h"
#include "store/TaskStore.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace karvelo {

class TaskDispatcher;

enum class TaskListKind { Running = 0, Finished = 1 };

// Told of every change of the lists, before and after it, so that a view
// keeps its rows in step (a Qt model maps them to its begin/end calls).
class TaskListsObserver {
public:
    virtual ~TaskListsObserver() = default;

    // Rows first..last join the end of the list.
    virtual void RowsAdding(TaskListKind /*list*/, int /*first*/, int /*last*/) {}
    virtual void RowsAdded(TaskListKind /*list*/) {}
    // The row leaves the list; its record is freed after RowRemoved.
    virtual void RowRemoving(TaskListKind /*list*/, int /*row*/, TOptions& /*task*/) {}
    virtual void RowRemoved(TaskListKind /*list*/) {}
    // The rows change their order; the records stay.
    virtual void Reordering(TaskListKind /*list*/) {}
    virtual void Reordered(TaskListKind /*list*/) {}
    // The record of the row was edited or replaced.
    virtual void RowChanged(TaskListKind /*list*/, int /*row*/) {}
    virtual void FavouritesChanged() {}
    // The list was written to the program folder.
    virtual void Saved(TaskListKind /*list*/) {}
};

// The Running, Finished and Favourites records of the program, and the only
// writer of them. Every change is one call that runs in line with the
// others (a change that waits for an answer holds the lists; what arrives
// meanwhile waits for it), writes the lists it changed when it ends, and is
// announced to the observers. The records live as long as their row; a
// command that holds a record across a wait holds a TaskRef.
class TaskLists : public TaskRecords {
public:
    using Clock = std::function<TDateTime()>;
    using ShownMarkOf = std::function<TTaskMark(const TOptions&)>;

    // What a change may do; only a change that holds the lists gets one.
    class Edit {
    public:
        // Appends the record; returns its row.
        int Add(TaskListKind list, std::unique_ptr<TOptions> task);
        // Removes the task's row and frees the record; false when the task
        // is not there any more.
        bool Remove(TaskListKind list, const TaskRef& task);
        // The record of the task was edited in place: its row is drawn
        // again and the list written.
        void Edited(TaskListKind list, TOptions& task);
        // The rows in a new order, stable for equal rows; written with the
        // next change of the list.
        void Reorder(TaskListKind list,
                     const std::function<bool(const TOptions&, const TOptions&)>& less);
        // The rows in the order given: order[i] is the row that becomes
        // row i (each row once).
        void Reorder(TaskListKind list, const std::vector<int>& order);
        // The Running task joins Finished; a task that repeats after
        // finishing stays in Running with its next start set, and a copy of
        // it joins Finished. False when the task is not in Running any more.
        bool MoveToFinished(const TaskRef& task);
        // The list is written when the change ends, changed or not.
        void Write(TaskListKind list) { changed_[static_cast<int>(list)] = true; }
        // The favourite groups, to be changed; written when the change ends.
        std::vector<FavouriteGroup>& Favourites();

    private:
        friend class TaskLists;
        // Takes the row's record out of the list.
        std::unique_ptr<TOptions> Take(TaskListKind list, int row);
        explicit Edit(TaskLists& lists) : lists_(lists) {}
        TaskLists& lists_;
        bool changed_[2] = {false, false};
        bool favouritesChanged_ = false;
    };

    // store may be null: nothing is written then.
    TaskLists(TaskStore* store, Clock clock);
    ~TaskLists() override;
    TaskLists(const TaskLists&) = delete;
    TaskLists& operator=(const TaskLists&) = delete;

    // The dispatcher that runs the Running records: a record leaving Running
    // is forgotten by it first, so no worker or queue entry keeps a freed
    // record.
    void Attach(TaskDispatcher* dispatcher) { dispatcher_ = dispatcher; }
    void AddObserver(TaskListsObserver* observer);
    void RemoveObserver(TaskListsObserver* observer);
    // How the view tells the mark it shows on a Running row; the task's
    // mark now when nobody says.
    void SetShownMarkOf(ShownMarkOf shownMark) { shownMark_ = std::move(shownMark); }

    // Runs the change now, or after the changes before it.
    void Change(std::function<void(Edit&)> change);
    bool Busy() const { return serial_.Busy(); }

    // The lists as stored, without writing them back (start-up).
    void Load(TaskListKind list, TaskList tasks);
    void LoadFavourites(std::vector<FavouriteGroup> groups);
    // Writes every list (closing, the end of the session).
    void SaveAll();

    int Count(TaskListKind list) const { return static_cast<int>(Of(list).size()); }
    TOptions* At(TaskListKind list, int row) const;
    // -1 when the record has no row.
    int RowOf(TaskListKind list, const TOptions* task) const;
    // -1 when that task has no row any more.
    int RowOf(TaskListKind list, const TaskRef& task) const;
    std::vector<TOptions*> Tasks(TaskListKind list) const;
    const std::vector<FavouriteGroup>& Favourites() const { return favourites_; }
    // The tasks' last status lines; a task's lines go with its record.
    StatusLog& Log() { return log_; }
    const StatusLog& Log() const { return log_; }

    // TaskRecords.
    std::vector<TOptions*> RunningTasks() const override { return Tasks(TaskListKind::Running); }
    bool HasRunningRow(const TOptions* task) const override {
        return RowOf(TaskListKind::Running, task) >= 0;
    }
    void MoveToFinished(TOptions& task) override;
    TTaskMark ShownMark(TOptions& task) const override;
    SerialActions& Serial() override { return serial_; }

private:
    using Records = std::vector<std::unique_ptr<TOptions>>;

    Records& Of(TaskListKind list) { return lists_[static_cast<int>(list)]; }
    const Records& Of(TaskListKind list) const { return lists_[static_cast<int>(list)]; }
    void Index(TaskListKind list) const;
    void Save(TaskListKind list);
    void SaveFavourites();
    template <class Call> void Tell(Call call) const {
        for (TaskListsObserver* observer : observers_)
            call(*observer);
    }

    TaskStore* store_;
    Clock clock_;
    TaskDispatcher* dispatcher_ = nullptr;
    ShownMarkOf shownMark_;
    SerialActions serial_;
    Records lists_[2];
    std::vector<FavouriteGroup> favourites_;
    StatusLog log_;
    // The row of each record, made again after rows moved or left.
    mutable std::unordered_map<const TOptions*, int> rows_[2];
    mutable bool indexed_[2] = {true, true};
    std::vector<TaskListsObserver*> observers_;
};

} // namespace karvelo
