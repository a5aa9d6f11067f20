/*
 * Tests AskRepairPaths against a ScriptedPrompter, which answers file dialogs from fileAnswers in
 * turn and records each request in fileDialogs. The command first asks for the damaged archive and
 * then for a destination, proposing a unique repaired name in the source's folder. Cancelling
 * either dialog makes the result empty.
 */
#include "tools/RepairZipCommand.h"

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace karvelo::test {
namespace {

// A dialog answer that picks the one given file.
FileDialogResult Chosen(const std::string& file) {
    return FileDialogResult{{file}, 1};
}

TEST(RepairZipCommand, AsksForTheArchiveThenProposesAUniqueDestination) {
    TempDir dir;
    const std::string folder = dir.path().string();
    dir.Write("a.zip", "");
    dir.Write("a REPAIRED.zip", "");
    ScriptedPrompter prompter;
    prompter.fileAnswers = {Chosen(folder + "/a.zip"), Chosen(folder + "/fixed.zip")};

    // The destination is the file picked in the save dialog, not the name it proposed.
    const auto paths = AskRepairPaths(prompter);

    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->source, folder + "/a.zip");
    EXPECT_EQ(paths->destination, folder + "/fixed.zip");
    ASSERT_EQ(prompter.fileDialogs.size(), 2u);
    const FileDialogRequest& open = prompter.fileDialogs[0];
    EXPECT_EQ(open.kind, FileDialogKind::Open);
    EXPECT_EQ(open.title, "Open z ZIP or self extracting ZIP");
    EXPECT_EQ(open.filter, "ZIP and SFX files (*.ZIP;*.EXE)|*.ZIP;*.EXE|All files (*.*)|*.*");
    EXPECT_EQ(open.defaultExt, ".ZIP");
    const FileDialogRequest& save = prompter.fileDialogs[1];
    EXPECT_EQ(save.kind, FileDialogKind::Save);
    EXPECT_EQ(save.title, "Save reaired file as...");
    EXPECT_EQ(save.filter, "All files (*.*)|*.*");
    EXPECT_EQ(save.initialDir, folder);
    // The proposal skips "a REPAIRED.zip" because that file exists.
    EXPECT_EQ(save.fileName, "a REPAIRED (2).zip");
    EXPECT_TRUE(save.overwritePrompt);
}

TEST(RepairZipCommand, CancelInEitherDialogEndsTheCommand) {
    ScriptedPrompter first;
    // With no scripted answers the first dialog is cancelled, so the save dialog is never shown.
    EXPECT_FALSE(AskRepairPaths(first));
    EXPECT_EQ(first.fileDialogs.size(), 1u);

    ScriptedPrompter second;
    // std::nullopt cancels the save dialog after a source was picked.
    second.fileAnswers = {Chosen("/tmp/a.zip"), std::nullopt};
    EXPECT_FALSE(AskRepairPaths(second));
    EXPECT_EQ(second.fileDialogs.size(), 2u);
}

} // namespace
} // namespace karvelo::test
