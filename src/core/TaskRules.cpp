/*
 * Derives what a task's row shows from its record: progress percent, whether it can run, its mark,
 * and the address shown. Transfer progress compares counted bytes with a total that is the
 * truncation limit, the local file size for uploads, or the task's size. Searches measure found
 * alternates against the wanted hits. Two functions change the record: one clears the byte count
 * of a download whose local file is gone, and one stores a download's address with extra slashes
 * removed.
 */
#include "core/TaskRules.h"

#include "engine/FileHelpers.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace karvelo {
namespace {

int Percent(double part, double total) {
    // A zero or negative total gives 0 instead of dividing; 512 of 2048 bytes gives lround(25.0) =
    // 25.
    return total <= 0 ? 0 : static_cast<int>(std::lround(part / total * 100.0));
}

bool AnyEnabled(const TSearchCollection& engines) {
    for (int i = 0; i < engines.Count(); ++i)
        if (engines.Items(i).Enabled())
            return true;
    return false;
}

// Removes one slash of every "//" after the first until one is left.
std::string CollapseSlashes(std::string url) {
    const size_t first = url.find("//");
    if (first == std::string::npos)
        return url;
    for (size_t at = url.find("//", first + 2); at != std::string::npos;
         at = url.find("//", first + 2))
        url.erase(at, 1);
    return url;
}

bool LocalFileMissing(const TOptions& task) {
    std::error_code ec;
    // The error_code overload reports a failed check as not a regular file instead of throwing, so
    // any failure counts as missing.
    return !std::filesystem::is_regular_file(task.SaveToFile(), ec);
}

} // namespace

double TransferTotal(const TOptions& task) {
    // The limit is in kilobytes: a limit of 100 gives a total of 102400 bytes.
    if (task.UseTruncate())
        return task.TruncateLimit() * 1024.0;
    return static_cast<double>(
        task.TaskType() == TTaskType::tskUpload ? FileSizeOf(task.SaveToFile()) : task.Size());
}

// The disk is looked at for a download only when some bytes are counted.
int64_t CountedBytes(const TOptions& task) {
    // A download with counted bytes whose local file is not a regular file counts 0, so its
    // progress drops to 0.
    if (task.TaskType() == TTaskType::tskDownload && task.CurrentSize() != 0 &&
        LocalFileMissing(task))
        return 0;
    return task.CurrentSize();
}

int TaskProgress(const TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskDownload:
    case TTaskType::tskUpload:
        return Percent(static_cast<double>(CountedBytes(task)), TransferTotal(task));
    case TTaskType::tskSearch:
    case TTaskType::tskMP3Search:
        return Percent(task.AltAdresses().Count(), task.MaxHits());
    default:
        return 0;
    }
}

bool TaskIsRunnable(const TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskUpload:
        return LowerCase(UrlScheme(task.WebAddress())) == "ftp" && !task.WebAddress().empty() &&
               FileSizeOf(task.SaveToFile()) >= 0;
    case TTaskType::tskSearch:
        return (task.UseFtpSearch() && AnyEnabled(task.FtpSearchServers())) ||
               (task.UseHttpSearch() && AnyEnabled(task.HTTPSearchServers()));
    case TTaskType::tskMP3Search:
        // At least one Mp3Files row must begin with 'Y'; an empty row never counts.
        return task.UseMp3Search() && AnyEnabled(task.MP3SearchServers()) &&
               std::any_of(task.Mp3Files().begin(), task.Mp3Files().end(),
                           [](const std::string& row) { return !row.empty() && row[0] == 'Y'; });
    default:
        return true;
    }
}

void ResetMissingDownload(TOptions& task) {
    // The counted bytes differ from the stored size only in the missing-file case above, so only
    // then is the size cleared.
    if (CountedBytes(task) != task.CurrentSize())
        task.SetCurrentSize(0);
}

void StoreFullAddress(TOptions& task) {
    if (task.TaskType() == TTaskType::tskDownload)
        task.SetWebAddress(CollapseSlashes(task.TaskUrl()));
}

std::string ShownAddress(const TOptions& task) {
    return ShownUrl(task.TaskUrl());
}

TTaskMark TaskMarkOf(const TOptions& task, TDateTime now) {
    // The order decides the mark: a disabled task shows Disabled even when it is invalid or
    // running, and a waiting one shows Waiting before any schedule.
    if (!task.Enabled())
        return TTaskMark::Disabled;
    if (!TaskIsRunnable(task))
        return TTaskMark::Invalid;
    if (task.AutostartDelayed() || task.State() == TStanURL::stWaiting)
        return TTaskMark::Waiting;
    const bool running = task.State() == TStanURL::stRunning;
    // A timed task that is not running shows ScheduledDue once now passes its start time, even by
    // a moment.
    if (task.Start() == TStart::startAt && !running)
        return now > task.StartTime() ? TTaskMark::ScheduledDue : TTaskMark::ScheduledLater;
    if (running)
        return TTaskMark::Running;
    if (task.Start() == TStart::startNowAll)
        return TTaskMark::RunsAtStart;
    return TTaskMark::None;
}

} // namespace karvelo
