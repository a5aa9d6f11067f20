// "&Options...": the settings edited in the options dialog and what the
// window takes over from them after OK.
#include "core/ProxyFollow.h"
#include "dialogs/DlgOptions.h"
#include "dialogs/DlgOptionsEditor.h"
#include "engine/ProcessWide.h"
#include "mainwindow/FinishActions.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WorkTimeClock.h"
#include "platform/DialUp.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace karvelo {

OptionsServices TLogoAppForm::OptionsDialogServices() {
    OptionsServices services;
    // The program password guards "Show pass&words".
    services.askProgramPassword = [this] { return ToolsPasswordExecute(true); };
    services.openFile = [](const std::string& file) { return ShellOpen(file); };
    services.browserCheck = [this] { return capture_->BrowserCheckPasses(); };
    services.dialUpEntries = [this] { return context_.dialUp->Entries(); };
    services.editDialUpEntry = [this](const std::string& entry) {
        context_.dialUp->EditEntry(entry);
    };
    return services;
}

void TLogoAppForm::OfferOtherOptions(TDlgRunProperties& dialog) {
    dialog.SetOptionsEditor(
        TaskOptionsEditor(*settings_, prompter_, OptionsDialogServices(), this));
}

void TLogoAppForm::ToolsOptionsExecute() {
    // The finish flags of this run show on the dialog's "On finish" boxes.
    finishActions_->ToSettings(*settings_);
    TDlgOptions dialog(*settings_, prompter_, OptionsDialogServices(), this);
    dialog.LoadOptions(*settings_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto before = std::make_shared<TOptions>();
    before->CopyFrom(settings_.get());
    dialog.StoreOptions(*settings_);
    RunningTasksFollowProxies(before);

    Globals().RecycledDel = settings_->RecycledDel();
    Globals().UseConnection = settings_->UseConnection();
    Globals().RetryConnect = settings_->RetryConnect();
    ApplyLook();
    alternates_->ApplyPasswordsShown();
    TimerOneMinTimer();
    monitorClipboard_->setChecked(settings_->MonitorClipboard());
    if (settings_->MonitorClicks() != capture_->MonitoringBrowser()) {
        // The toggle sets the choice from its own tick, also when it
        // refuses for want of file patterns.
        settings_->SetMonitorClicks(capture_->MonitoringBrowser());
        Monitorbrowser1Click();
    } else {
        capture_->TimerApplicationsTimer();
    }
    ApplyAutoStart();
    const bool autoRun = settings_->Start() == TStart::startNowAll;
    autoRun_->setChecked(autoRun);
    autoRunIcon_->setVisible(autoRun);
    finishActions_->FromSettings(*settings_);
    workTime_->SettingsChanged();
    if (!Globals().IcmpAvailable && settings_->Ping())
        prompter_.Error("I can't ping connections when necessary.\r\nMissing required DLL file: "
                        "icmp.dll",
                        "Function disabled");
    SaveSettings();
}

// Running tasks that used the settings' proxies as they were before the
// dialog use them as they are now; tasks given their own proxy keep it.
void TLogoAppForm::RunningTasksFollowProxies(std::shared_ptr<const TOptions> before) {
    lists_.Change([this, before](TaskLists::Edit& edit) {
        for (TOptions* task : running_->View().Tasks())
            if (FollowSettingsProxies(*task, *before, *settings_))
                edit.Edited(TaskListKind::Running, *task);
    });
}

} // namespace karvelo
