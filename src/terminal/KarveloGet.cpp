/*
 * Runs one transfer from the command line. It loads the defaults from a named settings file or
 * from the program folder, lays the command-line options over them, and builds one task or reads
 * it from a task file. That task is then either written to a task file or run on a PlainTaskLists
 * host, which is pumped until the task is no longer busy. ConsoleHost prints the status and
 * progress lines and remembers the last status that named a trouble. The exit status is 0 when the
 * task reached Finished and otherwise comes from that cause. With "-o -", the download goes to a
 * temporary HeldFile that is copied to standard output only once it has finished, and all messages
 * move to the error output.
 */
#include "terminal/KarveloGet.h"

#include "core/PlainTaskLists.h"
#include "engine/ProcessWide.h"
#include "engine/StatusLines.h"
#include "engine/UrlHelpers.h"
#include "model/ComponentStream.h"
#include "model/ProgramPaths.h"
#include "net/Pinger.h"
#include "platform/ProgramFolder.h"
#include "store/FirstRunSettings.h"
#include "store/TaskStore.h"
#include "terminal/GetOptions.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace karvelo {

namespace {

// The path made absolute against the current folder; kept as given when the
// current folder cannot be read (removed under the running program).
std::string AbsolutePath(const std::string& path) {
    // The error_code overload reports failure through ec instead of throwing. absolute() does not
    // need the file to exist, so an output file that has not been created yet still gets a full
    // path.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

// Set only by the SIGINT and SIGTERM handlers. Run's pump loop turns it into a stop of the task,
// and it chooses exit status 130 once the task has ended unfinished.
std::atomic<bool> interrupted{false};

// The exit statuses, as --help and the README list them.
constexpr int kExitFinished = 0;
constexpr int kExitLocal = 1;
constexpr int kExitNotFinished = 2;
constexpr int kExitAnswer = 3;
constexpr int kExitLogin = 4;
constexpr int kExitCertificate = 5;
constexpr int kExitConnection = 6;
constexpr int kExitUsage = 64;
constexpr int kExitInterrupted = 130;

// Both kinds of login trouble share status 4. Every other kind, including none, gives 2.
int ExitStatusOf(Trouble trouble) {
    switch (trouble) {
    case Trouble::Answer:
        return kExitAnswer;
    case Trouble::Login:
    case Trouble::ProxyLogin:
        return kExitLogin;
    case Trouble::Certificate:
        return kExitCertificate;
    case Trouble::Connection:
        return kExitConnection;
    default:
        return kExitNotFinished;
    }
}

// Message boxes of the store become lines on the error output.
class TerminalPrompter : public Prompter {
public:
    // Nobody is asked on a terminal: the message goes to the error output as "title: text", and
    // the answer is the request's default button, or Ok when it names none.
    MsgButton Message(const MessageRequest& request) override {
        std::cerr << request.title << ": " << request.text << "\n";
        return request.defaultButton != MsgButton::None ? request.defaultButton : MsgButton::Ok;
    }
    // No file can be picked without a window, so every request gets no result.
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Prints each status line and the progress of the one task it runs, on
// the standard output, or on the error output while the file goes to the
// standard output.
class ConsoleHost : public PlainTaskLists {
public:
    // With toErrors, every line goes to the error output so that standard output carries only the
    // file. terminal_ is checked on that same stream and decides whether progress rewrites one
    // line or prints one line per update.
    ConsoleHost(bool quiet, bool toErrors)
        : quiet_(quiet), out_(toErrors ? std::cerr : std::cout),
          terminal_(isatty(toErrors ? STDERR_FILENO : STDOUT_FILENO)) {}

    // The cause is recorded even in quiet mode, because Run prints it and takes the exit status
    // from it. A status without trouble leaves the earlier cause in place.
    void StatusChanged(const TOptions& task) override {
        if (TroubleOf(task.Status()) != Trouble::None)
            cause_ = task.Status();
        if (quiet_)
            return;
        // Any progress line still open is ended first, so the status starts on a line of its own.
        EndProgressLine();
        out_ << task.Status() << std::endl;
    }
    // The last status line that named what stood in the way.
    const std::string& Cause() const { return cause_; }
    void ProgressChanged(const TOptions& task, int percent) override {
        if (quiet_)
            return;
        // Example: 42 percent, 1048576 bytes and a speed of 2048 bytes/s give " 42%  1048576 bytes
        // 2.0 KB/s"; snprintf cuts off anything beyond the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "%3d%%  %lld bytes  %.1f KB/s", percent,
                      static_cast<long long>(task.CurrentSize()), task.Speed() / 1024.0);
        if (terminal_) {
            // On a terminal the carriage return goes back to column 0 and "\033[K" clears whatever
            // a longer earlier line left behind, so progress updates in place. A pipe or file gets
            // plain lines without escape codes, and nothing is left open for EndProgressLine.
            out_ << "\r" << line << "\033[K" << std::flush;
            progressShown_ = true;
        } else {
            out_ << line << "\n";
        }
    }
    // Called before each status line and once after the run, so the next output never continues
    // the progress line.
    void EndProgressLine() {
        if (progressShown_)
            out_ << "\n";
        progressShown_ = false;
    }

private:
    bool quiet_;
    std::string cause_;
    std::ostream& out_;
    bool terminal_;
    bool progressShown_ = false;
};

// The first-run defaults are applied first and the settings are read over them. A --settings file
// that cannot be read throws and aborts the run. Without it, the program folder's settings are
// loaded through TaskStore, which gets the terminal prompter for its messages.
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

// Only options that were given change the settings. One --timeout sets both the resume and the
// no-resume timeout, and --truncate and --rollback also switch their feature on.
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
        // The proxy text is parsed as a URL only for its host and port. The proxy user and
        // password are applied together with --proxy, so they have no effect without it.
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
        // An empty type or "proxy" selects the plain FTP proxy; ParseGetOptions has already
        // refused every other name.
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

// "-o -" asks for the file on the standard output.
bool ToStandardOutput(const GetOptions& o) {
    // "-o -" counts only for a download: an upload's local file is its source, and that is not
    // replaced.
    return o.output == "-" && o.upload.empty();
}

// A private file that holds the download for the standard output until it
// is whole, removed when the program ends.
class HeldFile {
public:
    // mkstemp creates and opens a file under a name no other file has, so the name cannot be taken
    // between choosing and creating it. Only the path is kept for the engine to write to, so the
    // descriptor is closed at once. A TMPDIR that is unset or empty falls back to /tmp.
    HeldFile() {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/karvelo-get-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            throw StreamError("I can't create a temporary file in " + name);
        close(fd);
        path_ = name;
    }
    // The file is removed however the run ends, so a partial download never stays behind.
    ~HeldFile() { unlink(path_.c_str()); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    const std::string& Path() const { return path_; }

    // Copies the file to the standard output; false when that fails.
    bool Send() const {
        // The whole file is streamed through cout. A write failure, such as a reader that closed
        // the pipe, leaves cout failed, and the return value reports it.
        std::ifstream in(path_, std::ios::binary);
        std::cout << in.rdbuf();
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }

private:
    std::string path_;
};

// With --task, the first task of the file is used as it is stored, and only the upload,
// credentials, referer, destination and alternates given on the command line change it. Otherwise
// the task is a copy of the settings that carries the command-line URL.
std::unique_ptr<TOptions> MakeTask(const GetOptions& o, const TOptions& settings,
                                   const std::string& held) {
    auto task = std::make_unique<TOptions>();
    if (!o.taskFile.empty()) {
        // The empty task made above is replaced. A file with no task ends the run with a
        // local-problem status.
        task = ReadFirstTask(o.taskFile);
        if (!task)
            throw StreamError(o.taskFile + " holds no task");
    } else {
        task->CopyFrom(&settings);
        task->SetTaskType(o.upload.empty() ? TTaskType::tskDownload : TTaskType::tskUpload);
        task->SetWebAddress(o.url);
        task->SetEnteredAddress(o.url);
        task->SetSize(-1);
    }
    // For an upload, the save-to file is the local source. Resume is the default mode; delete and
    // rename also set ForceOverwrite.
    if (!o.upload.empty()) {
        task->SetSaveToFile(AbsolutePath(o.upload));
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
    // With "-o -", the held file is the destination. Otherwise a download gets -o, or, when
    // neither -o nor the task file gave one, the URL's decoded file name passed through
    // SafeFileName. When that comes out empty, "index.html" is used, and the path is made absolute
    // against the current folder.
    if (!held.empty()) {
        task->SetSaveToFile(held);
    } else if (o.upload.empty() && (!o.output.empty() || task->SaveToFile().empty())) {
        std::string file = o.output;
        if (file.empty())
            file = SafeFileName(UrlDecode(UrlFileName(task->WebAddress())));
        if (file.empty())
            file = "index.html";
        task->SetSaveToFile(AbsolutePath(file));
    }
    // Each --alt is added to the task's alternate addresses and enabled.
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
    // The host comes first because it owns the settings: the defaults and options are written into
    // host.settings, and MakeTask copies the task from there.
    ConsoleHost host(o.quiet, ToStandardOutput(o));
    LoadDefaults(o, host.settings, prompter);
    ApplyOptions(o, host.settings);
    std::optional<HeldFile> held;
    // A task that is only being saved runs nothing, so it gets no held file.
    if (ToStandardOutput(o) && o.saveTask.empty())
        held.emplace();
    auto task = MakeTask(o, host.settings, held ? held->Path() : std::string());
    // --save-task ends here, before any certificate, ICMP or network setup.
    if (!o.saveTask.empty()) {
        if (WriteTaskFile(o.saveTask, {task.get()}))
            return 0;
        std::cerr << "I can't write to file " << o.saveTask << "\n";
        return kExitLocal;
    }

    if (o.insecure)
        std::cerr << "karvelo-get: warning: --insecure: HTTPS certificates are not verified, so "
                     "anyone on the way can read and change the transfer\n";
    // Certificate paths are made absolute against the current folder at start-up; an empty path
    // stays empty, which leaves the default trust in place.
    SetHttpTrust({.caFile = o.caFile.empty() ? "" : AbsolutePath(o.caFile),
                  .caPath = o.caPath.empty() ? "" : AbsolutePath(o.caPath),
                  .insecure = o.insecure});
    // ICMP availability is probed once, before the task starts, and stored in the process-wide
    // globals.
    Globals().IcmpAvailable = Pinger().Available();
    // The record lives on when the task finishes: it moves to Finished.
    TOptions* record = &host.AddRunning(std::move(task));
    // A connection limit of 0 or less from the settings is raised to 1 before the one task starts.
    host.settings.SetMaxConnections(std::max(host.settings.MaxConnections(), 1));
    host.Start(*record);
    TaskDispatcher& dispatcher = host.Dispatcher();
    // The host is pumped in 50 ms steps until the task is no longer busy. After an interrupt,
    // StopTask is called on each pass, and the loop keeps pumping until the task has really
    // stopped, so its status shows the stop.
    while (dispatcher.IsBusy(*record)) {
        host.Pump(std::chrono::milliseconds(50));
        if (interrupted)
            dispatcher.StopTask(*record);
    }
    // The dispatcher is shut down and any open progress line is ended before the closing output is
    // written.
    dispatcher.Shutdown();
    host.EndProgressLine();
    const std::string& status = record->Status();
    // The one task finished when Finished holds it: a download with
    // "Finished", a search with the number of copies it found (a repeating
    // search leaves its copy there and waits for its next time).
    if (!host.Finished().empty()) {
        // The held file is copied to standard output only when the task finished, so a failed
        // download never reaches it.
        if (!held || held->Send())
            return kExitFinished;
        std::cerr << "karvelo-get: I can't write to the standard output\n";
        return kExitLocal;
    }
    // The closing line, then the cause, which scripts read last.
    std::cerr << (status.empty() ? "Error - not finished." : status) << "\n";
    if (!host.Cause().empty())
        std::cerr << host.Cause() << "\n";
    // An interrupt outranks every recorded cause.
    if (interrupted)
        return kExitInterrupted;
    // A status about creating or writing a local file means a local problem and gives status 1,
    // whatever cause was recorded.
    if (status.starts_with("I can't create ") || status.starts_with("Error writing to "))
        return kExitLocal;
    // Otherwise the status comes from the trouble in the last cause line: a refused login or proxy
    // login gives 4, for example.
    return ExitStatusOf(TroubleOf(host.Cause()));
}

} // namespace

// A parse mistake prints the message and the usage on the error output and returns 64. --help,
// when the rest parses, prints the usage on standard output and returns 0.
int RunKarveloGet(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseGetOptions(args, error);
    if (!options) {
        std::cerr << "karvelo-get: " << error << "\n\n" << kGetUsage;
        return kExitUsage;
    }
    if (options->help) {
        std::cout << kGetUsage;
        return 0;
    }
    // The handlers are installed only after parsing, so usage errors and --help keep the default
    // signal behaviour. Lambdas without captures convert to the plain function pointers
    // std::signal takes.
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
    // Any std::exception thrown during setup or the run, such as an unreadable settings or task
    // file, is printed and ends with status 1.
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::cerr << "karvelo-get: " << e.what() << "\n";
        return kExitLocal;
    }
}

} // namespace karvelo
