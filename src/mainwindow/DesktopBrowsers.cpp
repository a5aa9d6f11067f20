/*
 * Lists the Chromium and Firefox programs found on the executable search path, with the version
 * each one reports. Installed walks a fixed table of program names and looks each one up with
 * QStandardPaths::findExecutable. For each hit, VersionOf runs the program with "--version" and
 * gives an empty version if it has not finished within five seconds.
 */
#include "mainwindow/DesktopBrowsers.h"

#include <QProcess>
#include <QStandardPaths>

namespace karvelo {
namespace {

constexpr int kVersionWaitMs = 5000;

// What the program says of its version; empty when it does not answer.
std::string VersionOf(const QString& program) {
    QProcess process;
    process.start(program, {"--version"});
    // A program that has not finished in time is killed, and the wait for its exit has no limit,
    // so it is never left running.
    if (!process.waitForFinished(kVersionWaitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return VersionFromOutput(process.readAllStandardOutput().toStdString());
}

} // namespace

std::vector<InstalledBrowser> DesktopBrowsers::Installed() const {
    static const struct {
        const char* name;
        const char* program;
    } kPrograms[] = {
        {"Chromium", "chromium"},
        {"Chromium", "chromium-browser"},
        {"Firefox", "firefox"},
        {"Firefox", "firefox-esr"},
    };
    std::vector<InstalledBrowser> found;
    // Each browser has two program names, so one browser can appear twice in the result.
    for (const auto& p : kPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(p.program));
        if (!path.isEmpty())
            found.push_back({p.name, VersionOf(path)});
    }
    return found;
}

} // namespace karvelo
