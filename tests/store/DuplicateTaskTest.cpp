/*
 * Tests IsDuplicateTask, which checks a new task against the rows of the task list, and
 * SuggestFreeName. The fixture stands in for the user. `rows` holds the other tasks, the scripted
 * prompter records every message and answers from its queued buttons, and the callback passed by
 * Check records each path and size it is asked about and returns `choice`. Tests set these up
 * before calling Check, whose result is true when the task is refused as a duplicate. The cases
 * cover a clash of local files, the same address, the same song, a file already on disk, and the
 * free name written into the box.
 */
#include "store/DuplicateTask.h"

#include "shared/UniqueFileName.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

// Builds a task of the given type, address and save-to file; the file defaults to empty, which the
// search rows rely on.
TOptions Task(TTaskType type, const std::string& url, const std::string& file = "") {
    TOptions task;
    task.SetTaskType(type);
    task.SetWebAddress(url);
    task.SetSaveToFile(file);
    return task;
}

// An MP3 search row whose address defaults to empty. Two such rows then share an address, yet the
// table shows that only the song fields decide.
TOptions Mp3Search(const std::string& author, const std::string& song, const std::string& album,
                   const std::string& url = "") {
    TOptions task = Task(TTaskType::tskMP3Search, url);
    task.SetAuthor(author);
    task.SetSong(song);
    task.SetAlbum(album);
    return task;
}

class DuplicateTaskTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    std::deque<TOptions> rows;
    // What the existing-file callback answers; Cancel unless a test picks another choice.
    ExistingFileChoice choice = ExistingFileChoice::Cancel;
    // Each call of the existing-file callback as (path, size in bytes), so tests can check whether
    // it was asked and about what.
    std::vector<std::pair<std::string, int64_t>> asked;

    void AddRow(TOptions row) { rows.push_back(std::move(row)); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Builds a fresh pointer list over rows on each call, so a test may replace rows between
    // calls. A null box means there is nothing to rewrite, and ask false requests a silent
    // verdict.
    bool Check(const TOptions& task, std::string* box = nullptr, bool ask = true) {
        std::vector<TOptions*> list;
        for (TOptions& row : rows)
            list.push_back(&row);
        return IsDuplicateTask(task, list, box, ask, prompter,
                               [this](const std::string& path, int64_t size) {
                                   asked.emplace_back(path, size);
                                   return choice;
                               });
    }
};

// The table shows the rules. The local file matches case-insensitively but only between downloads,
// and the address matches exactly and only for the same task type. MP3 searches compare author,
// song and album case-insensitively and ignore the address.
TEST_F(DuplicateTaskTest, WhichTasksAreDuplicates) {
    const auto download = TTaskType::tskDownload;
    const struct {
        const char* what;
        TOptions row, task;
        bool duplicate;
    } cases[] = {
        {"same local file in other case", Task(download, "a.com/x.zip", "/d/File.ZIP"),
         Task(download, "b.com/y.zip", "/d/file.zip"), true},
        {"different files and addresses", Task(download, "a.com/x.zip", "/d/x.zip"),
         Task(download, "a.com/y.zip", "/d/y.zip"), false},
        {"same address, same type", Task(download, "a.com/x.zip", "/d/x.zip"),
         Task(download, "a.com/x.zip", "/e/x.zip"), true},
        {"address compared exactly", Task(download, "a.com/X.zip", "/d/x.zip"),
         Task(download, "a.com/x.zip", "/e/x.zip"), false},
        {"same address, other type", Task(TTaskType::tskSearch, "a.com/x.zip"),
         Task(download, "a.com/x.zip", "/e/x.zip"), false},
        {"same address, both uploads", Task(TTaskType::tskUpload, "ftp.a.com/in/x.zip", "/d/x"),
         Task(TTaskType::tskUpload, "ftp.a.com/in/x.zip", "/e/x"), true},
        {"same file, not downloads", Task(TTaskType::tskUpload, "ftp.a.com/1", "/d/x.zip"),
         Task(TTaskType::tskUpload, "ftp.a.com/2", "/d/x.zip"), false},
        {"same song in other case", Mp3Search("Abba", "Waterloo", "Gold", "s1"),
         Mp3Search("ABBA", "waterloo", "GOLD", "s2"), true},
        {"other album of the song", Mp3Search("Abba", "Waterloo", "Gold"),
         Mp3Search("Abba", "Waterloo", "Arrival"), false},
        {"other song, same address", Mp3Search("Abba", "Waterloo", "", "same"),
         Mp3Search("Abba", "SOS", "", "same"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case checks its task against its one row alone.
        rows = {c.row};
        // Without asking the verdict comes silently.
        EXPECT_EQ(Check(c.task, nullptr, false), c.duplicate);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(DuplicateTaskTest, SameLocalFileIsRefusedWithAFreeNameInTheBox) {
    AddRow(Task(TTaskType::tskDownload, "a.com/x.mp3", Path("Song.mp3")));
    const TOptions task = Task(TTaskType::tskDownload, "b.com/y.mp3", Path("song.MP3"));
    std::string box = task.SaveToFile();

    EXPECT_TRUE(Check(task, &box));

    // Exactly one error and no question: a clash of local files refuses without asking. The
    // message names the other row's file in its own spelling, while the box is renamed from the
    // task's spelling.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Another task downloads to file " + Path("Song.mp3") +
                                             ". Please choose another destination.");
    EXPECT_EQ(prompter.messages[0].title, "Duplicate file");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    // The other task's file need not be on the disk yet: the box still changes.
    EXPECT_EQ(box, Path("song (2).MP3"));
}

// Each row with the same address asks once. Yes moves on to the next row, and passing every row
// means no duplicate; No refuses, and Cancel refuses at once, so the second row is never asked, as
// the counts 2, 2 and 1 show.
TEST_F(DuplicateTaskTest, YesToTheSameWorkGoesOnWithTheNextRow) {
    const struct {
        std::deque<MsgButton> answers;
        bool duplicate;
        size_t questions;
    } cases[] = {
        {{MsgButton::Yes, MsgButton::Yes}, false, 2},
        {{MsgButton::Yes, MsgButton::No}, true, 2},
        {{MsgButton::Cancel}, true, 1},
    };
    AddRow(Task(TTaskType::tskDownload, "a.com/x.zip", Path("1.zip")));
    AddRow(Task(TTaskType::tskDownload, "a.com/x.zip", Path("2.zip")));
    const TOptions task = Task(TTaskType::tskDownload, "a.com/x.zip", Path("3.zip"));
    for (const auto& c : cases) {
        // The prompter is shared across cases, so its record is cleared and a fresh queue of
        // answers is loaded.
        prompter.messages.clear();
        prompter.answers = c.answers;
        EXPECT_EQ(Check(task), c.duplicate);
        ASSERT_EQ(prompter.messages.size(), c.questions);
        const MessageRequest& question = prompter.messages[0];
        EXPECT_EQ(question.text, "Another task is doing the same work. Do you wish to continue?");
        EXPECT_EQ(question.title, "Duplicate task");
        EXPECT_EQ(question.buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
        EXPECT_EQ(question.defaultButton, MsgButton::Cancel);
        EXPECT_EQ(question.icon, MsgIcon::Question);
    }
}

// Row one has the same address and is passed with Yes. Row two has the same local file, which
// refuses without a question, so the second message is the file error and needs no queued answer.
TEST_F(DuplicateTaskTest, AfterYesALaterRowWithTheSameFileStillRefuses) {
    AddRow(Task(TTaskType::tskDownload, "a.com/x.zip", Path("1.zip")));
    AddRow(Task(TTaskType::tskDownload, "b.com/y.zip", Path("x.zip")));
    prompter.answers = {MsgButton::Yes};

    EXPECT_TRUE(Check(Task(TTaskType::tskDownload, "a.com/x.zip", Path("x.zip"))));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Duplicate file");
}

// For a download whose file is already on disk the callback decides. Cancel and Another refuse
// while Resume and Delete let the task go on; Delete removes the file, and Another writes the next
// free name, a (2).zip, into the box.
TEST_F(DuplicateTaskTest, ExistingLocalFileFollowsTheChoice) {
    const struct {
        ExistingFileChoice choice;
        bool duplicate;
        bool fileKept;
        const char* box;
    } cases[] = {
        {ExistingFileChoice::Cancel, true, true, "a.zip"},
        {ExistingFileChoice::Resume, false, true, "a.zip"},
        {ExistingFileChoice::Delete, false, false, "a.zip"},
        {ExistingFileChoice::Another, true, true, "a (2).zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // Rewritten on each pass because the Delete case removes it; its five bytes give the size
        // 5 the callback must receive.
        const std::string file = dir.Write("a.zip", "12345").string();
        std::string box = file;
        choice = c.choice;
        asked.clear();

        EXPECT_EQ(Check(Task(TTaskType::tskDownload, "a.com/a.zip", file), &box), c.duplicate);
        EXPECT_EQ(asked, (std::vector<std::pair<std::string, int64_t>>{{file, 5}}));
        EXPECT_EQ(fs::exists(file), c.fileKept);
        EXPECT_EQ(box, Path(c.box));
        // The existing-file path goes only through the callback, never through the prompter.
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// The callback stays unasked in three cases, and each of these checks passes: no asking, an
// upload, and a file that is not on disk.
TEST_F(DuplicateTaskTest, ExistingFileIsAskedAboutOnlyForADownloadWithAsking) {
    const std::string file = dir.Write("a.zip", "12345").string();
    EXPECT_FALSE(Check(Task(TTaskType::tskDownload, "a.com/a.zip", file), nullptr, false));
    EXPECT_FALSE(Check(Task(TTaskType::tskUpload, "ftp.a.com/a.zip", file)));
    EXPECT_FALSE(Check(Task(TTaskType::tskDownload, "a.com/a.zip", Path("missing.zip"))));
    EXPECT_TRUE(asked.empty());
}

TEST_F(DuplicateTaskTest, AFileThatCannotBeDeletedRefusesTheTask) {
    // A kernel file: no one, not even root, can remove it.
    const std::string file = "/proc/version";
    choice = ExistingFileChoice::Delete;

    // With Delete chosen and the removal failing, the task is refused and the error names the
    // file.
    EXPECT_TRUE(Check(Task(TTaskType::tskDownload, "a.com/version", file)));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "I can't delete file " + file);
    EXPECT_EQ(prompter.messages[0].title, "Error");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
}

// Numbering starts at (2) and skips names already taken, so a.txt becomes a (3).txt. The number
// goes before the last extension only, and a name without one gets it at the end. A dot in a
// folder name is not taken for an extension.
TEST(SuggestFreeName, NumbersTheNameUntilNoFileHasIt) {
    test::TempDir dir;
    dir.Write("a.txt", "");
    dir.Write("a (2).txt", "");
    fs::create_directory(dir / "dir.d");
    const struct {
        const char* path;
        const char* free;
    } cases[] = {
        {"a.txt", "a (3).txt"}, {"new.txt", "new (2).txt"},       {"a.b.c", "a.b (2).c"},
        {"noext", "noext (2)"}, {"dir.d/file", "dir.d/file (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestFreeName((dir / c.path).string()), (dir / c.free).string()) << c.path;
}

} // namespace
} // namespace karvelo
