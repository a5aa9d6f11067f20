/*
 * Keeps the Running, Finished and favourite records and changes them only through Change. Change
 * queues each change on serial_ and hands it an Edit. The Edit's calls mark which lists they
 * touched, so only those are saved when the change ends, and observers hear before and after every
 * row change. A map from record to row is rebuilt lazily after rows move or leave. A TaskRef's
 * saved id lets RowOf reject a freed record whose address was reused.
 */
#include "core/TaskLists.h"

#include "core/RepeatTime.h"
#include "core/TaskDispatcher.h"

#include <algorithm>
#include <numeric>

namespace karvelo {

TaskLists::TaskLists(TaskStore* store, Clock clock) : store_(store), clock_(std::move(clock)) {}

TaskLists::~TaskLists() = default;

void TaskLists::AddObserver(TaskListsObserver* observer) {
    observers_.push_back(observer);
}

void TaskLists::RemoveObserver(TaskListsObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TaskLists::Change(std::function<void(Edit&)> change) {
    // The change is moved into the action, so it outlives this call when serial_ runs it after
    // earlier changes.
    serial_.Run([this, change = std::move(change)] {
        Edit edit(*this);
        change(edit);
        // Only lists an Edit call marked are written, so a change that touched nothing saves
        // nothing.
        for (TaskListKind list : {TaskListKind::Running, TaskListKind::Finished})
            if (edit.changed_[static_cast<int>(list)])
                Save(list);
        if (edit.favouritesChanged_) {
            SaveFavourites();
            Tell([](TaskListsObserver& o) { o.FavouritesChanged(); });
        }
    });
}

void TaskLists::Load(TaskListKind list, TaskList tasks) {
    if (tasks.empty())
        return;
    Records& records = Of(list);
    const int first = static_cast<int>(records.size());
    // With 3 rows present and 2 loaded, observers hear rows 3 to 4; the list is not saved, because
    // the records came from the store.
    Tell([&](TaskListsObserver& o) { o.RowsAdding(list, first, first + int(tasks.size()) - 1); });
    for (auto& task : tasks)
        records.push_back(std::move(task));
    // The map is not updated row by row here; the next RowOf rebuilds it.
    indexed_[static_cast<int>(list)] = false;
    Tell([&](TaskListsObserver& o) { o.RowsAdded(list); });
}

void TaskLists::LoadFavourites(std::vector<FavouriteGroup> groups) {
    favourites_ = std::move(groups);
    Tell([](TaskListsObserver& o) { o.FavouritesChanged(); });
}

void TaskLists::SaveAll() {
    Save(TaskListKind::Running);
    Save(TaskListKind::Finished);
    SaveFavourites();
}

void TaskLists::Save(TaskListKind list) {
    if (!store_)
        return;
    const bool running = list == TaskListKind::Running;
    store_->SaveTaskList(running ? TaskStore::kRunning : TaskStore::kFinished, Tasks(list),
                         running);
    Tell([&](TaskListsObserver& o) { o.Saved(list); });
}

void TaskLists::SaveFavourites() {
    if (!store_)
        return;
    std::vector<const FavouriteGroup*> groups;
    for (const FavouriteGroup& group : favourites_)
        groups.push_back(&group);
    store_->SaveFavourites(groups);
}

TOptions* TaskLists::At(TaskListKind list, int row) const {
    const Records& records = Of(list);
    return row >= 0 && row < static_cast<int>(records.size()) ? records[row].get() : nullptr;
}

void TaskLists::Index(TaskListKind list) const {
    const int kind = static_cast<int>(list);
    // The map stays valid until a removal, reorder or load clears indexed_, so lookups between
    // those cost one hash find.
    if (indexed_[kind])
        return;
    rows_[kind].clear();
    const Records& records = Of(list);
    for (int row = 0; row < static_cast<int>(records.size()); ++row)
        rows_[kind].emplace(records[row].get(), row);
    indexed_[kind] = true;
}

int TaskLists::RowOf(TaskListKind list, const TOptions* task) const {
    Index(list);
    const auto& rows = rows_[static_cast<int>(list)];
    const auto found = rows.find(task);
    return found == rows.end() ? -1 : found->second;
}

int TaskLists::RowOf(TaskListKind list, const TaskRef& task) const {
    const int row = RowOf(list, task.task);
    // A record freed and another made at the same address would match the pointer, but not the id,
    // so the old reference gives -1.
    return row >= 0 && task.task->Id() == task.id ? row : -1;
}

std::vector<TOptions*> TaskLists::Tasks(TaskListKind list) const {
    std::vector<TOptions*> tasks;
    tasks.reserve(Of(list).size());
    for (const auto& task : Of(list))
        tasks.push_back(task.get());
    return tasks;
}

void TaskLists::MoveToFinished(TOptions& task) {
    Change([ref = TaskRef::Of(task)](Edit& edit) { edit.MoveToFinished(ref); });
}

TTaskMark TaskLists::ShownMark(TOptions& task) const {
    return shownMark_ ? shownMark_(task) : TaskMarkOf(task, clock_());
}

int TaskLists::Edit::Add(TaskListKind list, std::unique_ptr<TOptions> task) {
    Records& records = lists_.Of(list);
    const int row = static_cast<int>(records.size());
    lists_.Tell([&](TaskListsObserver& o) { o.RowsAdding(list, row, row); });
    const int kind = static_cast<int>(list);
    // Appending shifts no other row, so a valid map only gains this entry and stays valid.
    if (lists_.indexed_[kind])
        lists_.rows_[kind].emplace(task.get(), row);
    records.push_back(std::move(task));
    changed_[kind] = true;
    lists_.Tell([&](TaskListsObserver& o) { o.RowsAdded(list); });
    return row;
}

bool TaskLists::Edit::Remove(TaskListKind list, const TaskRef& task) {
    const int row = lists_.RowOf(list, task);
    if (row < 0)
        return false;
    // The taken record is freed when gone leaves scope, after its status lines are dropped by id.
    const std::unique_ptr<TOptions> gone = Take(list, row);
    lists_.log_.Forget(gone->Id());
    return true;
}

std::unique_ptr<TOptions> TaskLists::Edit::Take(TaskListKind list, int row) {
    Records& records = lists_.Of(list);
    // The dispatcher forgets the record before it can be freed, so no worker or queue entry is
    // left pointing at it.
    if (list == TaskListKind::Running && lists_.dispatcher_)
        lists_.dispatcher_->Forget(*records[row]);
    // Observers are told while the record is still in the list and alive, because they are handed
    // it by reference.
    lists_.Tell([&](TaskListsObserver& o) { o.RowRemoving(list, row, *records[row]); });
    const int kind = static_cast<int>(list);
    std::unique_ptr<TOptions> taken = std::move(records[row]);
    records.erase(records.begin() + row);
    // Every later row moves up by one, so the whole map is dropped instead of patched.
    lists_.indexed_[kind] = false;
    changed_[kind] = true;
    lists_.Tell([&](TaskListsObserver& o) { o.RowRemoved(list); });
    return taken;
}

void TaskLists::Edit::Edited(TaskListKind list, TOptions& task) {
    const int row = lists_.RowOf(list, &task);
    if (row < 0)
        return;
    changed_[static_cast<int>(list)] = true;
    lists_.Tell([&](TaskListsObserver& o) { o.RowChanged(list, row); });
}

void TaskLists::Edit::Reorder(TaskListKind list,
                              const std::function<bool(const TOptions&, const TOptions&)>& less) {
    const Records& records = lists_.Of(list);
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(*records[a], *records[b]); });
    Reorder(list, order);
}

void TaskLists::Edit::Reorder(TaskListKind list, const std::vector<int>& order) {
    Records& records = lists_.Of(list);
    // An order of the wrong length leaves the list untouched and tells no observer.
    if (order.size() != records.size())
        return;
    lists_.Tell([&](TaskListsObserver& o) { o.Reordering(list); });
    Records reordered;
    reordered.reserve(records.size());
    // Each row is moved out once; order {2,0,1} makes old row 2 the first row.
    for (int row : order)
        reordered.push_back(std::move(records[row]));
    records = std::move(reordered);
    lists_.indexed_[static_cast<int>(list)] = false;
    lists_.Tell([&](TaskListsObserver& o) { o.Reordered(list); });
}

bool TaskLists::Edit::MoveToFinished(const TaskRef& task) {
    const int row = lists_.RowOf(TaskListKind::Running, task);
    if (row < 0)
        return false;
    // A task that does not repeat moves its record itself, so pointers to it now refer to the
    // finished entry.
    if (!RepeatsAfterFinish(*task.task)) {
        // The record itself goes, so whoever still holds it holds the
        // finished task.
        Add(TaskListKind::Finished, Take(TaskListKind::Running, row));
        return true;
    }
    auto copy = std::make_unique<TOptions>();
    copy->CopyFrom(task.task);
    // The copy gets its own id, and the status lines are copied to it, so the finished entry shows
    // the same log as the task that stays.
    lists_.log_.Copy(task.id, copy->Id());
    Add(TaskListKind::Finished, std::move(copy));
    // The repeating task stays in Running as a timed start at its next repeat time, and its row is
    // redrawn and the list saved.
    task.task->SetStart(TStart::startAt);
    task.task->SetStartTime(NextRepeatTime(*task.task, lists_.clock_()));
    Edited(TaskListKind::Running, *task.task);
    return true;
}

std::vector<FavouriteGroup>& TaskLists::Edit::Favourites() {
    favouritesChanged_ = true;
    return lists_.favourites_;
}

} // namespace karvelo
