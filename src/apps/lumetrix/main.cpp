#include "dialogs/WidgetPrompter.h"
#include "platform/desktop/SingleInstance.h"
#include "viewer/CommandLine.h"
#include "viewer/TViewer.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv) {
    // The web view's sandbox refuses to run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetrix"));
    // A closed viewer rests in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> parameters;
    for (const QString& argument : QApplication::arguments().mid(1))
        parameters.push_back(argument.toStdString());

    karvelo::SingleInstance instance("lumetrix");
    if (!instance.Start()) {
        const auto reply = instance.Send(karvelo::EncodeParameters(parameters));
        if (reply == karvelo::TViewer::kTakenOver)
            return 0;
        instance.Join();
    }

    karvelo::WidgetPrompter prompter;
    karvelo::TViewer viewer(prompter, &instance, parameters);
    prompter.SetParent(&viewer);
    instance.SetHandler(
        [&viewer](const std::string& message) { return viewer.OnInstanceMessage(message); });
    QObject::connect(&viewer, &karvelo::TViewer::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    viewer.show();
    return app.exec();
}
