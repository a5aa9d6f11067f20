#include "mainwindow/TaskRow.h"

#include "engine/FileHelpers.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"
#include "model/Url.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace karvelo {
namespace {

int Percent(double part, double total) {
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

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

std::string Kilobytes(int64_t bytes, bool grouped) {
    const qlonglong k = bytes / 1024;
    return (grouped ? QLocale().toString(k).toStdString() : std::to_string(k)) + " k";
}

} // namespace

// The disk is looked at for a download only when some bytes are counted.
double TransferTotal(TOptions& task) {
    const bool upload = task.TaskType() == TTaskType::tskUpload;
    std::error_code ec;
    if (!upload && task.CurrentSize() != 0 &&
        !std::filesystem::is_regular_file(task.SaveToFile(), ec))
        task.SetCurrentSize(0);
    if (task.UseTruncate())
        return task.TruncateLimit() * 1024.0;
    return static_cast<double>(upload ? FileSizeOf(task.SaveToFile()) : task.Size());
}

int TaskProgress(TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskDownload:
    case TTaskType::tskUpload: {
        const double total = TransferTotal(task);
        return Percent(static_cast<double>(task.CurrentSize()), total);
    }
    case TTaskType::tskSearch:
    case TTaskType::tskMP3Search:
        return Percent(task.AltAdresses().Count(), task.MaxHits());
    default:
        return 0;
    }
}

bool TaskIsRunnable(TOptions& task) {
    switch (task.TaskType()) {
    case TTaskType::tskUpload:
        return LowerCase(UrlScheme(task.WebAddress())) == "ftp" && !task.WebAddress().empty() &&
               FileSizeOf(task.SaveToFile()) >= 0;
    case TTaskType::tskDownload:
        task.SetWebAddress(CollapseSlashes(task.TaskUrl()));
        return true;
    case TTaskType::tskSearch:
        return (task.UseFtpSearch() && AnyEnabled(task.FtpSearchServers())) ||
               (task.UseHttpSearch() && AnyEnabled(task.HTTPSearchServers()));
    case TTaskType::tskMP3Search:
        return task.UseMp3Search() && AnyEnabled(task.MP3SearchServers()) &&
               std::any_of(task.Mp3Files().begin(), task.Mp3Files().end(),
                           [](const std::string& row) { return !row.empty() && row[0] == 'Y'; });
    default:
        return true;
    }
}

TaskColumnTexts TaskColumnsOf(TOptions& task) {
    TaskColumnTexts columns;
    const bool transfer =
        task.TaskType() == TTaskType::tskUpload || task.TaskType() == TTaskType::tskDownload;
    switch (task.TaskType()) {
    case TTaskType::tskUpload:
        columns[0] = std::filesystem::path(task.SaveToFile()).filename().string();
        columns[2] = Kilobytes(std::max<int64_t>(FileSizeOf(task.SaveToFile()), 0), false);
        break;
    case TTaskType::tskDownload:
        columns[0] =
            UrlFileName(task.EnteredAddress().empty() ? task.WebAddress() : task.EnteredAddress());
        columns[2] = task.Size() < 0 ? "?" : Kilobytes(task.Size(), true);
        break;
    case TTaskType::tskSearch:
        columns[0] = task.WebAddress();
        break;
    case TTaskType::tskMP3Search:
        columns[0] = task.Author() + " - " + task.Song() + " - " + task.Album();
        break;
    default:
        break;
    }
    columns[1] = std::to_string(TaskProgress(task)) + "%";
    if (transfer)
        columns[3] = task.WebAddress();
    columns[4] = task.SaveToFile();
    columns[5] = OneLine(task.Comment());
    return columns;
}

int RowImageOf(const TOptions& task) {
    const bool error = task.Error();
    switch (task.TaskType()) {
    case TTaskType::tskUpload:
        return error ? 3 : 2;
    case TTaskType::tskSearch:
        return error ? 19 : 10;
    case TTaskType::tskMP3Search:
        return error ? 20 : 14;
    default:
        return error ? 1 : 0;
    }
}

int StateImageOf(TOptions& task, TDateTime now) {
    if (!task.Enabled())
        return kStateDisabled;
    if (!TaskIsRunnable(task))
        return kStateInvalid;
    if (task.AutostartDelayed() || task.State() == TStanURL::stWaiting)
        return kStateWaiting;
    const bool running = task.State() == TStanURL::stRunning;
    if (task.Start() == TStart::startAt && !running)
        return now > task.StartTime() ? kStateScheduledDue : kStateScheduledLater;
    if (running)
        return kStateRunning;
    if (task.Start() == TStart::startNowAll)
        return kStateRunsAtStart;
    return kStateNone;
}

} // namespace karvelo
