#include "dialogs/TaskFormRules.h"

#include "dialogs/TaskFormPaths.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(TaskFormRules, LeavingTheWebLocationTakesCredentialsAndPortOut) {
    const struct {
        const char* text;
        bool upload;
        WebLocation expected;
    } cases[] = {
        {"ftp://joe:secret@ftp.example.org:2121/pub/a.zip",
         false,
         {"ftp://ftp.example.org/pub/a.zip", "joe", "secret", "2121"}},
        {"http://joe@www.example.org/a.zip",
         false,
         {"http://www.example.org/a.zip", "joe", "", ""}},
        {"https://www.example.org:8443/a.iso",
         false,
         {"https://www.example.org/a.iso", "", "", "8443"}},
        // Backslashes are slashes; FTP addresses are decoded, HTTP ones are not.
        {"ftp:\\\\ftp.example.org\\pub\\my%20file.zip",
         false,
         {"ftp://ftp.example.org/pub/my file.zip", "", "", ""}},
        {"http://www.example.org/my%20file.zip",
         false,
         {"http://www.example.org/my%20file.zip", "", "", ""}},
        // Without a scheme an address gets the one it is taken for.
        {"www.example.org/a.zip", false, {"http://www.example.org/a.zip", "", "", ""}},
        {"upload.example.org/in/a.zip", true, {"ftp://upload.example.org/in/a.zip", "", "", ""}},
        // Other schemes and addresses without a valid host stay as typed.
        {"gopher://joe:pw@gopher.example.org/a",
         false,
         {"gopher://joe:pw@gopher.example.org/a", "", "", ""}},
        {"bad!host/a.zip", false, {"bad!host/a.zip", "", "", ""}},
        // Hosts of a LAN are hosts like any other.
        {"localhost/a.zip", false, {"http://localhost/a.zip", "", "", ""}},
        {"", false, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        const WebLocation got = TidyWebLocation(c.text, c.upload);
        EXPECT_EQ(got.address, c.expected.address) << c.text;
        EXPECT_EQ(got.user, c.expected.user) << c.text;
        EXPECT_EQ(got.password, c.expected.password) << c.text;
        EXPECT_EQ(got.port, c.expected.port) << c.text;
    }
}

TEST(TaskFormRules, PrioritiesMapToThreeRadiosAndBack) {
    const struct {
        TThreadPriority stored;
        PriorityChoice shown;
        TThreadPriority written;
    } cases[] = {
        {TThreadPriority::tpIdle, PriorityChoice::Normal, TThreadPriority::tpLower},
        {TThreadPriority::tpLowest, PriorityChoice::Low, TThreadPriority::tpLowest},
        {TThreadPriority::tpLower, PriorityChoice::Normal, TThreadPriority::tpLower},
        {TThreadPriority::tpNormal, PriorityChoice::High, TThreadPriority::tpHigher},
        {TThreadPriority::tpHigher, PriorityChoice::High, TThreadPriority::tpHigher},
        {TThreadPriority::tpHighest, PriorityChoice::Normal, TThreadPriority::tpLower},
        {TThreadPriority::tpTimeCritical, PriorityChoice::Normal, TThreadPriority::tpLower},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PriorityChoiceOf(c.stored), c.shown) << static_cast<int>(c.stored);
        EXPECT_EQ(PriorityOf(PriorityChoiceOf(c.stored)), c.written) << static_cast<int>(c.stored);
    }
}

std::string Pairs(const TServerCollection& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i)
        text += list.Items(i).User() + ":" + list.Items(i).Password() +
                (list.Items(i).Enabled() ? "+" : "") + " ";
    return text;
}

TEST(TaskFormRules, TheIdentificationUsedLastStandsFirst) {
    // Each case starts from alice, bob, carol (alice and carol enabled).
    auto start = [] {
        TServerCollection list;
        const char* users[][2] = {{"alice", "a"}, {"bob", "b"}, {"carol", "c"}};
        for (int i = 0; i < 3; ++i) {
            TServerItem& item = list.Add();
            item.SetUser(users[i][0]);
            item.SetPassword(users[i][1]);
            item.SetEnabled(i != 1);
        }
        return list;
    };
    const struct {
        const char* user;
        const char* password;
        const char* expected;
    } table[] = {
        {"carol", "c", "carol:c+ bob:b alice:a+ "},     {"alice", "a", "alice:a+ bob:b carol:c+ "},
        {"bob", "x", "bob:x bob:b carol:c+ alice:a+ "}, {"", "", "alice:a+ bob:b carol:c+ "},
        {"", "pw", ":pw bob:b carol:c+ alice:a+ "},
    };
    for (const auto& c : table) {
        TServerCollection list = start();
        RememberIdentification(list, c.user, c.password);
        EXPECT_EQ(Pairs(list), c.expected) << c.user << ":" << c.password;
    }
    TServerCollection empty;
    RememberIdentification(empty, "joe", "pw");
    EXPECT_EQ(Pairs(empty), "joe:pw ");
}

TEST(TaskFormRules, SearchBoxOfADownloadSwitchesTheSearchKinds) {
    const struct {
        bool checked, useFtp, useHttp, useMp3, httpServers, mp3Servers;
        bool ftpAfter, httpAfter, mp3After;
    } cases[] = {
        // Unchecked: every kind off.
        {false, true, true, true, true, true, false, false, false},
        // Checked: HTTP search with servers suffices.
        {true, false, true, false, true, false, false, true, false},
        // MP3 search with servers suffices.
        {true, false, false, true, false, true, false, false, true},
        // Nothing usable: FTP search is switched on.
        {true, false, true, true, false, false, true, true, true},
        {true, false, false, false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        TOptions task;
        task.SetUseFtpSearch(c.useFtp);
        task.SetUseHttpSearch(c.useHttp);
        task.SetUseMp3Search(c.useMp3);
        if (c.httpServers)
            task.HTTPSearchServers().Add().SetEnabled(true);
        if (c.mp3Servers)
            task.MP3SearchServers().Add().SetEnabled(true);
        ApplyAlternateSearch(task, c.checked);
        const auto row = &c - cases;
        EXPECT_EQ(task.UseFtpSearch(), c.ftpAfter) << row;
        EXPECT_EQ(task.UseHttpSearch(), c.httpAfter) << row;
        EXPECT_EQ(task.UseMp3Search(), c.mp3After) << row;
    }
}

TEST(TaskFormRules, SearchServersCountOnlyWhenEnabled) {
    TOptions task;
    task.FtpSearchServers().Add();
    task.Mp3Files() = {"N*.mp3", ""};
    EXPECT_FALSE(HasFtpSearchServers(task));
    EXPECT_FALSE(SearchesForAlternates(task));
    EXPECT_FALSE(HasAudioTypes(task));
    task.FtpSearchServers().Add().SetEnabled(true);
    task.Mp3Files().push_back("Y*.mp3");
    EXPECT_TRUE(HasFtpSearchServers(task));
    EXPECT_TRUE(HasAudioTypes(task));
    EXPECT_FALSE(SearchesForAlternates(task)); // FTP search is off
    task.SetUseFtpSearch(true);
    EXPECT_TRUE(SearchesForAlternates(task));
}

TEST(TaskFormRules, AStartTimeMustLieTwoSecondsAhead) {
    const double second = 1.0 / 86400.0;
    const double now = 46000.4;
    EXPECT_FALSE(IsStartTimeAhead(now, now));
    EXPECT_FALSE(IsStartTimeAhead(now + second, now));
    EXPECT_TRUE(IsStartTimeAhead(now + 2 * second, now));
    EXPECT_TRUE(IsStartTimeAhead(now + 1, now));
}

TEST(TaskFormPaths, FileNameBoxesRefuseBadCharactersAndBareFolders) {
    const struct {
        const char* name;
        FileNameProblem problem;
    } cases[] = {
        {"", FileNameProblem::None},
        {"/home/me/a.zip", FileNameProblem::None},
        {"/home/me/a:b.zip", FileNameProblem::None},
        {"/home/me/", FileNameProblem::NoFileName},
        {"/home/me/..", FileNameProblem::NoFileName},
        {"/home/me/a?.zip", FileNameProblem::BadCharacters},
        {"/home/me/*", FileNameProblem::BadCharacters},
        {"/home/me/a|b", FileNameProblem::BadCharacters},
        {"/home/<me>/a", FileNameProblem::BadCharacters},
        {"/home/me/\"a\"", FileNameProblem::BadCharacters},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFileNameText(c.name), c.problem) << c.name;
}

TEST(TaskFormPaths, ADownloadNamesItsFileAfterTheAddress) {
    const struct {
        const char* address;
        const char* local;
        std::optional<std::string> expected;
    } cases[] = {
        {"http://www.example.org/pub/a.zip", "/home/me/", "/home/me/a.zip"},
        {"http://www.example.org/pub/my%20file.zip", "/home/me/", "/home/me/my file.zip"},
        // Characters a file name cannot hold are replaced after decoding, so
        // an escaped "/" stays inside the name.
        {"http://www.example.org/pub/a%2F..%2Fb.zip", "/home/me/", "/home/me/a]..]b.zip"},
        {"http://www.example.org/pub/a%3Fb.zip", "/home/me/", "/home/me/a~b.zip"},
        {"http://www.example.org/get.cgi?id=5", "/home/me/", "/home/me/get.cgi"},
        {"http://www.example.org/pub/%2E%2E", "/home/me/", std::nullopt},
        {"http://www.example.org/pub/", "/home/me/", std::nullopt},
        {"http://www.example.org", "/home/me/", std::nullopt},
        {"http://www.example.org/pub/a.zip", "/home/me/old.zip", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalFileForAddress(c.address, c.local), c.expected) << c.address;
}

TEST(TaskFormPaths, AnUploadToAFolderTakesTheLocalFileName) {
    const struct {
        const char* address;
        const char* local;
        const char* expected;
    } cases[] = {
        {"ftp://ftp.example.org/in/", "/home/me/a.zip", "ftp://ftp.example.org/in/a.zip"},
        {"ftp://ftp.example.org", "/home/me/a.zip", "ftp://ftp.example.org/a.zip"},
        {"ftp://ftp.example.org/in/b.zip", "/home/me/a.zip", "ftp://ftp.example.org/in/b.zip"},
        {"", "/home/me/a.zip", ""},
        {"ftp://ftp.example.org/in/", "/home/me/", "ftp://ftp.example.org/in/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadAddressFor(c.address, c.local), c.expected) << c.address;
}

} // namespace
} // namespace karvelo
