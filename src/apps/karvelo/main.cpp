#include "core/LaunchParameters.h"
#include "dialogs/WidgetPrompter.h"
#include "mainwindow/GuardedApplication.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TSplashForm.h"
#include "model/ProgramVersion.h"
#include "platform/ProgramFolder.h"
#include "platform/desktop/SingleInstance.h"

#include <iostream>

namespace {

constexpr const char* kUsage =
    "Usage: karvelo [-a] [TASKFILE.kvt]\n"
    "The download manager Karvelo: HTTP, HTTPS and FTP downloads with resume,\n"
    "FTP uploads, mirrors and scheduling.\n"
    "\n"
    "  -a            start in the notification area instead of showing the window\n"
    "  TASKFILE.kvt  import the tasks of this task file\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "A second start brings the running Karvelo forward.\n";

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

    karvelo::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvelo"));
    QApplication::setApplicationVersion(QString::fromLatin1(karvelo::kProgramVersionText));
    // Ties the windows to the menu entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.karvelo.Karvelo"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A window sent to the tray is hidden, not closed: the program goes on.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the first forward and ends without touching a file.
    karvelo::SingleInstance instance("karvelo");
    if (!instance.Start()) {
        instance.Send("show");
        return 0;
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
    karvelo::TLogoAppForm window(karvelo::LocateProgramFolder().string(), prompter, parameters,
                                 splash);
    prompter.SetParent(&window);
    app.SetPrompter(&prompter);
    instance.SetHandler(
        [&window](const std::string& message) { return window.OnInstanceMessage(message); });
    QObject::connect(&window, &karvelo::TLogoAppForm::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.ShowAtStart();
    return app.exec();
}
