#include "platform/SharedBlock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karvelo {
namespace {

class SharedBlockTest : public ::testing::Test {
protected:
    const std::string name = "Karvelo test block " + std::to_string(getpid());
    ~SharedBlockTest() override { shm_unlink(("/" + name).c_str()); }
};

TEST_F(SharedBlockTest, TextMustFitWithItsZeroByte) {
    SharedBlock block(name, 50000);
    ASSERT_TRUE(block.IsOpen());
    EXPECT_EQ(block.Read(), "");
    EXPECT_TRUE(block.Write(std::string(49999, 'a')));
    EXPECT_FALSE(block.Write(std::string(50000, 'b')));
    EXPECT_EQ(block.Read(), std::string(49999, 'a')) << "the block keeps its text";
}

TEST_F(SharedBlockTest, AnotherProcessOpensTheBlockAndSeesItsText) {
    SharedBlock first(name, 50000);
    ASSERT_TRUE(first.Write("http://a.example/f.zip:::http://a.example/"));
    const pid_t child = fork();
    if (child == 0) {
        SharedBlock second(name, 50000);
        const bool sees = second.Read() == "http://a.example/f.zip:::http://a.example/";
        const bool wrote = second.Write("reply from the other side");
        _exit(sees && wrote ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(first.PollChange(), std::optional<std::string>("reply from the other side"));
    EXPECT_EQ(first.PollChange(), std::nullopt) << "reported once";
    first.Write("own text");
    EXPECT_EQ(first.PollChange(), std::nullopt) << "own writes are no change";
}

} // namespace
} // namespace karvelo
