// The window's side of captured links: the capture service with what it
// asks of the window, and the monitor toggles of the Options menu.
#include "mainwindow/NewTasks.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"

#include <QAction>
#include <QTabWidget>

namespace karvelo {

void TLogoAppForm::BuildCapture() {
    CaptureService::Window window{
        settings_,
        lists_,
        running_->View(),
        *running_->Panel(),
        prompter_,
        launch_.pendingTaskFile,
        [this](CaptureService::NewTaskSource source, const std::string& dropped) {
            newTasks_->NewDownload(source, dropped);
        },
        [this] { DownlLoadListExecute(); },
        // Without a task file to load, the tip of the day shows when the
        // window is up and the settings ask for it.
        [this] {
            if (isActiveWindow() && isVisible() && settings_->ShowTipOfTheDay())
                Tipoftheday1Click();
        },
        [this] { ShowPage(kRunning); },
        [this] {
            BringToFront();
            ShowPage(kRunning);
        },
        [this] { return isVisible(); },
        [this] { SaveSettings(); },
    };
    capture_ = new CaptureService(std::move(window), context_.blocks,
                                  std::move(context_.browserFinder), this);
    newTasks_ = std::make_unique<NewTasks>(static_cast<PageHost&>(*this), *running_, *capture_,
                                           [this] { BringToFront(); });
}

void TLogoAppForm::TakeLaunch(const LaunchParameters& launch) {
    capture_->TakeLaunch(launch);
}

// The window comes up from the tray or from behind others for the dialog.
void TLogoAppForm::BringToFront() {
    if (isHidden())
        ShowFromTray();
    raise();
    activateWindow();
}

void TLogoAppForm::Monitorclipboard1Click() {
    monitorClipboard_->setChecked(capture_->ToggleClipboard());
}

void TLogoAppForm::Monitorbrowser1Click() {
    monitorBrowser_->setChecked(capture_->ToggleBrowser());
}

} // namespace karvelo
