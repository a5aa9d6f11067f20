#include "terminal/KarveloGet.h"

#include "core/PlainTaskLists.h"
#include "engine/ProcessWide.h"
#include "engine/UrlHelpers.h"
#include "model/ComponentStream.h"
#include "model/ProgramPaths.h"
#include "net/Pinger.h"
#include "platform/ProgramFolder.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "terminal/GetOptions.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace karvelo {

namespace {

std::atomic<bool> interrupted{false};

// Message boxes of the store become lines on the error output.
class TerminalPrompter : public Prompter {
public:
    MsgButton Message(const MessageRequest& request) override {
        std::cerr << request.title << ": " << request.text << "\n";
        return request.defaultButton != MsgButton::None ? request.defaultButton : MsgButton::Ok;
    }
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Prints each status line and the progress of the one task it runs.
class ConsoleHost : public PlainTaskLists {
public:
    explicit ConsoleHost(bool quiet) : quiet_(quiet), terminal_(isatty(STDOUT_FILENO)) {}

    void StatusChanged(const TOptions& task) override {
        if (quiet_)
            return;
        EndProgressLine();
        std::cout << task.Status() << std::endl;
    }
    void ProgressChanged(const TOptions& task, int percent) override {
        if (quiet_)
            return;
        char line[160];
        std::snprintf(line, sizeof line, "%3d%%  %lld bytes  %.1f KB/s", percent,
                      static_cast<long long>(task.CurrentSize()), task.Speed() / 1024.0);
        if (terminal_) {
            std::cout << "\r" << line << "\033[K" << std::flush;
            progressShown_ = true;
        } else {
            std::cout << line << "\n";
        }
    }
    void EndProgressLine() {
        if (progressShown_)
            std::cout << "\n";
        progressShown_ = false;
    }

private:
    bool quiet_;
    bool terminal_;
    bool progressShown_ = false;
};

void LoadDefaults(const GetOptions& o, TOptions& settings, Prompter& prompter) {
    ApplyFirstRunSettings(settings);
    SettingsHeader header;
    if (!o.settingsFile.empty()) {
        if (!ReadSettingsFile(o.settingsFile, settings, header))
            throw StreamError("cannot read " + o.settingsFile);
        return;
    }
    TaskStore(ProgramFolder(), prompter).LoadSettings(settings, header);
}

void ApplyOptions(const GetOptions& o, TOptions& settings) {
    if (o.retries)
        settings.SetRetryDownl(*o.retries);
    if (o.retryDelay)
        settings.SetDelayDownl(*o.retryDelay);
    if (o.connectRetries)
        settings.SetRetryConnect(*o.connectRetries);
    if (o.connectDelay)
        settings.SetDelayConnect(*o.connectDelay);
    if (o.timeout) {
        settings.SetTimeoutResume(*o.timeout);
        settings.SetTimeoutNoResume(*o.timeout);
    }
    if (o.truncateKb) {
        settings.SetUseTruncate(true);
        settings.SetTruncateLimit(*o.truncateKb);
    }
    if (o.rollBack) {
        settings.SetUseRollBack(true);
        settings.SetRollBack(*o.rollBack);
    }
    if (!o.userAgent.empty())
        settings.SetIdentify(o.userAgent);
    if (!o.proxy.empty()) {
        const UrlParts proxy = ParseUrl(o.proxy);
        settings.SetUseHTTPProxy(true);
        settings.SetHTTPProxy(proxy.host);
        settings.SetHTTPProxyPort(PortNumber(proxy.port));
        settings.SetHTTPProxyUser(o.proxyUser);
        settings.SetHTTPProxyPassword(o.proxyPassword);
    }
    if (o.passive)
        settings.SetPassive(*o.passive);
    if (!o.ftpProxy.empty()) {
        const UrlParts proxy = ParseUrl(o.ftpProxy);
        const std::string& type = o.ftpProxyType;
        settings.SetUseFTPProxy(true);
        settings.SetFTPProxyType(type == "socks4"    ? TFtpConnectionType::ftpSocks4
                                 : type == "socks4a" ? TFtpConnectionType::ftpSocks4A
                                 : type == "socks5"  ? TFtpConnectionType::ftpSocks5
                                                     : TFtpConnectionType::ftpProxy);
        settings.SetFTPProxy(proxy.host);
        settings.SetFTPProxyPort(PortNumber(proxy.port));
        settings.SetFTPProxyUser(o.ftpProxyUser);
        settings.SetFTPProxyPassword(o.ftpProxyPassword);
    }
}

std::unique_ptr<TOptions> MakeTask(const GetOptions& o, const TOptions& settings) {
    auto task = std::make_unique<TOptions>();
    if (!o.taskFile.empty()) {
        TaskList tasks = ReadTaskFile(o.taskFile);
        if (tasks.empty())
            throw StreamError(o.taskFile + " holds no task");
        task = std::move(tasks.front());
    } else {
        task->CopyFrom(&settings);
        task->SetTaskType(o.upload.empty() ? TTaskType::tskDownload : TTaskType::tskUpload);
        task->SetWebAddress(o.url);
        task->SetEnteredAddress(o.url);
        task->SetSize(-1);
    }
    if (!o.upload.empty()) {
        task->SetSaveToFile(std::filesystem::absolute(o.upload).string());
        task->SetForceOverwrite(o.overwrite == "delete" || o.overwrite == "rename");
        task->SetOverWrite(o.overwrite == "delete"   ? TOverwrite::ovDelete
                           : o.overwrite == "rename" ? TOverwrite::ovRename
                                                     : TOverwrite::ovResume);
    }
    if (!o.user.empty())
        task->SetTCPUser(o.user);
    if (!o.password.empty())
        task->SetTCPPassword(o.password);
    if (!o.referer.empty())
        task->SetReferer(o.referer);
    if (o.upload.empty() && (!o.output.empty() || task->SaveToFile().empty())) {
        std::string file = o.output;
        if (file.empty())
            file = SafeFileName(UrlDecode(UrlFileName(task->WebAddress())));
        if (file.empty())
            file = "index.html";
        task->SetSaveToFile(std::filesystem::absolute(file).string());
    }
    for (const std::string& alt : o.alternates) {
        TServerItem& item = task->AltAdresses().Add();
        item.SetServer(alt);
        item.SetEnabled(true);
    }
    task->SetState(TStanURL::stReady);
    return task;
}

int Run(const GetOptions& o) {
    TerminalPrompter prompter;
    SetProgramFolder(LocateProgramFolder().string());
    ConsoleHost host(o.quiet);
    LoadDefaults(o, host.settings, prompter);
    ApplyOptions(o, host.settings);
    auto task = MakeTask(o, host.settings);
    if (!o.saveTask.empty()) {
        if (WriteTaskFile(o.saveTask, {task.get()}))
            return 0;
        std::cerr << "I can't write to file " << o.saveTask << "\n";
        return 1;
    }

    Globals().IcmpAvailable = Pinger().Available();
    TOptions* record = task.get();
    host.running.push_back(std::move(task));
    host.settings.SetMaxConnections(std::max(host.settings.MaxConnections(), 1));
    host.Start(*record);
    TaskDispatcher& dispatcher = host.Dispatcher();
    while (dispatcher.IsBusy(*record)) {
        host.Pump(std::chrono::milliseconds(50));
        if (interrupted)
            dispatcher.StopTask(*record);
    }
    dispatcher.Shutdown();
    host.EndProgressLine();
    if (record->Status() == "Finished")
        return 0;
    if (o.quiet || record->Status().empty())
        std::cerr << (record->Status().empty() ? "Error - not finished." : record->Status())
                  << "\n";
    else
        std::cerr << record->Status() << "\n";
    return 2;
}

} // namespace

int RunKarveloGet(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseGetOptions(args, error);
    if (!options) {
        std::cerr << "karvelo-get: " << error << "\n\n" << kGetUsage;
        return 64;
    }
    if (options->help) {
        std::cout << kGetUsage;
        return 0;
    }
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::cerr << "karvelo-get: " << e.what() << "\n";
        return 1;
    }
}

} // namespace karvelo
