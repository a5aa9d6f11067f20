// Saving the selected tasks as a task file, report or short list, and
// loading tasks back into Running from task files and text lists.
#include "WindowFixture.h"
#include "dialogs/DlgDeleteTask.h"
#include "model/ComponentStream.h"
#include "tools/DlgImport.h"
#include "tools/DlgImportBin.h"
#include "tools/DlgImportList.h"

#include <filesystem>
#include <map>

namespace karvelo::test {
namespace {

// What a record is apart from the fields a run changes.
std::string LastingFields(const TOptions& task) {
    TOptions copy = task;
    copy.SetState(TStanURL::stReady);
    copy.SetStatus("");
    copy.SetError(false);
    copy.SetSpeed(0);
    copy.SetCurrentSize(0);
    copy.SetLastCheck(0);
    copy.SetFirstStart(0);
    copy.SetLastStart(0);
    copy.SetAutostartDelayed(false);
    copy.SetSaveToFile(task.SaveToFile()); // in the program folder's short form
    std::string bytes;
    WriteRecord(bytes, copy);
    return bytes;
}

class TaskFiles : public WindowFixture {
protected:
    std::vector<std::unique_ptr<TOptions>> originals;
    // The import dialogs as the user saw them when they opened.
    std::vector<std::string> titles;
    std::vector<std::vector<bool>> ticks;
    std::vector<std::vector<bool>> duplicates;

    void OpenWith(const std::vector<std::string>& names) {
        std::vector<TOptions*> raw;
        for (const std::string& name : names) {
            originals.push_back(Download(name));
            originals.back()->SetComment("about " + name);
            raw.push_back(originals.back().get());
        }
        WriteRunning(raw);
        Open();
        window->GlobalSettings().SetWorkDir((home / "dl").string());
        std::filesystem::create_directory(home / "dl");
        runDeleteDialog = [](TDlgDeleteTask&) { return true; };
        // The import dialogs are recorded and answered with OK.
        runDialog = [this](QDialog& dialog) {
            titles.push_back(dialog.windowTitle().toStdString());
            const auto* list = dialog.findChild<ImportList*>("ListImport");
            ticks.emplace_back();
            duplicates.emplace_back();
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                ticks.back().push_back(ImportList::Ticked(list->topLevelItem(row)));
                duplicates.back().push_back(TDlgImportBin::IsDuplicateRow(list->topLevelItem(row)));
            }
            return true;
        };
    }
    void Choose(const std::string& file, int filterIndex = 1) {
        prompter.fileAnswers.push_back(FileDialogResult{{file}, filterIndex});
    }
    TOptions* Named(const std::string& name) {
        for (TOptions* task : window->ListRunning().Tasks())
            if (task->WebAddress().ends_with("/" + name))
                return task;
        return nullptr;
    }
    std::string Write(const std::string& name, const std::string& text) {
        return home.Write(name, text).string();
    }
};

// Three tasks, one of them running, go to a task file as ready tasks, are
// deleted, and come back from the file as they were.
TEST_F(TaskFiles, TasksSavedDeletedAndLoadedBackAreTheSame) {
    OpenWith({"a.bin", "b.bin", "c.bin"});
    window->ListRunning().SelectRow(window->ListRunning().RowOf(Named("b.bin")));
    window->Running().DownlPlayExecute();
    ASSERT_TRUE(WaitFor([&] { return Named("b.bin")->State() == TStanURL::stRunning; }));
    SelectAll();
    std::map<std::string, std::string> exported;
    for (const TOptions* task : window->ListRunning().Tasks())
        exported[task->WebAddress()] = LastingFields(*task);
    Choose((home / "three").string()); // the extension comes with the filter

    window->DownlSaveListExecute();

    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(prompter.fileDialogs[0].title, "Export selected tasks as");
    EXPECT_EQ(prompter.fileDialogs[0].filter, "Karvelo file (*.kvt)|*.kvt|Detailed "
                                              "reports(*.rep)|*.REP|Short lists(*.lst)|*.LST");
    const std::string file = (home / "three.kvt").string();
    const TaskList saved = ReadTaskFile(file);
    ASSERT_EQ(saved.size(), 3u);
    for (const auto& task : saved)
        EXPECT_EQ(task->State(), TStanURL::stReady) << task->WebAddress();
    EXPECT_EQ(Named("b.bin")->State(), TStanURL::stRunning); // it keeps running

    SelectAll();
    window->GeneralDeleteExecute();
    ASSERT_TRUE(WaitFor([&] { return window->ListRunning().RowCount() == 0; }));
    Choose(file);
    window->DownlLoadListExecute();

    ASSERT_EQ(titles, std::vector<std::string>{"Import tasks from file " + file});
    EXPECT_EQ(ticks[0], std::vector<bool>(3, true));
    // The next load offers the task file it loaded.
    window->DownlLoadListExecute();
    EXPECT_EQ(prompter.fileDialogs.back().fileName, file);
    ASSERT_EQ(window->ListRunning().RowCount(), 3);
    for (const TOptions* loaded : window->ListRunning().Tasks())
        EXPECT_EQ(LastingFields(*loaded), exported[loaded->WebAddress()]) << loaded->WebAddress();
    EXPECT_EQ(TaskStore(home.path().string() + "/", prompter).LoadTaskList("running").size(), 3u);
}

TEST_F(TaskFiles, TasksAlreadyRunningAreMarkedAndNotAdded) {
    OpenWith({"a.bin", "b.bin"});
    SelectAll();
    Choose((home / "both.kvt").string());
    window->DownlSaveListExecute();
    std::filesystem::remove(home / "running.ini");

    Choose((home / "both.kvt").string());
    window->DownlLoadListExecute();

    EXPECT_EQ(ticks[0], std::vector<bool>(2, false));
    EXPECT_EQ(duplicates[0], std::vector<bool>(2, true));
    EXPECT_EQ(window->ListRunning().RowCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(home / "running.ini")); // written all the same
}

TEST_F(TaskFiles, ADamagedTaskFileAddsNothing) {
    OpenWith({"a.bin"});
    Choose(Write("cut.kvt", std::string("\x02\0\0\0TPF0", 8)));

    window->DownlLoadListExecute();

    EXPECT_TRUE(titles.empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(window->ListRunning().RowCount(), 1);
}

// A task file beyond the cap offers its first tasks and says how many were
// skipped.
TEST_F(TaskFiles, TasksBeyondTheCapAreSkippedAndCounted) {
    OpenWith({"a.bin"});
    std::string records;
    WriteRecord(records, *Download("many.bin"));
    const int32_t count = kMostFileTasks + 7;
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    for (int32_t i = 0; i < count; ++i)
        bytes += records;
    Choose(Write("many.kvt", bytes));

    window->DownlLoadListExecute();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "The file " + (home / "many.kvt").string() + " holds " +
                                             std::to_string(count) + " tasks: only the first " +
                                             std::to_string(kMostFileTasks) +
                                             " can be imported, 7 were skipped.");
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].size(), size_t(kMostFileTasks));
}

// A task file named on the command line is loaded just after start-up,
// without a file dialog.
TEST_F(TaskFiles, ThePendingTaskFileLoadsWithoutAFileDialog) {
    auto task = Download("pending.bin");
    ASSERT_TRUE(WriteTaskFile((home / "in.kvt").string(), {task.get()}));
    WriteRunning({});
    Open({(home / "in.kvt").string()});
    runDialog = [](QDialog&) { return true; };
    ASSERT_EQ(window->PendingTaskFile(), (home / "in.kvt").string());

    // The capture timer's first firing after start-up takes it up.
    window->ShowAtStart();
    ASSERT_TRUE(WaitFor([&] { return window->ListRunning().RowCount() == 1; }));

    EXPECT_TRUE(prompter.fileDialogs.empty());
    EXPECT_EQ(window->PendingTaskFile(), "");
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(window->ListRunning().TaskAt(0)->WebAddress(), task->WebAddress());
}

TEST_F(TaskFiles, ReportsAndShortListsGetTheirExtensionAndLines) {
    OpenWith({"a.bin"});
    SelectAll();
    Choose((home / "list").string(), 3);
    window->DownlSaveListExecute();
    EXPECT_EQ(ReadFileBytes(home / "list.lst"),
              originals[0]->WebAddress() + " -> " + originals[0]->SaveToFile() + "\r\n");

    Choose((home / "report.REP").string(), 2);
    window->DownlSaveListExecute();
    EXPECT_TRUE(ReadFileBytes(home / "report.REP").starts_with(std::string(51, '*') + "\r\n"));

    Choose((home / "no-such-folder" / "x.kvt").string(), 1);
    window->DownlSaveListExecute();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "I can't write to file " + (home / "no-such-folder" / "x.kvt").string());
    EXPECT_EQ(prompter.messages[0].title, "Error");
    // The dialog does not offer a name that is no task file.
    EXPECT_EQ(prompter.fileDialogs[1].fileName, "");
}

// Each ticked line of a text list becomes a task of its kind; one that a
// Running task does already is left out with a message.
TEST_F(TaskFiles, TextListsBecomeTasksOfTheirKind) {
    OpenWith({"a.bin"});
    const std::string upload = Write("up.txt", "x");
    const std::string list =
        Write("list.txt", upload + "\r\n" + "ftp://ftp.example.org/pub/my%20file.zip\r\n" +
                              "Some Artist Song\r\n" + originals[0]->WebAddress() + "\r\n\r\n");
    Choose(list, 3);

    window->DownlLoadListExecute();

    ASSERT_EQ(titles, std::vector<std::string>{"Import tasks from file " + list});
    EXPECT_EQ(ticks[0], std::vector<bool>(4, true));
    ASSERT_EQ(window->ListRunning().RowCount(), 4);
    const TOptions& up = *window->ListRunning().TaskAt(1);
    EXPECT_EQ(up.TaskType(), TTaskType::tskUpload);
    EXPECT_EQ(up.SaveToFile(), upload);
    const TOptions& ftp = *window->ListRunning().TaskAt(2);
    EXPECT_EQ(ftp.TaskType(), TTaskType::tskDownload);
    EXPECT_EQ(ftp.SaveToFile(), (home / "dl" / "my file.zip").string());
    const TOptions& mp3 = *window->ListRunning().TaskAt(3);
    EXPECT_EQ(mp3.TaskType(), TTaskType::tskMP3Search);
    EXPECT_EQ(mp3.Song(), "Some Artist Song");
    // The question about the same work was answered No.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(prompter.messages[1].text,
              "Some imported tasks were already present on the list.\r\nThey wer not added.");
    EXPECT_EQ(prompter.messages[1].title, "Duplicate task");
    EXPECT_EQ(TaskStore(home.path().string() + "/", prompter).LoadTaskList("running").size(), 4u);
}

TEST_F(TaskFiles, ATextFileWithoutTextIsRefused) {
    OpenWith({});
    Choose(Write("empty.txt", " \r\n\r\n"));

    window->DownlLoadListExecute();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "File doesn't contain any text!");
    EXPECT_EQ(prompter.messages[0].title, "Empty file");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(titles.empty());
}

} // namespace
} // namespace karvelo::test
