/*
 * Asks through the Prompter for the damaged archive, then for where to save the repaired copy,
 * offering a unique "NAME REPAIRED.ext" in the source folder. The two paths go to TDlgAbort, whose
 * modal run does the repair.
 */
#include "tools/RepairZipCommand.h"

#include "tools/DlgAbort.h"
#include "tools/RepairedName.h"

#include <filesystem>

namespace karvelo {

std::optional<RepairPaths> AskRepairPaths(Prompter& prompter) {
    FileDialogRequest open;
    open.kind = FileDialogKind::Open;
    open.title = "Open z ZIP or self extracting ZIP";
    open.filter = "ZIP and SFX files (*.ZIP;*.EXE)|*.ZIP;*.EXE|All files (*.*)|*.*";
    open.defaultExt = ".ZIP";
    const auto opened = prompter.ChooseFile(open);
    // A cancelled dialog and an empty selection both end the command; only the first chosen file
    // is used.
    if (!opened || opened->files.empty())
        return std::nullopt;
    const std::string source = opened->files.front();

    const std::filesystem::path proposed(ProposedRepairedName(source));
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.title = "Save reaired file as...";
    save.filter = "All files (*.*)|*.*";
    save.initialDir = proposed.parent_path().string();
    // The proposed path is split so the save dialog opens in the source's folder with the new name
    // filled in, and asks before overwriting.
    save.fileName = proposed.filename().string();
    save.overwritePrompt = true;
    const auto saved = prompter.ChooseFile(save);
    if (!saved || saved->files.empty())
        return std::nullopt;
    return RepairPaths{source, saved->files.front()};
}

void RepairZipCommand(Prompter& prompter, QWidget* parent) {
    const auto paths = AskRepairPaths(prompter);
    if (!paths)
        return;
    TDlgAbort dialog(paths->source, paths->destination, parent);
    dialog.exec();
}

} // namespace karvelo
