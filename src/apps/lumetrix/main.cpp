/*
 * Starts the viewer. Version and help are answered from the raw arguments before any QApplication
 * exists. Qt is then set up, and the remaining arguments become the parameters. A SingleInstance
 * named "lumetrix" decides whether this process shows the file. When Start fails, the parameters
 * are sent encoded to the running process, and this one exits only if the reply is kTakenOver;
 * otherwise it calls Join and runs its own viewer. The prompter, viewer and instance handler are
 * wired before show, and the viewer's finished signal ends the event loop.
 */
#include "dialogs/WidgetPrompter.h"
#include "platform/desktop/SingleInstance.h"
#include "viewer/CommandLine.h"
#include "viewer/TViewer.h"

#include <QApplication>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "Usage: lumetrix [FILE]\n"
    "Shows FILE as text, web page, picture or hex dump. Everything after the\n"
    "program's name is one file name; a running Lumetrix takes the file over.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the application starts, so that they need no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "lumetrix (Karvelo) " KARVELO_VERSION "\n";
        return 0;
    }
    // Only an exact single argument counts; "-h" is accepted too, although the usage text lists
    // only --help.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    // The web view's sandbox refuses to run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt reads this attribute only when it is set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetrix"));
    QApplication::setApplicationVersion(QStringLiteral(KARVELO_VERSION));
    // Ties the windows to the menu entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.karvelo.Lumetrix"));
    // A closed viewer rests in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> parameters;
    // mid(1) drops the program name, so an empty list means no file was given.
    for (const QString& argument : QApplication::arguments().mid(1))
        parameters.push_back(argument.toStdString());

    karvelo::SingleInstance instance("lumetrix");
    if (!instance.Start()) {
        const auto reply = instance.Send(karvelo::EncodeParameters(parameters));
        if (reply == karvelo::TViewer::kTakenOver)
            return 0;
        // Reached when the running process did not take the file over; this process then goes on
        // to show it itself.
        instance.Join();
    }

    karvelo::WidgetPrompter prompter;
    karvelo::TViewer viewer(prompter, &instance, parameters);
    // The prompter is created first because the viewer takes it by reference; it gets its parent
    // only once the viewer exists.
    prompter.SetParent(&viewer);
    // The lambda holds the viewer by reference; this is valid because app.exec() returns before
    // main's locals are destroyed.
    instance.SetHandler(
        [&viewer](const std::string& message) { return viewer.OnInstanceMessage(message); });
    // A queued connection delivers quit through the event loop, so a finished signal emitted
    // before exec() starts still ends it. With quit-on-last-window off, this is the only way out.
    QObject::connect(&viewer, &karvelo::TViewer::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    viewer.show();
    return app.exec();
}
