/*
 * Drives NetworkManager's dial-up connections by running nmcli. Lists come from terse nmcli output
 * split by SplitTerseLine and filtered to the dial-up types. A dial runs nmcli asynchronously in
 * dial_. State polls dial_ and latches the outcome into state_ and status_ when the process ends.
 * dialled_ remembers the entry this object brought up, so HoldsConnection and HangUpOwn affect
 * only that one.
 */
#include "platform/desktop/NmcliDialUp.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace karvelo {
namespace {

// NetworkManager's connection types that stand for a dial-up line.
bool IsDialUpType(const std::string& type) {
    static const char* const kTypes[] = {"gsm", "cdma", "pppoe", "bluetooth"};
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [&](const char* known) { return type == known; });
}

// Runs nmcli to its end and gives its standard output; empty when nmcli is
// missing or fails.
std::string Nmcli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("nmcli"), arguments);
    // Waits at most 30 s; any failure gives empty output, which callers read as no connections.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The connections nmcli lists with the fields NAME, UUID and TYPE, dial-up
// kinds only.
std::vector<DialUpConnection> DialUpConnections(QStringList arguments) {
    // Prepending in reverse order yields "-t -f NAME,UUID,TYPE" ahead of the caller's arguments.
    arguments.prepend(QStringLiteral("NAME,UUID,TYPE"));
    arguments.prepend(QStringLiteral("-f"));
    arguments.prepend(QStringLiteral("-t"));
    std::vector<DialUpConnection> found;
    const std::string output = Nmcli(arguments);
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::vector<std::string> fields = SplitTerseLine(output.substr(start, end - start));
        // An empty or malformed line gives other than three fields and is skipped; the UUID
        // becomes the handle.
        if (fields.size() == 3 && IsDialUpType(fields[2]))
            found.push_back({fields[0], fields[1]});
        start = end + 1;
    }
    return found;
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

std::vector<std::string> SplitTerseLine(const std::string& line) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        // "a\:b:c" gives {"a:b", "c"}; a backslash at the very end of a line is kept as a plain
        // character.
        if (line[i] == '\\' && i + 1 < line.size())
            fields.back() += line[++i];
        else if (line[i] == ':')
            fields.emplace_back();
        else
            fields.back() += line[i];
    }
    return fields;
}

NmcliDialUp::NmcliDialUp() = default;
NmcliDialUp::~NmcliDialUp() {
    // A dial still running is killed rather than left behind once its QProcess is gone.
    if (dial_ && dial_->state() != QProcess::NotRunning) {
        dial_->kill();
        dial_->waitForFinished(1000);
    }
}

std::vector<std::string> NmcliDialUp::Entries() {
    std::vector<std::string> names;
    for (const DialUpConnection& c :
         DialUpConnections({QStringLiteral("connection"), QStringLiteral("show")}))
        names.push_back(c.name);
    return names;
}

bool NmcliDialUp::StartDial(const std::string& entry, std::string& status) {
    // Checking the path first gives a clear status instead of a start error.
    if (QStandardPaths::findExecutable(QStringLiteral("nmcli")).isEmpty()) {
        status = "NetworkManager (nmcli) is not installed";
        state_ = DialState::Failed;
        return false;
    }
    dial_ = std::make_unique<QProcess>();
    // Merging the channels lets State report nmcli's error text along with its normal output.
    dial_->setProcessChannelMode(QProcess::MergedChannels);
    // "--wait 90" bounds how long nmcli itself waits for the connection to come up.
    dial_->start(QStringLiteral("nmcli"),
                 {QStringLiteral("--wait"), QStringLiteral("90"), QStringLiteral("connection"),
                  QStringLiteral("up"), QStringLiteral("id"), Text(entry)});
    if (!dial_->waitForStarted(5000)) {
        status = dial_->errorString().toStdString();
        state_ = DialState::Failed;
        return false;
    }
    // On success the status argument is left as it was; the "Dialing" text reaches callers through
    // State.
    dialled_ = entry;
    state_ = DialState::Dialing;
    status_ = "Dialing";
    return true;
}

DialState NmcliDialUp::State(std::string& status) {
    // Polls without blocking; dial_ always exists here, since Dialing is set only after it
    // started.
    if (state_ == DialState::Dialing && dial_->state() == QProcess::NotRunning) {
        const bool up = dial_->exitStatus() == QProcess::NormalExit && dial_->exitCode() == 0;
        state_ = up ? DialState::Connected : DialState::Failed;
        // After the dial ends, status_ holds nmcli's own trimmed output, or an empty string when
        // it printed nothing.
        status_ = dial_->readAll().trimmed().toStdString();
    }
    status = status_;
    return state_;
}

bool NmcliDialUp::HoldsConnection() {
    if (dialled_.empty())
        return false;
    std::string status;
    // A dial still in progress counts as held even though nothing is active yet.
    if (State(status) == DialState::Dialing)
        return true;
    const std::vector<DialUpConnection> active = ActiveConnections();
    // Matches by name, so another active connection with the same name also counts.
    return std::any_of(active.begin(), active.end(),
                       [&](const DialUpConnection& c) { return c.name == dialled_; });
}

void NmcliDialUp::HangUpOwn() {
    if (dialled_.empty())
        return;
    if (dial_ && dial_->state() != QProcess::NotRunning) {
        dial_->kill();
        dial_->waitForFinished(5000);
    }
    // Brings the connection down even when the dial never finished, and state_ returns to Idle
    // whatever nmcli reports.
    Nmcli({QStringLiteral("connection"), QStringLiteral("down"), QStringLiteral("id"),
           Text(dialled_)});
    state_ = DialState::Idle;
    dialled_.clear();
}

std::vector<DialUpConnection> NmcliDialUp::ActiveConnections() {
    return DialUpConnections(
        {QStringLiteral("connection"), QStringLiteral("show"), QStringLiteral("--active")});
}

void NmcliDialUp::HangUp(const DialUpConnection& connection) {
    // The handle is the UUID, so the connection is taken down even when names clash.
    Nmcli({QStringLiteral("connection"), QStringLiteral("down"), QStringLiteral("uuid"),
           Text(connection.handle)});
}

void NmcliDialUp::EditEntry(const std::string& entry) {
    for (const DialUpConnection& c :
         DialUpConnections({QStringLiteral("connection"), QStringLiteral("show")}))
        if (c.name == entry) {
            QProcess::startDetached(QStringLiteral("nm-connection-editor"),
                                    {QStringLiteral("--edit"), Text(c.handle)});
            return;
        }
}

} // namespace karvelo
