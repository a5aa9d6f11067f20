#include "core/LaunchParameters.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

TEST(LaunchParameters, EverySpellingOfTheTrayOptionStartsInTheTray) {
    for (const std::string spelling : {"-a", "/-a", "--a", "A", "\\a", "//--\\\\A"})
        EXPECT_TRUE(ParseLaunchParameters({spelling}).trayStart) << spelling;
    EXPECT_FALSE(ParseLaunchParameters({"-b"}).trayStart);
    EXPECT_FALSE(ParseLaunchParameters({"-ab"}).trayStart);
}

TEST(LaunchParameters, AnExistingTaskFileIsRememberedAndEndsTheScan) {
    test::TempDir dir;
    const std::string file = dir.Write("List.KvT", "x").string();
    const LaunchParameters launch = ParseLaunchParameters({file, "-a"});
    EXPECT_EQ(launch.pendingTaskFile, file);
    EXPECT_FALSE(launch.trayStart);

    const std::string missing = (dir / "missing.kvt").string();
    EXPECT_EQ(ParseLaunchParameters({missing}).pendingTaskFile, "");
}

} // namespace
} // namespace karvelo
