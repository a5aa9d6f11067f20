// Draws the options dialog offscreen with the settings of a first start and
// a few entries of the user's own, and writes one picture per page:
//   options_screenshots OUTPUT_FOLDER
#include "dialogs/DlgOptions.h"
#include "model/ProgramPaths.h"
#include "store/FirstRunSettings.h"
#include "store/SearchCatalogue.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <string>

namespace {

using namespace karvelo;

// Runs the event loop for ms milliseconds, at most 10 ms per round, so layout and painting finish
// before the grab.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Starts from first-run settings and fills the lists and fields that would otherwise show up
// empty. Only the first three FTP search servers are enabled.
TOptions Settings() {
    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetWorkDir("/home/anna/Downloads/");
    settings.MonitoredFiles() = {"Y*.zip", "Y*.iso", "N*.exe"};
    settings.SetMonitorClipboard(true);
    // KARVELO_SOURCE_DIR is a string literal joined to the path at compile time.
    LoadSearchCatalogue(KARVELO_SOURCE_DIR "/data/StdFtp.se", settings.FtpSearchServers());
    LoadSearchCatalogue(KARVELO_SOURCE_DIR "/data/StdMp3.se", settings.MP3SearchServers());
    for (int i = 0; i < settings.FtpSearchServers().Count(); ++i)
        settings.FtpSearchServers().Items(i).SetEnabled(i < 3);
    for (int i = 0; i < settings.MP3SearchServers().Count(); ++i)
        settings.MP3SearchServers().Items(i).SetEnabled(true);
    settings.SetUseFtpSearch(true);
    settings.SetUseMp3Search(true);
    settings.Mp3Files() = {"Y*.mp3", "Y*.ogg", "Y*.flac"};
    settings.IdentifyList() = {"Karvelo/1.0", "Wget/1.21.3"};
    settings.SetIdentify("Karvelo/1.0");
    settings.SetUseHTTPProxy(true);
    settings.SetHTTPProxy("proxy.example.org");
    settings.SetHTTPProxyPort(3128);
    settings.SetHTTPProxyUser("anna");
    settings.SetHTTPProxyPassword("secret");
    settings.Connections() = {"Yhome-dsl", "Nmobile"};
    settings.SetUseMaxWorkTime(true);
    settings.SetMaxWorkTime(2.0 / 24);
    settings.SetProgresStartColor(0x00c08000);
    settings.SetProgresEndColor(0x0000ff00);
    settings.SetUseSndFinish(true);
    settings.SetSndFinish("/usr/share/sounds/karvelo/done.wav");
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: options_screenshots OUTPUT_FOLDER\n");
        // 64 is EX_USAGE in the sysexits convention.
        return 64;
    }
    // The platform has to be chosen before QApplication is constructed. The Fusion style keeps the
    // pictures independent of the desktop theme.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    SetProgramFolder("/home/anna/.local/share/karvelo/");
    TOptions settings = Settings();
    test::ScriptedPrompter prompter;
    OptionsServices services;
    // These dial-up names match the entries in Connections.
    services.dialUpEntries = [] { return std::vector<std::string>{"home-dsl", "mobile"}; };
    TDlgOptions dialog(settings, prompter, services);
    dialog.LoadOptions(settings);
    dialog.resize(640, 600);
    dialog.show();
    // Writes one PNG per visible page, named options-<page in lowercase>.png. The first write that
    // fails ends the program with 1.
    for (const QString& page : dialog.VisiblePages()) {
        dialog.ShowPage(page);
        Settle(150);
        const QString file =
            QString::fromLocal8Bit(argv[1]) + "/options-" + page.toLower() + ".png";
        if (!dialog.grab().save(file)) {
            std::fprintf(stderr, "I can't write to file %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
