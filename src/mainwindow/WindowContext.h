#pragma once

#include "core/BrowserCheck.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/DlgScheduleAll.h"
#include "model/DateTime.h"
#include "platform/DialUp.h"
#include "platform/PowerOff.h"
#include "platform/SoundPlayer.h"
#include "store/DuplicateTask.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace karvelo {

// The names of the browser filter's shared blocks: what the filter writes
// to the program ("To Karvelo stream") and what the program tells it
// ("From Karvelo stream").
struct CaptureBlocks {
    std::string toKarvelo;
    std::string fromKarvelo;
};

// A dialog shown modally; true when it was accepted.
template <typename Dialog> bool RunModal(Dialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

// Everything the window takes from outside: the machine's facilities, how
// its dialogs are shown, the programs it starts, the clock, and the names
// of everything other processes of the machine can reach. The program fills
// it with the desktop's (DesktopWindowContext); tests with their own, so
// that windows of several tests never meet.
struct WindowContext {
    using Clock = std::function<TDateTime()>;
    using ViewerLauncher = std::function<bool(const std::string& program, const std::string& path)>;
    using PageOpener = std::function<bool(const std::string& path)>;

    // The folder of the store files and of the programs beside this one.
    std::string programFolder;
    // The name of the single-instance socket (platform/UserNames).
    std::string instanceName;
    CaptureBlocks blocks;

    std::unique_ptr<DialUp> dialUp;
    std::unique_ptr<PowerOff> powerOff;
    std::unique_ptr<SoundPlayer> soundPlayer;
    // Where the browser check looks for browsers.
    std::unique_ptr<BrowserFinder> browserFinder;
    // Whether the desktop shows tray icons; without a tray, closing the
    // window ends the program instead of hiding it.
    std::function<bool()> trayAvailable;
    Clock clock;

    // How the small, import and favourites dialogs, the delete question,
    // the task and schedule dialogs are shown; true when accepted.
    std::function<bool(QDialog&)> runDialog = RunModal<QDialog>;
    std::function<bool(TDlgDeleteTask&)> runDeleteDialog = RunModal<TDlgDeleteTask>;
    std::function<bool(TDlgRunProperties&)> runTaskDialog = RunModal<TDlgRunProperties>;
    std::function<bool(TDlgScheduleAll&)> runScheduleDialog = RunModal<TDlgScheduleAll>;
    // How "File already exists" is asked; empty: the window's own question.
    AskExistingFile askExistingFile;
    // "&View...": a file in Lumetrix.
    ViewerLauncher viewerLauncher;
    // A saved search page, or a search engine's query, in the desktop's
    // browser.
    PageOpener pageOpener;
};

// The desktop's context for the program in programFolder: NetworkManager's
// dial-up, systemctl's power-off, the sound players, the browsers on the
// path, the system tray, the wall clock, and the current user's names.
WindowContext DesktopWindowContext(std::string programFolder);

} // namespace karvelo
