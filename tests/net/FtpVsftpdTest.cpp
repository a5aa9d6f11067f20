// The FTP client against vsftpd: downloads in both modes, and uploads that
// resume by APPE after REST.
#include "net/FtpClient.h"
#include "net/FtpHarness.h"
#include "support/FtpPeers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace karvelo::test {
namespace {

class FtpVsftpdTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Started());
        client_.SetPassive(GetParam());
        AimAt(client_, server_.Port());
        ASSERT_TRUE(harness_.Run(&FtpClient::Connect)) << client_.StatusText();
        ASSERT_TRUE(harness_.Run(&FtpClient::TypeI)) << client_.StatusText();
    }

    TempDir work_;
    VsftpdPeer server_{work_.path()};
    FtpClient client_;
    FtpHarness harness_{client_};
};

TEST_P(FtpVsftpdTest, RetrDeliversTheFileAndSizeMatches) {
    const std::string bytes = PatternBytes(1024 * 1024 + 3);
    WriteSharedFile(server_.Root() / "file.bin", bytes);
    ASSERT_TRUE(harness_.Run([&] { return client_.Size("file.bin"); }));
    EXPECT_EQ(client_.SizeResult(), static_cast<int64_t>(bytes.size()));
    std::stringstream local;
    ASSERT_TRUE(harness_.Run([&] { return client_.Retr("file.bin", local); }))
        << client_.StatusText();
    EXPECT_TRUE(local.str() == bytes);
}

TEST_P(FtpVsftpdTest, RestAppeCompletesAPartialUpload) {
    const std::string bytes = PatternBytes(1536 * 1024 + 7);
    TempDir local;
    const std::string file = local.Write("up.bin", bytes).string();
    ASSERT_TRUE(harness_.Run([&] { return client_.Cwd("/upload"); }));

    // The first part, as a broken upload leaves it.
    const size_t firstPart = 700001;
    WriteSharedFile(server_.UploadFolder() / "up.bin", bytes.substr(0, firstPart));
    ASSERT_TRUE(harness_.Run([&] {
        return client_.RestAppe(file, "up.bin", static_cast<int64_t>(firstPart));
    })) << client_.StatusText();
    EXPECT_EQ(client_.ByteCount(), static_cast<int64_t>(bytes.size() - firstPart));
    EXPECT_TRUE(ReadFileBytes(server_.UploadFolder() / "up.bin") == bytes);

    // Automatic position: from the size the server reported.
    WriteSharedFile(server_.UploadFolder() / "up.bin", bytes.substr(0, 12345));
    ASSERT_TRUE(harness_.Run([&] { return client_.Size("up.bin"); }));
    ASSERT_TRUE(harness_.Run([&] {
        return client_.RestAppe(file, "up.bin", FtpClient::kResumeAuto);
    })) << client_.StatusText();
    EXPECT_TRUE(ReadFileBytes(server_.UploadFolder() / "up.bin") == bytes);
}

INSTANTIATE_TEST_SUITE_P(PassiveAndActive, FtpVsftpdTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

} // namespace
} // namespace karvelo::test
