/*
 * Turns a task's options into what its row shows: the seven column texts, a row image chosen by
 * type and error flag, and the state image of the task's mark at a given time. TaskColumnsOf fills
 * only the columns that apply to the task's type and leaves the others empty. MarkOfStateImage
 * reverses StateImageOf by trying each mark in turn.
 */
#include "mainwindow/TaskRow.h"

#include "core/TaskRules.h"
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

std::string OneLine(std::string text) {
    // "a\r\nb" becomes "a b": \r turns into a space and \n is dropped.
    std::replace(text.begin(), text.end(), '\r', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

std::string Kilobytes(int64_t bytes, bool grouped) {
    // Integer division rounds down, so 1536 bytes shows as "1 k"; grouped output uses the locale's
    // separators.
    const qlonglong k = bytes / 1024;
    return (grouped ? QLocale().toString(k).toStdString() : std::to_string(k)) + " k";
}

} // namespace

TaskColumnTexts TaskColumnsOf(const TOptions& task) {
    TaskColumnTexts columns;
    const bool transfer =
        task.TaskType() == TTaskType::tskUpload || task.TaskType() == TTaskType::tskDownload;
    switch (task.TaskType()) {
    case TTaskType::tskUpload:
        columns[0] = std::filesystem::path(task.SaveToFile()).filename().string();
        // The size comes from the file on disk; a negative size from FileSizeOf shows as "0 k".
        columns[2] = Kilobytes(std::max<int64_t>(FileSizeOf(task.SaveToFile()), 0), false);
        break;
    case TTaskType::tskDownload:
        columns[0] =
            UrlFileName(task.EnteredAddress().empty() ? task.WebAddress() : task.EnteredAddress());
        // A negative size means unknown and shows as "?".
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
        columns[3] = ShownAddress(task);
    columns[4] = task.SaveToFile();
    columns[5] = OneLine(task.Comment());
    columns[kStatusColumn] = OneLine(task.Status());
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

int StateImageOf(TTaskMark mark) {
    switch (mark) {
    case TTaskMark::None:
        return kStateNone;
    case TTaskMark::Disabled:
        return kStateDisabled;
    case TTaskMark::Running:
        return kStateRunning;
    case TTaskMark::ScheduledDue:
        return kStateScheduledDue;
    case TTaskMark::Waiting:
        return kStateWaiting;
    case TTaskMark::Invalid:
        return kStateInvalid;
    case TTaskMark::ScheduledLater:
        return kStateScheduledLater;
    case TTaskMark::RunsAtStart:
        return kStateRunsAtStart;
    }
    // Reached only by a value outside the listed enumerators.
    return kStateNone;
}

TTaskMark MarkOfStateImage(int image) {
    // None is left out of the list, so every image that matches no mark, kStateNone included,
    // gives None.
    for (TTaskMark mark :
         {TTaskMark::Disabled, TTaskMark::Running, TTaskMark::ScheduledDue, TTaskMark::Waiting,
          TTaskMark::Invalid, TTaskMark::ScheduledLater, TTaskMark::RunsAtStart})
        if (StateImageOf(mark) == image)
            return mark;
    return TTaskMark::None;
}

int StateImageOf(const TOptions& task, TDateTime now) {
    return StateImageOf(TaskMarkOf(task, now));
}

} // namespace karvelo
