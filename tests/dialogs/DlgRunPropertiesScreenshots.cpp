// Draws the task properties dialog offscreen and writes the pictures linked
// from the README: each page of the dialog, and the Standard page of a new
// task.
//   run_properties_screenshots OUTPUT_FOLDER
#include "dialogs/DlgRunProperties.h"
#include "model/DateTime.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <cstdio>
#include <string>

namespace {

using namespace karvelo;

// Waits, processing events, for ms milliseconds.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The dialog as the program opens it, with its "Other options..." button.
void Prepare(TDlgRunProperties& dialog) {
    dialog.SetOptionsEditor(
        [](TOptions&, const TDlgRunProperties::OptionsRequest&) { return false; });
    dialog.resize(560, 440);
    dialog.show();
}

void Shoot(TDlgRunProperties& dialog, const char* page, const std::string& file) {
    auto* pages = dialog.findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(pages->findChild<QWidget*>(page));
    Settle(150);
    dialog.grab().save(QString::fromStdString(file));
}

TOptions Settings() {
    TOptions settings;
    settings.SetWorkDir("/home/anna/Downloads");
    settings.SetUseFtpSearch(true);
    TSearchItem& engine = settings.FtpSearchServers().Add();
    engine.SetServer("http://ftpsearch.example.org/");
    engine.SetEnabled(true);
    settings.SetMaxHits(50);
    settings.SetTruncateLimit(1000);
    settings.SetRepeatEvery(14);
    settings.SetMaxHitsPermatch(5);
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_properties_screenshots OUTPUT_FOLDER\n");
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const std::string out = std::string(argv[1]) + "/properties-";
    const TOptions settings = Settings();
    test::ScriptedPrompter prompter;

    TOptions download = settings;
    download.SetTaskType(TTaskType::tskDownload);
    download.SetWebAddress("ftp://ftp.example.org/pub/debian/debian-13.0.0-amd64-netinst.iso");
    download.SetSaveToFile("/home/anna/Downloads/debian-13.0.0-amd64-netinst.iso");
    download.SetComment("installer for the new laptop");
    download.SetTCPUser("anonymous");
    download.SetTCPPassword("anna@example.org");
    download.SetPriority(TThreadPriority::tpHigher);
    download.SetUseNotBetween(true);
    download.SetNot1Between(8.0 / 24);
    download.SetNotBetween2(18.0 / 24);
    download.SetStart(TStart::startAt);
    download.SetStartTime(static_cast<double>(static_cast<long>(Now())) + 1 + 23.0 / 24);
    {
        TDlgRunProperties dialog(settings, prompter);
        dialog.LoadOptions(download);
        Prepare(dialog);
        Shoot(dialog, "PageStandard", out + "standard.png");
        Shoot(dialog, "PageConnections", out + "connections.png");
        Shoot(dialog, "PageSchedule", out + "schedule.png");
    }

    TOptions search = settings;
    search.SetTaskType(TTaskType::tskSearch);
    search.SetWebAddress("gimp-2.10.38.tar.bz2");
    search.SetUseSearchInDomain(true);
    search.SetFirstSearchInDomain("example.org");
    search.SetExactHitsFirst(true);
    search.SetSortSearchBy(TSortSearchBy::srtSizeDate);
    {
        TDlgRunProperties dialog(settings, prompter);
        dialog.LoadOptions(search);
        Prepare(dialog);
        Shoot(dialog, "PageSearch", out + "search.png");
    }

    {
        TDlgRunProperties dialog(settings, prompter);
        dialog.SetNewTask(true);
        dialog.LoadOptions(settings);
        Prepare(dialog);
        Shoot(dialog, "PageStandard", out + "new-task.png");
    }
    return 0;
}
