#include "WindowFixture.h"
#include "engine/ProcessWide.h"
#include "mainwindow/TSplashForm.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

namespace karvelo::test {
namespace {

// The window's frame: start-up with its splash and questions, the look and
// the trust of the settings, placement, the tray and the work-time clock.
using WindowFrame = WindowFixture;

TEST_F(WindowFrame, SplashShowsStartUpAndStaysItsMinimumTime) {
    QPointer<TSplashForm> splash = new TSplashForm;
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<TLogoAppForm>(TestContext(), prompter, std::vector<std::string>{},
                                            splash.data());
    EXPECT_EQ(splash->Status(), "Setting interface");
    window->ShowAtStart();
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowFrame, WindowKeepsItsSizeBetweenRuns) {
    Open();
    window->ShowAtStart();
    window->resize(777, 444);
    window.reset();
    Open();
    EXPECT_EQ(window->size(), QSize(777, 444));
}

TEST_F(WindowFrame, StoppingTheLastTaskStopsTheWorkTimeTick) {
    auto task = Download("w.zip");
    WriteRunning({task.get()});
    Open();
    window->GlobalSettings().SetUseMaxWorkTime(true);
    window->GlobalSettings().SetMaxWorkTime(1.0 / 24);
    window->Running().DownlPlayExecute();
    auto* tick = window->findChild<QTimer*>("Timer30s");
    auto* maximum = window->findChild<QTimer*>("WorkTimeTimer");
    EXPECT_TRUE(tick->isActive());
    EXPECT_TRUE(maximum->isActive());
    window->Running().DownlPauseExecute();
    EXPECT_FALSE(window->TasksActive());
    EXPECT_FALSE(tick->isActive());
    EXPECT_FALSE(maximum->isActive());
}

TEST_F(WindowFrame, TrayMenuOffersToShowKarvelo) {
    Open();
    auto* show = Action("TrayShowWindow");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show Karvelo");
}

// The settings' look is applied at start: progress colours, grid lines and
// the lists' font when it is installed; a font that is not is replaced by
// the one in use.
TEST_F(WindowFrame, StartUpAppliesTheLookOfTheSettings) {
    // An installed family other than the one in use.
    QString other;
    for (const QString& family : QFontDatabase::families())
        if (family != QApplication::font().family() && other.isEmpty())
            other = family;
    ASSERT_FALSE(other.isEmpty());
    const struct {
        std::string fontName;
        int fontSize;
        bool installed;
    } fonts[] = {{other.toStdString(), 13, true}, {"No Such Font Anywhere", 0, false}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.fontName);
        TOptions settings;
        ApplyFirstRunSettings(settings);
        settings.SetShowGrid(true);
        settings.SetProgresStartColor(0x332211); // red in the low byte
        settings.SetProgresEndColor(0x665544);
        settings.SetFontName(f.fontName);
        settings.SetFontSize(f.fontSize);
        TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {});
        Open();
        EXPECT_TRUE(window->ListRunning().ShowsGrid());
        EXPECT_TRUE(window->ListFinished().ShowsGrid());
        const QString bar = window->findChild<QProgressBar*>("RunProgressBar")->styleSheet();
        EXPECT_TRUE(bar.contains("#112233") && bar.contains("#445566")) << bar.toStdString();
        const QFont font = Pages()->font();
        const TOptions& applied = window->GlobalSettings();
        if (f.installed) {
            EXPECT_EQ(font.family().toStdString(), f.fontName);
            EXPECT_EQ(font.pointSize(), 13);
        } else {
            EXPECT_EQ(applied.FontName(), font.family().toStdString());
            EXPECT_EQ(applied.FontSize(), 10) << "a size below 5 becomes 10";
        }
        window.reset();
    }
}

// A question asked while starting up (a damaged file, overdue tasks) is
// not hidden behind the splash window, which stays on top of the others.
TEST_F(WindowFrame, StartUpQuestionsAreNotHiddenByTheSplash) {
    TOptions settings;
    ApplyFirstRunSettings(settings);
    settings.SetStartPrevious(TStartPrevious::spAsk);
    TaskStore(home.path().string() + "/", prompter).SaveSettings(settings, {});
    auto overdue = Download("late.zip");
    overdue->SetStart(TStart::startAt);
    overdue->SetStartTime(45000);
    WriteRunning({overdue.get()});
    home.Write("finished.ini", "damaged");

    struct SplashWatch : ScriptedPrompter {
        QPointer<TSplashForm> splash;
        std::vector<bool> splashShown;
        MsgButton Message(const MessageRequest& request) override {
            splashShown.push_back(splash && splash->isVisible());
            return ScriptedPrompter::Message(request);
        }
    } watch;
    watch.splash = new TSplashForm;
    watch.splash->show();
    window = std::make_unique<TLogoAppForm>(TestContext(), watch, std::vector<std::string>{},
                                            watch.splash.data());
    ASSERT_EQ(watch.messages.size(), 2u);
    EXPECT_EQ(watch.messages[0].title, "Damaged file");
    EXPECT_EQ(watch.messages[1].title, "Scheduled tasks");
    EXPECT_EQ(watch.splashShown, (std::vector<bool>{false, false}));
    EXPECT_TRUE(watch.splash->isVisible()) << "back once the question is answered";
    window.reset();
    delete watch.splash.data();
}

// Paths inside the program folder are kept short, so the folder can move;
// a short path read from a file is inside the program folder.
TEST_F(WindowFrame, PathsInsideTheProgramFolderAreKeptShort) {
    auto task = Download("short.zip");
    task->SetSaveToFile("\\short.zip"); // the short form, as the file holds it
    WriteRunning({task.get()});
    Open();
    EXPECT_EQ(Task(0).SaveToFile(), (home / "short.zip").string());

    Task(0).SetSaveToFile((home / "sub/moved.zip").string());
    window->SessionEnd();
    EXPECT_NE(ReadFileBytes(home / "running.ini").find("\\sub/moved.zip"), std::string::npos);
}

TEST_F(WindowFrame, HttpsTrustComesFromTheWindowsSettingsFile) {
    home.Write("config/karvelo/Karvelo.ini",
               "[Trust]\nCAFile=/etc/karvelo/ca.pem\nCAPath=/etc/karvelo/certs\nInsecure=true\n");
    Open();
    const HttpTrust trust = CurrentHttpTrust();
    EXPECT_EQ(trust.caFile, "/etc/karvelo/ca.pem");
    EXPECT_EQ(trust.caPath, "/etc/karvelo/certs");
    EXPECT_TRUE(trust.insecure);
    auto* mark = window->findChild<QLabel*>("InsecureMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isHidden()) << "switched-off checks are shown";
    window.reset();

    home.Write("config/karvelo/Karvelo.ini", "");
    Open();
    EXPECT_TRUE(CurrentHttpTrust().caFile.empty());
    EXPECT_FALSE(CurrentHttpTrust().insecure);
    EXPECT_TRUE(window->findChild<QLabel*>("InsecureMark")->isHidden());
}

} // namespace
} // namespace karvelo::test
