/*
 * Applies the task dialog's OK to a record: a new task gets a fresh run history and a start time
 * still ahead, an edited record is rebuilt from the dialog's copy but keeps its run-time fields,
 * and the task's own alternate entry is re-enabled. AfterTaskEdited picks what an idle edited task
 * needs next. None of these functions keeps state of its own.
 */
#include "core/TaskEditRules.h"

#include "core/AlternateEntries.h"
#include "engine/FileHelpers.h"

namespace karvelo {
namespace {

// TDateTime counts days, so two seconds is 2/86400 of a day, about 0.0000231.
constexpr TDateTime kTwoSeconds = 2.0 / 86400.0;

} // namespace

void KeepStartTimeAhead(TOptions& task, TDateTime now) {
    // A start one second ahead gives a difference below kTwoSeconds and moves to now plus two
    // seconds; a past start gives a negative difference and moves the same way.
    if (task.Start() == TStart::startAt && task.StartTime() - now < kTwoSeconds)
        task.SetStartTime(now + kTwoSeconds);
}

void PrepareNewTask(TOptions& task, TDateTime now) {
    KeepStartTimeAhead(task, now);
    task.SetEnabled(true);
    // Made from the settings or another record: it has not run yet.
    task.SetFirstStart(0);
    task.SetLastStart(0);
    task.SetLastFinish(0);
}

bool StartsAtOnce(const TOptions& task, const TOptions& settings) {
    return task.Start() == TStart::startNowAll && settings.StartNowNew();
}

void TakeEditedTask(TOptions& row, const TOptions& edited) {
    // The run-time fields are read before the reset below, which would otherwise wipe them.
    const bool delayed = row.AutostartDelayed();
    const TDateTime lastStart = row.LastStart();
    const TStanURL state = row.State();
    const int64_t speed = row.Speed();
    // A copy leaves fields alone that are at their default in its source:
    // the record starts afresh so that a cleared field is cleared.
    row = TOptions();
    row.CopyFrom(&edited);
    row.SetAutostartDelayed(delayed);
    row.SetLastStart(lastStart);
    row.SetState(state);
    row.SetSpeed(speed);
}

void RecheckOwnAddress(TOptions& task) {
    task.SetLastCheck(0);
    const int own = FindAltEntry(task.AltAdresses(), task.WebAddress());
    if (own < 0)
        return;
    TServerItem& entry = task.AltAdresses().Items(own);
    entry.SetServer(task.TaskUrl());
    entry.SetEnabled(true);
}

bool LeavesPartialFile(const TOptions& edited, const std::string& previousFile) {
    return edited.TaskType() == TTaskType::tskDownload && !previousFile.empty() &&
           edited.SaveToFile() != previousFile && FileSizeOf(previousFile) > 0;
}

TEditFollowUp AfterTaskEdited(const TOptions& task, bool quiet) {
    const TStanURL state = task.State();
    // The checks run in this order, so a waiting task inside its quiet hours skips both MakeReady
    // cases and ends at None.
    if (state == TStanURL::stWaiting && !quiet)
        return TEditFollowUp::MakeReady;
    if (task.Start() == TStart::startAt && state != TStanURL::stRunning &&
        state != TStanURL::stWaiting)
        return TEditFollowUp::MakeReady;
    if (state == TStanURL::stRunning && task.UseNotBetween() && quiet)
        return TEditFollowUp::StopAndWait;
    return TEditFollowUp::None;
}

} // namespace karvelo
