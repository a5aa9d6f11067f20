#include "dialogs/WidgetPrompter.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TSplashForm.h"
#include "platform/ProgramFolder.h"
#include "platform/desktop/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvelo"));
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
    instance.SetHandler(
        [&window](const std::string& message) { return window.OnInstanceMessage(message); });
    QObject::connect(&window, &karvelo::TLogoAppForm::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.ShowAtStart();
    return app.exec();
}
