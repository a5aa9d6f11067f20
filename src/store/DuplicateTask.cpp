/*
 * Decides whether a new task may join a task list. Each listed task is checked for writing the
 * same download file or for doing the same work. Then, when asking, an existing local file is
 * settled through the caller's dialog callback. Every message goes through the Prompter, and any
 * suggested free name goes into the dialog's local file box.
 */
#include "store/DuplicateTask.h"

#include "engine/FileHelpers.h"
#include "engine/RemoveFile.h"
#include "model/Text.h"
#include "model/Url.h"
#include "shared/UniqueFileName.h"

namespace karvelo {

namespace {

bool IsDownload(const TOptions& task) {
    return task.TaskType() == TTaskType::tskDownload;
}

bool WritesSameFile(const TOptions& a, const TOptions& b) {
    // The comparison ignores case, so "A.zip" and "a.ZIP" count as one file; only two downloads
    // can clash this way.
    return IsDownload(a) && IsDownload(b) && LowerCase(a.SaveToFile()) == LowerCase(b.SaveToFile());
}

// MP3 searches are the same work when they look for the same song; other
// tasks when they have the same type and address.
bool DoesSameWork(const TOptions& a, const TOptions& b) {
    if (a.TaskType() != b.TaskType())
        return false;
    // Tasks other than MP3 searches compare the address exactly, with case; MP3 searches ignore
    // the address and compare author, song and album without case.
    if (a.TaskType() != TTaskType::tskMP3Search)
        return a.WebAddress() == b.WebAddress();
    return LowerCase(a.Author()) == LowerCase(b.Author()) &&
           LowerCase(a.Song()) == LowerCase(b.Song()) &&
           LowerCase(a.Album()) == LowerCase(b.Album());
}

void ShowError(Prompter& prompter, const std::string& text, const std::string& title) {
    prompter.Error(text, title);
}

bool GoOnDespiteSameWork(Prompter& prompter) {
    // Only Yes goes on; No, Cancel or closing the dialog counts as a duplicate.
    return prompter.Message({"Another task is doing the same work. Do you wish to continue?",
                             "Duplicate task", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                             MsgButton::Cancel, MsgIcon::Question}) == MsgButton::Yes;
}

void SuggestInto(std::string* localFileBox) {
    if (localFileBox)
        *localFileBox = SuggestFreeName(*localFileBox);
}

// Lets the user decide about a local file that is already there; true when
// the task must not be added as it stands.
bool RefusedForExistingFile(const std::string& path, int64_t size, std::string* localFileBox,
                            Prompter& prompter, const AskExistingFile& askExisting) {
    switch (askExisting(path, size)) {
    case ExistingFileChoice::Resume:
        return false;
    case ExistingFileChoice::Delete:
        // Delete lets the task through only when the removal succeeds; a failed removal refuses
        // the task with a message.
        if (RemoveFile(path))
            return false;
        ShowError(prompter, "I can't delete file " + path, "Error");
        return true;
    case ExistingFileChoice::Another:
        // Another refuses this attempt but fills the box with a numbered free name, so the user
        // can try again.
        SuggestInto(localFileBox);
        return true;
    case ExistingFileChoice::Cancel:
        break;
    }
    return true;
}

} // namespace

bool IsDuplicateTask(const TOptions& task, const std::vector<TOptions*>& list,
                     std::string* localFileBox, bool ask, Prompter& prompter,
                     const AskExistingFile& askExisting) {
    for (const TOptions* row : list) {
        if (WritesSameFile(task, *row)) {
            if (ask)
                ShowError(prompter,
                          "Another task downloads to file " + row->SaveToFile() +
                              ". Please choose another destination.",
                          "Duplicate file");
            SuggestInto(localFileBox);
            return true;
        }
        // With ask false, a task doing the same work is always a duplicate, since no one is asked
        // to go on.
        if (DoesSameWork(task, *row) && !(ask && GoOnDespiteSameWork(prompter)))
            return true;
    }
    if (!ask || !IsDownload(task))
        return false;
    const std::string path = task.SaveToFile();
    // Only a size of zero or more leads to the question; a negative size lets the task through.
    const int64_t size = FileSizeOf(path);
    return size >= 0 && RefusedForExistingFile(path, size, localFileBox, prompter, askExisting);
}

} // namespace karvelo
