/*
 * These tests cover SharedBlock, a named POSIX shared memory block of fixed size that holds one
 * zero-terminated text, together with the per-user naming helpers. Text is passed between the test
 * and forked children through the block. PollChange reports another side's write once and ignores
 * the block's own writes. The owner and mode checks and the tests that switch to another uid need
 * root and are skipped otherwise. The naming helpers must give each user a different block name
 * and socket path, in a folder that others cannot enter.
 */
#include "platform/SharedBlock.h"

#include "platform/UserNames.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karvelo {
namespace {

class SharedBlockTest : public ::testing::Test {
protected:
    // The pid in the name keeps concurrent runs apart. The destructor unlinks the block with the
    // leading slash that the shm_open calls here use, so even a failed test leaves no block
    // behind.
    const std::string name = "Karvelo test block " + std::to_string(getpid());
    ~SharedBlockTest() override { shm_unlink(("/" + name).c_str()); }
};

// A 50000-byte block takes at most 49999 characters plus the zero byte. A 50000-character write is
// refused and leaves the earlier text as it was.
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
    // The child opens the block by name, checks that it sees the parent's text and writes a reply,
    // then reports through its exit status. _exit skips the atexit handlers the child inherited
    // from the test process.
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
    // Another process's write shows up exactly once; a second poll, and a poll after the parent's
    // own write, find no change.
    EXPECT_EQ(first.PollChange(), std::optional<std::string>("reply from the other side"));
    EXPECT_EQ(first.PollChange(), std::nullopt) << "reported once";
    first.Write("own text");
    EXPECT_EQ(first.PollChange(), std::nullopt) << "own writes are no change";
}

// A block made first by another user, or one that others may write, could
// carry anybody's addresses: it is refused. One of the user's own is opened.
TEST_F(SharedBlockTest, ABlockOfAnotherUserOrWritableByOthersIsRefused) {
    // Giving the block another owner takes fchown, which only root may do for another uid.
    if (geteuid() != 0)
        GTEST_SKIP() << "making a block of another user needs root";
    const struct {
        uid_t owner;
        mode_t mode;
        bool opens;
    } cases[] = {{geteuid(), 0600, true}, {geteuid(), 0666, false}, {65534, 0600, false}};
    for (const auto& c : cases) {
        // O_EXCL makes each case create a new object, which works because the previous case
        // unlinked its block at the end of the loop.
        const int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 50000), 0);
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        ASSERT_EQ(fchown(fd, c.owner, c.owner), 0);
        close(fd);
        SharedBlock block(name, 50000);
        EXPECT_EQ(block.IsOpen(), c.opens) << c.owner << " " << std::oct << c.mode;
        if (!c.opens) {
            // A refused block also refuses writes.
            EXPECT_FALSE(block.Write("text for a block that is not ours"));
        }
        shm_unlink(("/" + name).c_str());
    }
}

// What another user reaches by name: the filter's blocks and the single-
// instance socket carry the user id, so a second user's program gets its
// own and both run.
TEST(UserNames, TwoUsersGetTheirOwnBlocksAndSockets) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a process of another user needs root";
    // This is the name for the current user; the child computes its own after switching uid.
    const std::string mine = UserBlockName(kToKarveloBlock);
    EXPECT_TRUE(mine.starts_with("To Karvelo stream"));
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        ::setenv("TMPDIR", "/tmp", 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        // The group is dropped before the user, because after setuid the process could no longer
        // change its group. Exit status 2 marks a failed switch.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const std::string names =
            UserBlockName(kToKarveloBlock) + "\n" + InstanceSocketPath("karvelo") + "\n";
        SharedBlock block(UserBlockName(kToKarveloBlock), 100);
        // The two names go back over the pipe, one per line, since the parent cannot see the
        // child's memory.
        const bool written =
            write(channel[1], names.data(), names.size()) == static_cast<ssize_t>(names.size());
        _exit(block.IsOpen() && written ? 0 : 1);
    }
    close(channel[1]);
    std::string theirs;
    char buffer[512];
    // The parent closed its write end first, so read returns 0 once the child exits instead of
    // blocking.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        theirs.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's block opens";
    const size_t cut = theirs.find('\n');
    ASSERT_NE(cut, std::string::npos);
    EXPECT_NE(theirs.substr(0, cut), mine);
    // The length drops both the newline after the first name and the final one. For example,
    // "A\nB\n" has size 4 and cut 1, so substr(2, 1) is "B".
    const std::string theirSocket = theirs.substr(cut + 1, theirs.size() - cut - 2);
    EXPECT_FALSE(theirSocket.empty());
    EXPECT_NE(theirSocket, InstanceSocketPath("karvelo"));
    // The child's block is unlinked by the name it reported, so it does not outlive the test.
    shm_unlink(("/" + theirs.substr(0, cut)).c_str());
}

// The runtime folder is the user's own: one that others may enter or that
// belongs to another user is passed over.
TEST(UserNames, TheSocketFolderIsClosedToOthers) {
    // Everything goes under one pid-keyed folder with mode 0700, so a single remove_all cleans up
    // at the end.
    const std::string base = "/tmp/karvelo-names-test-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    const std::string runtime = base + "/runtime";
    const std::string temp = base + "/temp";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
    const std::string ownTemp = temp + "/karvelo-" + std::to_string(geteuid());
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // A runtime folder closed to others is used as it is, and the socket in it is named karvelo-
    // followed by the effective uid.
    EXPECT_EQ(UserRuntimeFolder(), runtime);
    EXPECT_EQ(InstanceSocketPath("karvelo"), runtime + "/karvelo-" + std::to_string(geteuid()));

    // Mode 0777 opens the runtime folder to others. The fallback, karvelo-<euid> under TMPDIR,
    // must then be used and created with mode 0700.
    chmod(runtime.c_str(), 0777);
    EXPECT_EQ(UserRuntimeFolder(), ownTemp) << "a runtime folder open to others";
    struct stat info {};
    ASSERT_EQ(stat(ownTemp.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // As root, the fallback folder is handed to another uid. It must then be passed over too,
    // leaving "karvelo" under XDG_CACHE_HOME.
    if (geteuid() == 0) {
        // Made first by another user: neither that folder nor its sockets.
        ASSERT_EQ(chown(ownTemp.c_str(), 65534, 65534), 0);
        ::setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        EXPECT_EQ(UserRuntimeFolder(), base + "/cache/karvelo");
    }
    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CACHE_HOME");
    // This remove_all overload reports failure through ec and does not throw, so cleanup cannot
    // end the test with an exception.
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}

} // namespace
} // namespace karvelo
