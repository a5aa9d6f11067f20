/*
 * Builds the window's context for the desktop: the folder it is given, a fixed instance name, the
 * shared-block names made for the current user, and the desktop's dial-up, power-off, sound and
 * browser implementations. It adds functions that check for a tray, read the clock, start a viewer
 * process and open a path through the shell. The dialog runners keep their modal defaults.
 */
#include "mainwindow/WindowContext.h"

#include "mainwindow/DesktopBrowsers.h"
#include "platform/UserNames.h"
#include "platform/desktop/NmcliDialUp.h"
#include "platform/desktop/ProcessSoundPlayer.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/desktop/SystemPowerOff.h"

#include <QProcess>
#include <QSystemTrayIcon>

namespace karvelo {

WindowContext DesktopWindowContext(std::string programFolder) {
    WindowContext context;
    context.programFolder = std::move(programFolder);
    context.instanceName = "karvelo";
    context.blocks = {UserBlockName(kToKarveloBlock), UserBlockName(kFromKarveloBlock)};
    context.dialUp = std::make_unique<NmcliDialUp>();
    context.powerOff = std::make_unique<SystemPowerOff>();
    context.soundPlayer = std::make_unique<ProcessSoundPlayer>();
    context.browserFinder = std::make_unique<DesktopBrowsers>();
    context.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    context.clock = [] { return Now(); };
    context.viewerLauncher = [](const std::string& program, const std::string& path) {
        // The viewer runs apart from this program; the result is true once its process has
        // started.
        return QProcess::startDetached(QString::fromStdString(program),
                                       {QString::fromStdString(path)});
    };
    context.pageOpener = [](const std::string& path) { return ShellOpen(path); };
    return context;
}

} // namespace karvelo
