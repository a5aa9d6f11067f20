/*
 * Tests TaskStore, which keeps an enciphered settings file, the running and finished task lists
 * and the favourites in one folder, with a .bak backup where the tests show one. The standalone
 * task-file writer and reader are tested as well. The fixture builds a temporary folder, a
 * scripted prompter that records each message instead of showing it, and a store over both. Tests
 * check the bytes and modes on disk, backup rotation, fallback from damaged files, and the
 * collected messages. Task, Rows and Urls build download tasks, turn owned lists into the raw
 * pointers the store writes, and give the addresses compared after reading.
 */
#include "store/TaskStore.h"

#include "model/ComponentStream.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace karvelo {
namespace {
namespace fs = std::filesystem;

// The state defaults to ready, the state a saved task is expected to come back in.
std::unique_ptr<TOptions> Task(const std::string& url, TStanURL state = TStanURL::stReady) {
    auto t = std::make_unique<TOptions>();
    t->SetTaskType(TTaskType::tskDownload);
    t->SetWebAddress(url);
    t->SetState(state);
    return t;
}

// The pointers stay valid only while the list they came from lives.
std::vector<TOptions*> Rows(const TaskList& list) {
    std::vector<TOptions*> rows;
    for (const auto& t : list)
        rows.push_back(t.get());
    return rows;
}

// Keeps the order of the list, so comparisons also check that order survives the file.
std::vector<std::string> Urls(const TaskList& list) {
    std::vector<std::string> urls;
    for (const auto& t : list)
        urls.push_back(t->WebAddress());
    return urls;
}

class TaskStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // Declared after dir and prompter because members are built in declaration order, and the
    // store is built from both.
    TaskStore store{dir.path().string(), prompter};

    // Each call is one full save of the running list, so calling it repeatedly drives the backup
    // rotation.
    void SaveRunning(std::initializer_list<const char*> urls) {
        TaskList list;
        for (const char* u : urls)
            list.push_back(Task(u));
        ASSERT_TRUE(store.SaveTaskList(TaskStore::kRunning, Rows(list), true));
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

// The settings file must not hold the proxy password in plain text, and its mode must be 0600,
// readable and writable by the owner only.
TEST_F(TaskStoreTest, SettingsFileRoundTripsAndIsPrivate) {
    TOptions settings;
    settings.SetMaxConnections(7);
    settings.SetHTTPProxyPassword("proxy secret");
    settings.MonitoredFiles() = {"Y*.zip"};
    // The header fields, in order, are window state 2, running info on, finished info off and
    // favourites info on, as the checks after loading show.
    ASSERT_TRUE(store.SaveSettings(settings, {2, true, false, true}));

    const std::string cipher = test::ReadFileBytes(dir / "karvelo.ini");
    EXPECT_EQ(cipher.find("proxy secret"), std::string::npos) << "enciphered";
    struct stat info {};
    ASSERT_EQ(stat(Path("karvelo.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    TOptions back;
    SettingsHeader header;
    ASSERT_TRUE(store.LoadSettings(back, header));
    EXPECT_EQ(header.windowState, 2);
    EXPECT_TRUE(header.runningInfo);
    EXPECT_FALSE(header.finishedInfo);
    EXPECT_TRUE(header.favouritesInfo);
    std::string a, b;
    // Comparing the serialised records of both objects checks every stored field at once.
    WriteRecord(a, settings);
    WriteRecord(b, back);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(prompter.messages.empty());
}

// When nothing is on disk, LoadSettings returns false and leaves the values it was given, here the
// 3 connections, untouched.
TEST_F(TaskStoreTest, MissingFilesGiveEmptyListsWithoutMessages) {
    TOptions settings;
    settings.SetMaxConnections(3);
    SettingsHeader header;
    EXPECT_FALSE(store.LoadSettings(settings, header));
    EXPECT_EQ(settings.MaxConnections(), 3);
    EXPECT_TRUE(store.LoadTaskList(TaskStore::kRunning).empty());
    EXPECT_TRUE(store.LoadFavourites().empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(TaskStoreTest, BackupRotation) {
    // The first save has no earlier list file to move aside, so no backup appears.
    SaveRunning({"http://a.example/1"});
    EXPECT_FALSE(fs::exists(dir / "running.bak"));
    SaveRunning({"http://a.example/2"});
    // From the second save on, each save moves the current list file to .bak before writing. After
    // saves 1, 2 and 3 the backup therefore holds save 2.
    SaveRunning({"http://a.example/3"});
    // Saving twice leaves the backup equal to the first save's file.
    fs::remove(dir / "running.ini");
    EXPECT_EQ(Urls(store.LoadTaskList(TaskStore::kRunning)),
              std::vector<std::string>{"http://a.example/2"})
        << "read from the backup when the list file is missing";
    // With no list file present, this save renames nothing and only writes a new list file holding
    // 4.
    SaveRunning({"http://a.example/4"});
    EXPECT_EQ(Urls(store.LoadTaskList(TaskStore::kRunning)),
              std::vector<std::string>{"http://a.example/4"});
    fs::remove(dir / "running.ini");
    EXPECT_EQ(Urls(store.LoadTaskList(TaskStore::kRunning)),
              std::vector<std::string>{"http://a.example/2"})
        << "with no list file the save renamed nothing and left the backup";
}

// A task file has no backup: a new one takes the old one's place.
TEST_F(TaskStoreTest, ATaskFileIsReplacedByTheNextOne) {
    const std::string file = Path("saved.kvt");
    for (const char* url : {"http://a.example/first", "http://a.example/second"}) {
        TaskList list;
        list.push_back(Task(url));
        ASSERT_TRUE(WriteTaskFile(file, Rows(list))) << url;
        EXPECT_EQ(Urls(ReadTaskFile(file)), std::vector<std::string>{url});
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"saved.kvt"}) << "nothing left beside it";
    EXPECT_TRUE(prompter.messages.empty());
}

// A task file is bounded in memory whatever its count says: a count its
// bytes cannot hold is refused, a long list is cut at its cap (the rest
// counted as skipped), and the first task alone is read without the rest.
TEST_F(TaskStoreTest, TaskFilesAreBoundedInMemory) {
    // Eight bytes, the TPF0 signature followed by four zero bytes, used as cheap filler records.
    // countOf gives a four-byte count in host byte order.
    const std::string smallest("TPF0\0\0\0\0", 8);
    auto countOf = [](int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
    std::string first;
    WriteRecord(first, *Task("http://a.example/first"));

    // The count claims a million tasks while the bytes hold only two records, so both readers must
    // throw StreamError.
    dir.Write("lying.kvt", countOf(1000000) + first + smallest);
    EXPECT_THROW(ReadTaskFile(Path("lying.kvt")), StreamError);
    EXPECT_THROW(ReadFirstTask(Path("lying.kvt")), StreamError);

    // kMostFileTasks + 5 records are written: one real record and filler. The reader keeps the
    // first kMostFileTasks and reports the other 5 through skipped.
    const int32_t count = kMostFileTasks + 5;
    std::string many = countOf(count) + first;
    for (int32_t i = 1; i < count; ++i)
        many += smallest;
    dir.Write("many.kvt", many);
    int64_t skipped = 0;
    const TaskList capped = ReadTaskFile(Path("many.kvt"), &skipped);
    EXPECT_EQ(capped.size(), size_t(kMostFileTasks));
    EXPECT_EQ(skipped, 5);
    EXPECT_EQ(capped.front()->WebAddress(), "http://a.example/first");

    // The count is 3, followed by two records and junk. ReadFirstTask must still return the first
    // task, and a count of 0 gives null.
    dir.Write("tail.kvt", countOf(3) + first + smallest + "damaged tail");
    const auto alone = ReadFirstTask(Path("tail.kvt"));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->WebAddress(), "http://a.example/first");
    dir.Write("none.kvt", countOf(0));
    EXPECT_EQ(ReadFirstTask(Path("none.kvt")), nullptr);
}

// The file holds ready tasks while the list in memory keeps running and waiting.
TEST_F(TaskStoreTest, RunningAndWaitingTasksAreStoredAsReady) {
    TaskList list;
    list.push_back(Task("http://a.example/run", TStanURL::stRunning));
    list.push_back(Task("http://a.example/wait", TStanURL::stWaiting));
    ASSERT_TRUE(store.SaveTaskList(TaskStore::kRunning, Rows(list), true));
    EXPECT_EQ(list[0]->State(), TStanURL::stRunning) << "memory untouched";
    EXPECT_EQ(list[1]->State(), TStanURL::stWaiting);
    for (const auto& t : store.LoadTaskList(TaskStore::kRunning))
        EXPECT_EQ(t->State(), TStanURL::stReady);
}

TEST_F(TaskStoreTest, FavouritesKeepEmptyGroups) {
    FavouriteGroup empty{"Nothing yet", {}};
    FavouriteGroup full{"Linux", {}};
    full.tasks.push_back(Task("http://a.example/iso"));
    full.tasks.push_back(Task("http://b.example/iso"));
    ASSERT_TRUE(store.SaveFavourites({&empty, &full}));
    const std::string bytes = test::ReadFileBytes(dir / "Favorites.ini");
    // The prefix shows the layout: a four-byte count of two groups, then each name preceded by one
    // byte holding its length (11 for "Nothing yet", 5 for "Linux"). The empty group keeps its own
    // entry, and the Linux group's data goes on into a TPF0 record.
    const std::string expected = std::string("\x02\0\0\0", 4) + "\x0bNothing yet" +
                                 std::string("\x02\x00", 2) + "\x05Linux\x02\x02TPF0";
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    const auto groups = store.LoadFavourites();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Nothing yet");
    EXPECT_TRUE(groups[0].tasks.empty());
    EXPECT_EQ(groups[1].name, "Linux");
    EXPECT_EQ(Urls(groups[1].tasks),
              (std::vector<std::string>{"http://a.example/iso", "http://b.example/iso"}));
}

TEST_F(TaskStoreTest, WriteFailureIsReportedAndKeepsTheBackup) {
    test::ScriptedPrompter other;
    // The store's folder does not exist, so the save fails. Exactly one message must name the list
    // file's full path, with the title Error and the error icon.
    TaskStore broken((dir / "no/such/folder").string(), other);
    TaskList list;
    EXPECT_FALSE(broken.SaveTaskList(TaskStore::kRunning, Rows(list), true));
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_EQ(other.messages[0].text,
              "I can't write to file " + (dir / "no/such/folder/running.ini").string());
    EXPECT_EQ(other.messages[0].title, "Error");
    EXPECT_EQ(other.messages[0].icon, MsgIcon::Error);
}

// Damaged list files fall back to the backup; the damaged file is kept
// aside so that the next save cannot push the good backup away.
TEST_F(TaskStoreTest, DamagedListFallsBackToItsBackup) {
    // Two saves leave the backup holding "old" and the list file holding new1 and new2.
    SaveRunning({"http://a.example/old"});
    SaveRunning({"http://a.example/new1", "http://a.example/new2"});
    const std::string good = test::ReadFileBytes(dir / "running.ini");
    std::string flipped = good; // the value tag of the first record's Size
    flipped[23] = static_cast<char>(flipped[23] ^ 0x5A);
    std::string bigCount = good;
    // The count's first byte becomes 9, more records than the file holds.
    bigCount[0] = 9;
    const std::pair<const char*, std::string> damages[] = {
        {"truncated", good.substr(0, good.size() - 7)},
        {"flipped tag byte", flipped},
        {"wrong signature", good.substr(0, 4) + "XPF0" + good.substr(8)},
        {"count beyond the records", bigCount},
        {"trailing bytes", good + "junk"},
    };
    // Each damage must give the backup's task and exactly one message that names both files. The
    // list file must be moved to running.ini.damaged, which is removed after each round so that
    // the next round's checks start clean.
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        prompter.messages.clear();
        dir.Write("running.ini", bytes);
        EXPECT_EQ(Urls(store.LoadTaskList(TaskStore::kRunning)),
                  std::vector<std::string>{"http://a.example/old"});
        ASSERT_EQ(prompter.messages.size(), 1u);
        const std::string& text = prompter.messages[0].text;
        EXPECT_NE(text.find(Path("running.ini")), std::string::npos) << text;
        EXPECT_NE(text.find(Path("running.bak")), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(dir / "running.ini"));
        EXPECT_TRUE(fs::exists(dir / "running.ini.damaged")) << text;
        fs::remove(dir / "running.ini.damaged");
    }
    // The next save writes a new list file and keeps the good backup.
    SaveRunning({"http://a.example/after"});
    // The damaged list file was moved away, so the save had nothing to rename, and the backup
    // still holds "old".
    fs::remove(dir / "running.ini");
    EXPECT_EQ(Urls(store.LoadTaskList(TaskStore::kRunning)),
              std::vector<std::string>{"http://a.example/old"});
}

TEST_F(TaskStoreTest, DamagedBackupToo) {
    // The list file holds a count of one, then the signature and nothing more. The backup is not a
    // list at all.
    dir.Write("finished.ini", "\1\0\0\0TPF0");
    dir.Write("finished.bak", "garbage");
    // When both files fail to read, the list is empty and one message says the backup is damaged
    // too. The backup file is left where it is.
    EXPECT_TRUE(store.LoadTaskList(TaskStore::kFinished).empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("damaged too"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "finished.bak"));
}

// A run without the phrase the settings were written with (a cron job, an
// ssh session) sets nothing aside and saves over nothing: the next run with
// the phrase reads the newest settings.
TEST_F(TaskStoreTest, AnotherPassPhraseLeavesBothSettingsFilesAlone) {
    TOptions settings;
    // The pass phrase comes from the KARVELO_SETTINGS_KEY environment variable. Two saves leave
    // the .ini file holding 9 and the .bak file holding 8.
    setenv("KARVELO_SETTINGS_KEY", "first key", 1);
    settings.SetMaxConnections(8);
    ASSERT_TRUE(store.SaveSettings(settings, {}));
    settings.SetMaxConnections(9);
    ASSERT_TRUE(store.SaveSettings(settings, {}));
    const std::string ini = test::ReadFileBytes(dir / "karvelo.ini"),
                      bak = test::ReadFileBytes(dir / "karvelo.bak");

    setenv("KARVELO_SETTINGS_KEY", "second key", 1);
    // A fresh store is built after the phrase changes, as is done again below for the first
    // phrase.
    TaskStore other{dir.path().string(), prompter};
    TOptions back;
    back.SetMaxConnections(2);
    SettingsHeader header;
    EXPECT_FALSE(other.LoadSettings(back, header));
    EXPECT_EQ(back.MaxConnections(), 2) << "the first-run values stay";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(
        prompter.messages[0].text.find("the settings file was written with another pass phrase"),
        std::string::npos)
        << prompter.messages[0].text;
    // Saving is refused as well, so neither file changes and nothing is set aside as damaged.
    EXPECT_FALSE(other.SaveSettings(back, header)) << "nothing is saved over them";
    EXPECT_FALSE(fs::exists(dir / "karvelo.ini.damaged"));
    EXPECT_TRUE(test::ReadFileBytes(dir / "karvelo.ini") == ini &&
                test::ReadFileBytes(dir / "karvelo.bak") == bak);

    setenv("KARVELO_SETTINGS_KEY", "first key", 1);
    TaskStore again{dir.path().string(), prompter};
    EXPECT_TRUE(again.LoadSettings(back, header));
    EXPECT_EQ(back.MaxConnections(), 9);
    // The variable belongs to the whole process, so it is cleared before later tests run.
    unsetenv("KARVELO_SETTINGS_KEY");
}

// Only a settings file that fails where its backup reads is damaged: it is
// set aside and the backup is read.
TEST_F(TaskStoreTest, DamagedSettingsFallBackToTheBackup) {
    TOptions settings;
    settings.SetMaxConnections(8);
    // Two saves leave the backup holding 8 while the file holds 9.
    ASSERT_TRUE(store.SaveSettings(settings, {}));
    settings.SetMaxConnections(9);
    ASSERT_TRUE(store.SaveSettings(settings, {}));
    const std::string ini = test::ReadFileBytes(dir / "karvelo.ini");
    // A file cut in half and a three-byte file both fall back to the backup's 8. Each gives one
    // "Damaged file" message, and the damaged bytes are kept unchanged in karvelo.ini.damaged.
    for (const std::string& damaged : {ini.substr(0, ini.size() / 2), std::string("\1\2\3")}) {
        dir.Write("karvelo.ini", damaged);
        prompter.messages.clear();
        TOptions back;
        SettingsHeader header;
        EXPECT_TRUE(store.LoadSettings(back, header));
        EXPECT_EQ(back.MaxConnections(), 8);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "Damaged file");
        EXPECT_TRUE(test::ReadFileBytes(dir / "karvelo.ini.damaged") == damaged);
        fs::remove(dir / "karvelo.ini.damaged");
    }
}

} // namespace
} // namespace karvelo
