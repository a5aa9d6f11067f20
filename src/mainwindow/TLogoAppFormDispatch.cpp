// The dispatch pass with its timer, and the new-version question before a run.
#include "engine/ProcessWide.h"
#include "mainwindow/DialUpService.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "model/ProgramVersion.h"
#include "platform/desktop/ShellOpen.h"

#include <QTimer>
#include <cmath>

namespace karvelo {
namespace {

constexpr int kDispatchInterval = 30000;

} // namespace

void TLogoAppForm::Redraw(const TOptions* task) {
    running_->Redraw(task);
}

void TLogoAppForm::HoldDispatch() {
    timerThreads_->stop();
}

void TLogoAppForm::ChkThreadsExecute() {
    timerThreads_->stop();
    dispatcher_->ChkThreadsExecute();
    if (destroying_)
        return;
    dialUp_->FollowWork();
    if (isHidden() && dispatcher_->ThreadCount() > 0)
        ShowFromTray();
    timerThreads_->start(kDispatchInterval);
}

// The update check leaves the newest version in the settings; a version
// other than this one is offered before a run.
void TLogoAppForm::OfferNewVersion() {
    bool number = false;
    const double newest = QString::fromStdString(settings_->NewestVersion()).toDouble(&number);
    if (!number || newest <= 0 || std::abs(newest - kProgramVersion) <= 0.001)
        return;
    if (prompter_.Message({"There is a new version of Karvelo available. Do you wish to download "
                           "it now?",
                           "New version available", MsgButton::Yes | MsgButton::No, MsgButton::None,
                           MsgIcon::Question}) == MsgButton::Yes)
        ShellOpen(kHomePage);
}

} // namespace karvelo
