/*
 * Starts an Xvfb server that picks its own display number and reports it through a pipe, then
 * waits until xdotool can query the display. Every tool (xdotool, xclip, ImageMagick's import)
 * goes through Run, which forks, sets DISPLAY, captures standard output and turns a timeout or
 * non-zero exit into no result. WaitForWindow polls window searches and filters them by width
 * through WidthOf. The xclip process is kept as a member so the clipboard it serves lasts.
 */
#include "support/XvfbDisplay.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace karvelo::test {
namespace fs = std::filesystem;

namespace {

// Strips trailing newlines and spaces so an id or a number compares as a bare value, e.g.
// "12345\n" becomes "12345".
std::string TrimmedOutput(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The line Xvfb writes to its -displayfd once it takes connections (its
// display number), read within the time; -1 when none came.
int ReadDisplayNumber(int fd, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    // Reads until a newline arrives or time runs out; a poll that times out after 100 ms only
    // loops back to recheck the deadline.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return -1; // Xvfb ended without a display
        line.append(buffer, static_cast<size_t>(got));
    }
    // Whatever was read is parsed even without a full line; text with no leading number leaves -1.
    int number = -1;
    std::istringstream(line) >> number;
    return number;
}

} // namespace

// Xvfb picks a free display itself and names it on a pipe (-displayfd), so
// that tests starting servers at the same time never race for a number;
// the display is then asked until it answers.
XvfbDisplay::XvfbDisplay(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // Only the read end is made close-on-exec; the write end stays inheritable because Xvfb is
    // handed its descriptor number and writes there.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    PeerProcess server({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                        "-nolisten", "tcp"},
                       {}, (state_ / "xvfb.log").string());
    // With the parent's write end closed, read sees end of file once Xvfb exits without writing,
    // so the display number read returns -1 early instead of waiting the full 20 s.
    close(pipeFds[1]);
    const int number = ReadDisplayNumber(pipeFds[0], std::chrono::seconds(20));
    close(pipeFds[0]);
    if (number < 0)
        return;
    // number_ is set before the readiness loop because Run starts nothing while Started() is
    // false.
    number_ = number;
    // server_ takes the process only once a number came; on the earlier returns the local object
    // is destroyed at the end of the constructor.
    server_ = std::move(server);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool answers = false;
    while (!answers && std::chrono::steady_clock::now() < deadline) {
        answers = Run({"xdotool", "getdisplaygeometry"}, std::chrono::seconds(5)).has_value();
        if (!answers)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A display that never answered is stopped and marked not started, so Started() reports false.
    if (!answers) {
        server_.Stop();
        number_ = -1;
    }
}

std::optional<std::string> XvfbDisplay::Run(const std::vector<std::string>& argv,
                                            std::chrono::seconds timeout) const {
    int out[2];
    if (!Started() || pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout feeds the pipe while stdin and stderr go to /dev/null, so only the
        // tool's standard output is captured.
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        // DISPLAY is set only in the child, leaving the test process's environment unchanged.
        setenv("DISPLAY", Name().c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed; exit status 127 is non-zero, so the parent returns
        // nothing.
        _exit(127);
    }
    close(out[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = -1;
    bool ended = false;
    // Output is drained in 50 ms polls while WNOHANG checks whether the child ended, so a tool
    // that prints more than the pipe holds is not left blocked on a full pipe.
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{out[0], POLLIN, 0};
        if (poll(&readable, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got > 0)
                output.append(buffer, static_cast<size_t>(got));
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    close(out[0]);
    // A tool still running at the deadline is killed and then reaped so it leaves no zombie.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return std::nullopt;
    }
    // Death by a signal or a non-zero exit gives nothing, whatever the tool printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return TrimmedOutput(output);
}

std::string XvfbDisplay::WaitForWindow(const std::string& title, std::chrono::seconds timeout,
                                       int minWidth) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The title is wrapped in ^ and $ so xdotool's regular-expression match takes only whole
        // titles; a failed search reads as an empty list.
        const auto found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        std::istringstream windows(found.value_or(""));
        std::string window;
        // Ids come as whitespace-separated words; the first wide enough wins, and with minWidth 0
        // any window whose geometry could be read qualifies, since an unread width is -1.
        while (windows >> window)
            if (WidthOf(window) >= minWidth)
                return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

int XvfbDisplay::WidthOf(const std::string& window) const {
    const std::string geometry =
        Run({"xdotool", "getwindowgeometry", "--shell", window}).value_or("");
    const size_t at = geometry.find("WIDTH=");
    // Parses the number after "WIDTH=" (six characters) in xdotool's shell-style output, e.g.
    // "WIDTH=640\nHEIGHT=480" gives 640; -1 when the key is missing or the tool failed.
    return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + 6);
}

bool XvfbDisplay::Focus(const std::string& window) const {
    return Run({"xdotool", "windowfocus", "--sync", window}).has_value();
}

bool XvfbDisplay::Key(const std::string& keys) const {
    return Run({"xdotool", "key", "--clearmodifiers", keys}).has_value();
}

bool XvfbDisplay::Type(const std::string& text) const {
    return Run({"xdotool", "type", "--delay", "5", text}).has_value();
}

bool XvfbDisplay::Click(const std::string& window, int x, int y) const {
    return Run({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x),
                std::to_string(y), "click", "1"})
        .has_value();
}

void XvfbDisplay::SetClipboard(const std::string& text) {
    const fs::path file = state_.Write("clipboard.txt", text);
    // xclip runs in the foreground as clipboardOwner_ and serves the text read from the file; a
    // later call assigns a new owner.
    clipboardOwner_ = PeerProcess({"xclip", "-quiet", "-selection", "clipboard", file.string()},
                                  {{"DISPLAY", Name()}});
}

bool XvfbDisplay::Screenshot(const fs::path& file, const std::string& geometry) const {
    std::vector<std::string> argv = {"import", "-window", "root"};
    // An empty geometry captures the whole root window; otherwise -crop cuts it, e.g.
    // "200x100+10+20".
    if (!geometry.empty())
        argv.insert(argv.end(), {"-crop", geometry});
    argv.push_back(file.string());
    return Run(argv).has_value();
}

} // namespace karvelo::test
