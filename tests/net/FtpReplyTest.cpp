// Cutting control connection bytes into replies, and reading the addresses
// of passive mode replies.
#include "net/FtpReply.h"

#include "net/FtpAddresses.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

// Feeds the bytes in pieces of the given size and collects the replies.
std::vector<FtpReply> ReadAll(const std::string& bytes, size_t piece,
                              std::string* error = nullptr) {
    FtpReplyReader reader;
    std::vector<FtpReply> replies;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Append(bytes.data() + at, std::min(piece, bytes.size() - at));
        while (auto reply = reader.Next())
            replies.push_back(*reply);
    }
    if (error)
        *error = reader.Error();
    return replies;
}

TEST(FtpReplyTest, RepliesComeWholeWhateverTheReadsCutThem) {
    const std::string bytes = "220-Welcome\r\n"
                              "220-230 is not the end\r\n"
                              " 220 nor is this\r\n"
                              "220 Ready\r\n"
                              "150 Opening\r\n226 Done\n"
                              "213 42\r\n";
    for (size_t piece : {size_t(1), size_t(2), size_t(7), bytes.size()}) {
        const auto replies = ReadAll(bytes, piece);
        ASSERT_EQ(replies.size(), 4u) << piece;
        EXPECT_EQ(replies[0].code, 220);
        EXPECT_EQ(replies[0].text,
                  "220-Welcome\n220-230 is not the end\n 220 nor is this\n220 Ready");
        EXPECT_EQ(replies[1].code, 150);
        EXPECT_TRUE(replies[1].IsPreliminary());
        EXPECT_EQ(replies[2].text, "226 Done");
        EXPECT_EQ(replies[3].text, "213 42");
    }
}

TEST(FtpReplyTest, MalformedRepliesAreReportedAndEndTheReading) {
    for (const std::string& bytes : std::vector<std::string>{
             "hello\r\n220 Ready\r\n", "22 short\r\n", "220xReady\r\n", std::string(70000, 'x')}) {
        std::string error;
        EXPECT_TRUE(ReadAll(bytes, 5, &error).empty()) << bytes.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
}

TEST(FtpReplyTest, PassiveRepliesGiveThePortOrNothing) {
    struct Case {
        std::string text;
        std::optional<int> epsv, pasv;
    };
    for (const Case& c : {
             Case{"229 Entering Extended Passive Mode (|||6446|)", 6446, std::nullopt},
             Case{"229 Extended (!!!21!)", 21, std::nullopt},
             Case{"229 Broken (|||99999|)", std::nullopt, std::nullopt},
             Case{"229 Broken (||6446|)", std::nullopt, std::nullopt},
             // 2^64 + 21: a reader that adds up every digit wraps round to 21.
             Case{"229 Long (|||18446744073709551637|)", std::nullopt, std::nullopt},
             Case{"229 Zeros (|||0000000000000000000021|)", std::nullopt, std::nullopt},
             Case{"227 Entering Passive Mode (192,168,1,2,19,137)", std::nullopt, 19 * 256 + 137},
             Case{"227 =10,0,0,1,0,21", std::nullopt, 21},
             Case{"227 Entering Passive Mode (1,2,3,4,256,1)", std::nullopt, std::nullopt},
             Case{"227 Entering Passive Mode (1,2,3,4)", std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(PortFromEpsvReply(c.text), c.epsv) << c.text;
        EXPECT_EQ(PortFromPasvReply(c.text), c.pasv) << c.text;
    }
}

TEST(FtpReplyTest, PortCommandsNameTheAddressInTheFormOfItsFamily) {
    SocketAddress v4, v6;
    ASSERT_TRUE(SocketAddress::FromNumeric("10.1.2.3", 5001, v4));
    ASSERT_TRUE(SocketAddress::FromNumeric("::1", 5001, v6));
    EXPECT_EQ(PortCommand(v4), "PORT 10,1,2,3,19,137");
    EXPECT_EQ(PortCommand(v6), "EPRT |2|::1|5001|");
}

} // namespace
} // namespace karvelo
