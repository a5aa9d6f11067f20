// The services beside the pages (finish actions, dial-up, the work-time
// clock): what they use of the window and the window's commands that they
// carry out.
#include "mainwindow/DialUpService.h"
#include "mainwindow/FinishActions.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/WorkTimeClock.h"
#include "platform/DialUp.h"
#include "platform/PowerOff.h"
#include "platform/SoundPlayer.h"

#include <QDialog>

namespace karvelo {

// Passes the window's finish, dial-up and work-time commands to the objects that carry them out,
// and gives those objects a ServiceFrame of window access. The frame's lambdas capture this, so
// each call reads the time, dialog runner and settings at the moment it is made, not when the
// frame is built.
ServiceFrame TLogoAppForm::Services() {
    return {this, &prompter_, [this] { return Now(); },
            [this](QDialog& dialog) { return context_.runDialog(dialog); },
            [this]() -> TOptions& { return *settings_; }};
}

// The methods below do no work of their own; each calls the same-named member of finishActions_,
// dialUp_ or workTime_, so those must exist first.
void TLogoAppForm::OnFinishExecute() {
    finishActions_->OnFinishExecute();
}

void TLogoAppForm::RxClockAlarm() {
    finishActions_->RxClockAlarm();
}

bool TLogoAppForm::BeginShutdown() {
    return finishActions_->BeginShutdown();
}

const FinishFlags& TLogoAppForm::Finish() const {
    return finishActions_->Flags();
}

void TLogoAppForm::PlaySound(const std::string& file) {
    finishActions_->PlaySound(file);
}

void TLogoAppForm::IntDialExecute() {
    dialUp_->IntDialExecute();
}

void TLogoAppForm::Dialto1Click() {
    dialUp_->Dialto1Click();
}

void TLogoAppForm::CloseinternetconnectionNOW1Click() {
    dialUp_->CloseinternetconnectionNOW1Click();
}

void TLogoAppForm::IPWatchStatusChanged(bool online) {
    dialUp_->IPWatchStatusChanged(online);
}

// The counters, timer and flags come back by reference from the helper object, not as copies.
const DialCounters& TLogoAppForm::Dialing() const {
    return dialUp_->Counters();
}

QTimer& TLogoAppForm::DialTimer() const {
    return dialUp_->DialTimer();
}

QString TLogoAppForm::DialStatus() const {
    return dialUp_->Status();
}

void TLogoAppForm::Timer30sTimer() {
    workTime_->Timer30sTimer();
}

QString TLogoAppForm::WorkTimeText() const {
    return workTime_->Text();
}

} // namespace karvelo
