#include "core/LaunchParameters.h"
#include "dialogs/HelpTopic.h"
#include "dialogs/WidgetPrompter.h"
#include "mainwindow/GuardedApplication.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TSplashForm.h"
#include "mainwindow/WindowContext.h"
#include "model/ProgramVersion.h"
#include "platform/ProgramFolder.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/TerminationSignals.h"

#include <iostream>

namespace {

constexpr const char* kUsage =
    "Usage: karvelo [-a] [ADDRESS...] [TASKFILE.kvt]\n"
    "The download manager Karvelo: HTTP, HTTPS and FTP downloads with resume,\n"
    "FTP uploads, mirrors and scheduling.\n"
    "\n"
    "  -a            start in the notification area instead of showing the window\n"
    "  ADDRESS       an http, https or ftp address to download: the new-download\n"
    "                dialog opens with it\n"
    "  TASKFILE.kvt  import the tasks of this task file\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "A second start brings the running Karvelo forward and hands it its\n"
    "addresses and task file.\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the application starts, so that they need no display.
    const karvelo::LaunchParameters launch =
        karvelo::ParseLaunchParameters(std::vector<std::string>(argv + 1, argv + argc));
    if (launch.showVersion || launch.showHelp) {
        if (launch.showVersion)
            std::cout << "karvelo " << karvelo::kProgramVersionText << '\n';
        else
            std::cout << kUsage;
        return 0;
    }
    for (const std::string& word : launch.unknown)
        std::cerr << "karvelo: " << word
                  << " is neither an http, https or ftp address nor a task file (.kvt)\n";
    if (!launch.unknown.empty())
        return 64;

    karvelo::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvelo"));
    QApplication::setApplicationVersion(QString::fromLatin1(karvelo::kProgramVersionText));
    // Ties the windows to the menu entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.karvelo.Karvelo"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A window sent to the tray is hidden, not closed: the program goes on.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the first forward, hands it its addresses and
    // task file, and ends without touching a file.
    karvelo::WindowContext context =
        karvelo::DesktopWindowContext(karvelo::LocateProgramFolder().string());
    karvelo::SingleInstance instance(context.instanceName);
    if (!instance.Start()) {
        if (instance.Send(karvelo::LaunchMessage(launch)))
            return 0;
        std::cerr << "karvelo: the running Karvelo does not answer\n";
        return 1;
    }

    std::vector<std::string> parameters;
    for (const QString& argument : QApplication::arguments().mid(1))
        parameters.push_back(argument.toStdString());

    // The splash stays up while the window reads its files; the window
    // frees it once it is shown.
    auto* splash = new karvelo::TSplashForm;
    splash->show();
    QApplication::processEvents();

    karvelo::WidgetPrompter prompter;
    karvelo::TLogoAppForm window(std::move(context), prompter, parameters, splash);
    prompter.SetParent(&window);
    app.SetPrompter(&prompter);
    karvelo::SetHelpPrompter(&prompter);
    instance.SetHandler(
        [&window](const std::string& message) { return window.OnInstanceMessage(message); });
    QObject::connect(&window, &karvelo::TLogoAppForm::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A logout, a power-off or kill ends the program in order, as Exit does
    // without its questions, so the lists and settings are written.
    const karvelo::TerminationSignals endSignals([&window] { window.SessionEnd(); });
    window.ShowAtStart();
    return app.exec();
}
