/*
 * Opens a file in the viewer that lies beside the program's executable. A missing file or a viewer
 * that fails to start is reported through the prompter.
 */
#include "mainwindow/FileViewer.h"

#include "mainwindow/WindowContext.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <filesystem>

namespace karvelo {

void ViewFile(const WindowContext& context, Prompter& prompter, const std::string& path) {
    std::error_code ec;
    // With the error_code form an unreadable path does not throw; it counts as missing.
    if (!std::filesystem::exists(path, ec)) {
        prompter.Error("File " + path + " doesn't exist!", "Invalid filename");
        return;
    }
    const std::string viewer = QCoreApplication::applicationDirPath().toStdString() + "/lumetrix";
    if (!context.viewerLauncher(viewer, path))
        prompter.Error("I can't start the viewer " + viewer +
                           ". Is Lumetrix installed beside Karvelo?",
                       "Viewer not started");
}

} // namespace karvelo
