#include "core/AlternateRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace karvelo {
namespace {

TOptions TaskOf(TTaskType type, const std::string& address,
                TSearchType search = TSearchType::ExactSearch) {
    TOptions task;
    task.SetTaskType(type);
    task.SetWebAddress(address);
    task.SetSearchType(search);
    return task;
}

TEST(AlternateRules, TypedAddressesAreCheckedAndCompletedForTheirTask) {
    const TOptions download = TaskOf(TTaskType::tskDownload, "http://example.org/pub/file.zip");
    const TOptions search = TaskOf(TTaskType::tskSearch, "file.zip");
    const TOptions globSearch =
        TaskOf(TTaskType::tskSearch, "file*.zip", TSearchType::CaseInsensitiveGlobSearch);
    const TOptions mp3 = TaskOf(TTaskType::tskMP3Search, "");
    const struct {
        const char* name;
        const TOptions& task;
        const char* typed;
        bool accepted;
        const char* result; // the address, or the error title
    } cases[] = {
        {"ftp folder completed", download, "ftp://mirror.example.net/pub/", true,
         "ftp://mirror.example.net/pub/file.zip"},
        {"host only completed", download, "http://mirror.example.net", true,
         "http://mirror.example.net/file.zip"},
        {"same name in other case kept", download, "http://mirror.example.net/x/FILE.ZIP", true,
         "http://mirror.example.net/x/FILE.ZIP"},
        {"other name completed", download, "http://mirror.example.net/x/other.zip", true,
         "http://mirror.example.net/x/other.zip/file.zip"},
        {"backslashes and ftp escapes", download, "ftp://mirror.example.net\\my%20dir\\", true,
         "ftp://mirror.example.net/my dir/file.zip"},
        {"https taken", download, "https://mirror.example.net/pub/file.zip", true,
         "https://mirror.example.net/pub/file.zip"},
        {"bad host", download, "http://bad!host/file.zip", false, "Invalid address"},
        {"host of the LAN", download, "http://intranet/pub/", true, "http://intranet/pub/file.zip"},
        {"IPv6 literal", download, "http://[::1]:8080/pub/", true,
         "http://[::1]:8080/pub/file.zip"},
        {"other protocol", download, "news://news.example.org/file.zip", false,
         "Invalid Internet protocol"},
        {"exact search completed", search, "ftp://files.example.com/pub/", true,
         "ftp://files.example.com/pub/file.zip"},
        {"other search needs a name", globSearch, "ftp://files.example.com/pub/", false,
         "Missing filename"},
        {"other search with a name", globSearch, "ftp://files.example.com/pub/file1.zip", true,
         "ftp://files.example.com/pub/file1.zip"},
        {"mp3 needs a name", mp3, "http://music.example.com/", false, "Missing filename"},
    };
    for (const auto& c : cases) {
        const AltUrlCheck check = CompleteAltUrl(c.typed, c.task);
        EXPECT_EQ(check.accepted, c.accepted) << c.name;
        EXPECT_EQ(c.accepted ? check.url : check.errorTitle, c.result) << c.name;
    }
    EXPECT_EQ(CompleteAltUrl("http://bad!host/file.zip", download).errorText,
              "This server name is not valid: bad!host");
    const AltUrlCheck silent = CompleteAltUrl("   ", download);
    EXPECT_FALSE(silent.accepted);
    EXPECT_TRUE(silent.errorText.empty());
}

TEST(AlternateRules, SizeAndPingColumnsAndTheirOrder) {
    EXPECT_EQ(AltSizeText(-1), "?");
    EXPECT_EQ(AltSizeText(5000000000), "5000000000");
    EXPECT_EQ(AltPingText(0), "?");
    EXPECT_EQ(AltPingText(TServerItem::kNoPing), "N/A");
    EXPECT_EQ(AltPingText(42), "42");
    constexpr long long kLast = std::numeric_limits<long long>::max();
    EXPECT_EQ(AltSortNumber("42"), 42);
    EXPECT_EQ(AltSortNumber("?"), kLast);
    EXPECT_EQ(AltSortNumber("N/A"), kLast);
    EXPECT_EQ(AltSortNumber("12x"), kLast);
}

} // namespace
} // namespace karvelo
