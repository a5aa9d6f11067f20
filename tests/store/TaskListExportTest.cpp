/*
 * Tests exporting task lists in three formats, and turning lines of imported text into tasks. The
 * Task helper owns each TOptions and hands raw pointers to TaskReport, TaskShortList,
 * ExportFileName and ExportTasks, and ReadTaskFile reads the written file back. The import tests
 * first run ClassifyImportText over one mixed text and compare every row. They then call
 * ImportedTask on single rows, using settings and an injected random function that make each local
 * name predictable.
 */
#include "store/TaskListExport.h"

#include "store/TaskStore.h"
#include "store/TextImport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Builds the task on the heap so that the test keeps ownership while the export functions take
// plain pointers. Only the type, web address and save-to file are set here.
std::unique_ptr<TOptions> Task(TTaskType type, const std::string& address,
                               const std::string& local) {
    auto task = std::make_unique<TOptions>();
    task->SetTaskType(type);
    task->SetWebAddress(address);
    task->SetSaveToFile(local);
    return task;
}

// Each kind has its own report block and its own short-list line, and every line ends in CRLF. A
// block starts with a rule of 51 stars and ends with an empty line.
TEST(TaskListExport, ReportAndShortListHoldEachKindsLines) {
    auto upload = Task(TTaskType::tskUpload, "ftp://up.example.org/in/a.zip", "/home/me/a.zip");
    // The comment's own CRLF goes into the report unchanged, so the expected Comments line spans
    // two lines.
    upload->SetComment("two\r\nlines");
    auto download =
        Task(TTaskType::tskDownload, "http://example.org/b.iso", "/home/me/Downloads/b.iso");
    // The alternate addresses of a download are listed under Alternate URLs. Those of a search are
    // listed under Search results, as the expected report shows.
    download->AltAdresses().Add().SetServer("http://mirror.example.net/b.iso");
    auto search = Task(TTaskType::tskSearch, "c.tar.gz", "");
    search->AltAdresses().Add().SetServer("ftp://found.example.com/pub/c.tar.gz");
    // An MP3 search has neither address nor local file. Its report lists Author, Song, an empty
    // Album and an empty Search results section.
    auto mp3 = Task(TTaskType::tskMP3Search, "", "");
    mp3->SetAuthor("Artist");
    mp3->SetSong("Song");
    const std::vector<TOptions*> tasks = {upload.get(), download.get(), search.get(), mp3.get()};

    const std::string stars(51, '*');
    // Each block names its transfer in the direction it runs. An upload gives the local file first
    // and then "to" the address; a download gives the address first and then "to" the local file.
    EXPECT_EQ(TaskReport(tasks), stars +
                                     "\r\n"
                                     "Upload file /home/me/a.zip\r\n"
                                     "to ftp://up.example.org/in/a.zip\r\n"
                                     "Comments: two\r\nlines\r\n"
                                     "\r\n" +
                                     stars +
                                     "\r\n"
                                     "Download http://example.org/b.iso\r\n"
                                     "to /home/me/Downloads/b.iso\r\n"
                                     "Comments: \r\n"
                                     "Alternate URLs:\r\n"
                                     "http://mirror.example.net/b.iso\r\n"
                                     "\r\n" +
                                     stars +
                                     "\r\n"
                                     "Search for file: c.tar.gz\r\n"
                                     "Comments: \r\n"
                                     "Search results:\r\n"
                                     "ftp://found.example.com/pub/c.tar.gz\r\n"
                                     "\r\n" +
                                     stars +
                                     "\r\n"
                                     "Search for MP3:\r\n"
                                     "Author: Artist\r\n"
                                     "Song: Song\r\n"
                                     "Album: \r\n"
                                     "Comments: \r\n"
                                     "Search results:\r\n"
                                     "\r\n");
    // The short list keeps the same direction: local -> remote for an upload and remote -> local
    // for a download. A search is marked "?" and followed by its name, and an MP3 search shows
    // "MP3" followed by author and song.
    EXPECT_EQ(TaskShortList(tasks), "/home/me/a.zip -> ftp://up.example.org/in/a.zip\r\n"
                                    "http://example.org/b.iso -> /home/me/Downloads/b.iso\r\n"
                                    "? c.tar.gz\r\n"
                                    "MP3 Artist Song\r\n");
}

// The extension check ignores case and looks only at the end of the name. "tasks.LST" already ends
// in the short-list extension and is kept. "tasks.lst" chosen for a task file gets ".kvt"
// appended, giving "tasks.lst.kvt".
TEST(TaskListExport, TheChosenFormatsExtensionIsAddedWhenMissing) {
    const struct {
        const char* chosen;
        ExportFormat format;
        const char* written;
    } cases[] = {
        {"/tmp/tasks", ExportFormat::ShortList, "/tmp/tasks.lst"},
        {"/tmp/tasks.LST", ExportFormat::ShortList, "/tmp/tasks.LST"},
        {"/tmp/tasks.lst", ExportFormat::TaskFile, "/tmp/tasks.lst.kvt"},
        {"/tmp/t.Kvt", ExportFormat::TaskFile, "/tmp/t.Kvt"},
        {"/tmp/report", ExportFormat::Report, "/tmp/report.rep"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(c.chosen, c.format), c.written);
}

// Running and waiting tasks are written as ready, while other states such as error are written as
// they are. The tasks handed to the export must keep their own states.
TEST(TaskListExport, ATaskFileHoldsRunningTasksAsReadyAndLeavesThemRunning) {
    test::TempDir dir;
    auto running = Task(TTaskType::tskDownload, "http://example.org/1.bin", "/tmp/1.bin");
    running->SetState(TStanURL::stRunning);
    auto waiting = Task(TTaskType::tskDownload, "http://example.org/2.bin", "/tmp/2.bin");
    waiting->SetState(TStanURL::stWaiting);
    auto failed = Task(TTaskType::tskDownload, "http://example.org/3.bin", "/tmp/3.bin");
    failed->SetState(TStanURL::stError);
    const std::string path = (dir / "tasks.kvt").string();
    // A file already at the path is replaced: the read-back finds exactly the three exported tasks
    // and none of the old content.
    dir.Write("tasks.kvt", "old content, replaced");

    ASSERT_TRUE(
        ExportTasks(path, ExportFormat::TaskFile, {running.get(), waiting.get(), failed.get()}));
    const TaskList read = ReadTaskFile(path);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->State(), TStanURL::stReady);
    EXPECT_EQ(read[1]->State(), TStanURL::stReady);
    EXPECT_EQ(read[2]->State(), TStanURL::stError);
    EXPECT_EQ(read[2]->WebAddress(), "http://example.org/3.bin");
    EXPECT_EQ(running->State(), TStanURL::stRunning);
    EXPECT_EQ(waiting->State(), TStanURL::stWaiting);
}

// The folder does not exist, so every format must return false.
TEST(TaskListExport, AnExportThatCannotBeWrittenSaysSo) {
    auto task = Task(TTaskType::tskSearch, "x.zip", "");
    for (ExportFormat format :
         {ExportFormat::TaskFile, ExportFormat::Report, ExportFormat::ShortList})
        EXPECT_FALSE(ExportTasks("/nonexistent-folder/tasks", format, {task.get()}));
}

// Lines are split on both CRLF and LF, and each line leads to at most one row. A row holds a kind,
// the trimmed line, an image index and whether it is ticked.
TEST(TextImport, EachLineIsClassifiedOnce) {
    test::TempDir dir;
    const std::string existing = dir.Write("photo.jpg", "jpeg").string();
    const std::string missing = (dir / "missing.jpg").string();
    // Twelve lines in all: the first ends in CRLF and the rest in LF. One line has surrounding
    // spaces, one repeats a.zip in upper case, and one is empty.
    const std::string text = existing + "\r\n" + missing + "\n" + dir.path().string() +
                             "/\n"
                             "  http://example.org/files/a.zip  \n"
                             "HTTP://EXAMPLE.ORG/FILES/A.ZIP\n"
                             "\n"
                             "http://example.org/get?id=7\n"
                             "ftp://example.org/pub/\n"
                             "https://example.org/secure/b.iso\n"
                             "news://news.example.org/comp.lang\n"
                             "Some Artist Some Song\n"
                             "setup.exe\n";
    const std::vector<ImportRow> rows = ClassifyImportText(text);
    // Ten rows from twelve lines: the empty line and the upper-case copy of a.zip give no row. The
    // spaces around a.zip are trimmed. Local paths become uploads, ticked only when the file
    // exists. Paths and ftp addresses ending in a slash stay Unknown. http, https and ftp file
    // addresses, including one with a query, become downloads. Another protocol comes out
    // unticked. A line with spaces becomes an MP3 search, and a bare file name becomes a search.
    // Search and invalid protocol share image 3.
    const struct {
        ImportKind kind;
        std::string line;
        int image;
        bool ticked;
    } expected[] = {
        {ImportKind::Upload, existing, 0, true},
        {ImportKind::Upload, missing, 0, false},
        {ImportKind::Unknown, dir.path().string() + "/", 2, true},
        {ImportKind::Download, "http://example.org/files/a.zip", 1, true},
        {ImportKind::Download, "http://example.org/get?id=7", 1, true},
        {ImportKind::Unknown, "ftp://example.org/pub/", 2, true},
        {ImportKind::Download, "https://example.org/secure/b.iso", 1, true},
        {ImportKind::InvalidProtocol, "news://news.example.org/comp.lang", 3, false},
        {ImportKind::Mp3Search, "Some Artist Some Song", 4, true},
        {ImportKind::Search, "setup.exe", 3, true},
    };
    // The sizes are checked first so that the loop below cannot index past expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, expected[i].kind) << rows[i].line;
        EXPECT_EQ(rows[i].line, expected[i].line);
        EXPECT_EQ(rows[i].image, expected[i].image) << rows[i].line;
        EXPECT_EQ(rows[i].ticked, expected[i].ticked) << rows[i].line;
    }
    EXPECT_STREQ(ImportKindText(ImportKind::Unknown), "???");
}

// A download's local name goes into the work folder. It is the last part of the address with %20
// decoded, given a random prefix when that name has a query or is already taken. With server-path
// names it is the whole address with ':' turned into ';' and each '/' into '-'.
TEST(TextImport, ImportedTasksTakeTheirKindAndALocalNameOfTheirOwn) {
    test::TempDir dir;
    dir.Write("taken.zip", "already here");
    TOptions settings;
    settings.SetWorkDir(dir.path().string() + "/");
    settings.SetUseMp3Search(true);
    settings.SetUseFtpSearch(true);
    settings.SetLastStart(45000); // when the program's work last began
    int draws = 0;
    // The stub returns 4242 for a bound of 100000 and 77 for any other bound, so each name shows
    // which bound was used. "get.php?id=7" draws from 100000. "taken.zip" draws with another bound
    // because the file already exists in the work folder.
    const RandomBelow random = [&](int below) {
        ++draws;
        return below == 100000 ? 4242 : 77;
    };
    const std::string folder = dir.path().string() + "/";
    const struct {
        ImportRow row;
        bool serverPathNames;
        std::string local;
        bool mp3Search;
    } downloads[] = {
        {{ImportKind::Download, "ftp://example.org/pub/my%20file.zip", 1, true},
         false,
         folder + "my file.zip",
         false},
        {{ImportKind::Download, "http://example.org/get.php?id=7", 1, true},
         false,
         folder + "4242 get.php",
         false},
        {{ImportKind::Download, "http://example.org/taken.zip", 1, true},
         false,
         folder + "77 taken.zip",
         false},
        {{ImportKind::Download, "http://example.org/music/song.mp3", 1, true},
         true,
         folder + "http;--example.org-music-song.mp3",
         true},
    };
    for (const auto& c : downloads) {
        const auto task = ImportedTask(c.row, settings, c.serverPathNames, random);
        ASSERT_TRUE(task) << c.row.line;
        EXPECT_EQ(task->TaskType(), TTaskType::tskDownload);
        EXPECT_EQ(task->SaveToFile(), c.local);
        // The settings turn MP3 search on, yet only the song.mp3 case expects it on the imported
        // task.
        EXPECT_EQ(task->UseMp3Search(), c.mp3Search) << c.row.line;
        EXPECT_TRUE(task->Enabled());
        // The settings hold a last start of 45000, but the new task must show 0, so that value is
        // not carried over.
        EXPECT_EQ(task->LastStart(), 0) << "a new task has never run";
    }
    // Exactly two draws happen, one for the query name and one for the taken name. The plain name
    // and the server-path name draw nothing.
    EXPECT_EQ(draws, 2);

    const auto search =
        ImportedTask({ImportKind::Search, "setup.exe", 3, true}, settings, false, random);
    EXPECT_EQ(search->TaskType(), TTaskType::tskSearch);
    // An imported search is an exact search.
    EXPECT_EQ(search->SearchType(), TSearchType::ExactSearch);
    const auto mp3 =
        ImportedTask({ImportKind::Mp3Search, "Some Song", 4, true}, settings, false, random);
    EXPECT_EQ(mp3->Song(), "Some Song");
    // The settings turn FTP search on, but an imported MP3 search comes out with it off.
    EXPECT_FALSE(mp3->UseFtpSearch());
    const auto upload =
        ImportedTask({ImportKind::Upload, folder + "taken.zip", 0, true}, settings, false, random);
    // An upload keeps its listed path as the local file even though the file exists, and it gets
    // no web address.
    EXPECT_EQ(upload->SaveToFile(), folder + "taken.zip");
    EXPECT_EQ(upload->WebAddress(), "");
    // An Unknown row makes no task at all.
    EXPECT_EQ(ImportedTask({ImportKind::Unknown, "ftp://example.org/pub/", 2, true}, settings,
                           false, random),
              nullptr);
}

} // namespace
} // namespace karvelo
