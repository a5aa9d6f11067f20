// What the alternate page's commands decide before they act.
#include "core/AlternateCommandRules.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TOptions TaskWith(TTaskType type, int alternates, TDateTime lastStart = 0) {
    TOptions task;
    task.SetTaskType(type);
    task.SetWebAddress("http://www.example.org/pub/file.zip");
    task.SetSaveToFile("/home/anna/Downloads/file.zip");
    task.SetWorkDir("/home/anna/work");
    task.SetLastStart(lastStart);
    for (int i = 0; i < alternates; ++i)
        task.AltAdresses().Add().SetServer("http://m" + std::to_string(i) +
                                           ".example.net/file.zip");
    return task;
}

std::string TitleOf(const std::optional<AltRefusal>& refusal) {
    return refusal ? refusal->title : "";
}

TEST(AlternateCommandRules, PingAndCheckNeedAddressesAndAnIdleTask) {
    const auto download = TTaskType::tskDownload;
    const auto search = TTaskType::tskSearch;
    const struct {
        const char* name;
        TOptions task;
        bool icmp, busy;
        const char* ping;  // the refusal's title, "" when it goes on
        const char* check; // the same for Check
    } cases[] = {
        {"download with one alternate", TaskWith(download, 1, 45000), true, false, "Error",
         "Error"},
        {"never started download with one", TaskWith(download, 1), true, false, "Error", ""},
        {"download with two", TaskWith(download, 2, 45000), true, false, "", ""},
        {"search without results", TaskWith(search, 0), true, false, "Error", "Error"},
        {"search with one result", TaskWith(search, 1), true, false, "", ""},
        {"no ICMP", TaskWith(download, 2), false, false, "Ping function disabled", ""},
        {"running", TaskWith(download, 2), true, true, "This task is running",
         "This task is running"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleOf(PingRefusal(c.task, c.icmp, c.busy)), c.ping) << c.name;
        EXPECT_EQ(TitleOf(CheckRefusal(c.task, c.busy)), c.check) << c.name;
    }
    EXPECT_EQ(PingRefusal(TaskWith(download, 1), true, false)->text,
              "There are no addresses to ping. Please search for some URLs.");
    EXPECT_EQ(CheckRefusal(TaskWith(search, 0), false)->text,
              "There are no addresses to check. Please search for some URLs.");
}

TEST(AlternateCommandRules, SearchingForMoreNeedsServersAndRoom) {
    TOptions task = TaskWith(TTaskType::tskDownload, 3);
    task.SetUseFtpSearch(false);
    task.SetUseHttpSearch(false);
    task.SetUseMp3Search(false);
    task.SetMaxHits(3);
    EXPECT_EQ(TitleOf(SearchMoreRefusal(task)), "File search");
    task.SetUseMp3Search(true);
    ASSERT_EQ(TitleOf(SearchMoreRefusal(task)), "Error");
    EXPECT_EQ(SearchMoreRefusal(task)->text,
              "Number of alternate URLs is bigger than 3. Increase required results choosing "
              "Running - Properties - Other options - Searching.");
    task.SetMaxHits(4);
    EXPECT_FALSE(SearchMoreRefusal(task));
}

TEST(AlternateCommandRules, ASearchLessThanADayBackIsRecent) {
    constexpr TDateTime kNow = 46000.5;
    const struct {
        TDateTime last;
        bool recent;
    } cases[] = {
        {kNow - 0.5, true}, {kNow, true}, {kNow - 1, false}, {kNow + 0.5, false}, {0, false}};
    for (const auto& c : cases) {
        TOptions task;
        task.SetUseHttpSearch(true);
        TSearchItem& engine = task.HTTPSearchServers().Add();
        engine.SetEnabled(true);
        engine.SetLastSearch(c.last);
        EXPECT_EQ(SearchedRecently(task, kNow), c.recent) << c.last;
    }
}

TEST(AlternateCommandRules, TheSearchPageLiesInTheTasksSearchFolder) {
    TServerItem found;
    found.SetServer("http://m.example.net/file.zip");
    found.SetSearchEngine("http://www.filesearch.example/cgi-bin/search?q=1");
    found.SetSENo(7);
    TServerItem typed;
    typed.SetServer("http://m.example.net/file.zip");

    EXPECT_EQ(SearchPagePath(TaskWith(TTaskType::tskDownload, 0), found),
              "/home/anna/Downloads/search-download-file.zip/www.filesearch.example/007.htm");
    TOptions search = TaskWith(TTaskType::tskSearch, 0);
    search.SetWebAddress("file.zip");
    found.SetSENo(1234);
    EXPECT_EQ(SearchPagePath(search, found),
              "/home/anna/work/search-file-file.zip/www.filesearch.example/1234.htm");
    EXPECT_FALSE(SearchPagePath(TaskWith(TTaskType::tskDownload, 0), typed));
    EXPECT_FALSE(SearchPagePath(TaskWith(TTaskType::tskUpload, 0), found));
}

TEST(AlternateCommandRules, RunningFromAnAddress) {
    const TOptions download = TaskWith(TTaskType::tskDownload, 0);
    const TOptions search = TaskWith(TTaskType::tskSearch, 0);
    EXPECT_EQ(RunRoadOf(true, download, 1), AltRunRoad::SameTask);
    EXPECT_EQ(RunRoadOf(true, download, 2), AltRunRoad::NewTask);
    EXPECT_EQ(RunRoadOf(false, download, 1), AltRunRoad::NewTask);
    EXPECT_EQ(RunRoadOf(true, search, 1), AltRunRoad::NewTask);

    const struct {
        int64_t entry, task;
        AltSizeQuestion question;
    } sizes[] = {
        {-1, 100, AltSizeQuestion::None},      {0, 100, AltSizeQuestion::Empty},
        {0, -1, AltSizeQuestion::Empty},       {100, 100, AltSizeQuestion::None},
        {99, 100, AltSizeQuestion::OtherSize}, {99, -1, AltSizeQuestion::None},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(SizeQuestionOf(c.entry, c.task), c.question) << c.entry << " " << c.task;
}

} // namespace
} // namespace karvelo
