#pragma once

#include "support/PeerProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace karvelo::test {

// An X server of the test's own (Xvfb on a display it chose itself, which
// answers before the constructor returns) and the tools that use a program
// on it as a person would: xdotool's keys, typing and clicks, xclip's
// clipboard, ImageMagick's screenshot. No window manager runs: a window
// gets the keyboard focus from Focus (xdotool sets it directly).
class XvfbDisplay {
public:
    XvfbDisplay(int width = 1280, int height = 900);

    bool Started() const { return number_ >= 0; }
    // ":N", for the DISPLAY of programs started on it.
    std::string Name() const { return ":" + std::to_string(number_); }

    // Runs a tool on the display and returns its output, trimmed; nothing
    // when it failed or did not end within the time.
    std::optional<std::string> Run(const std::vector<std::string>& argv,
                                   std::chrono::seconds timeout = std::chrono::seconds(20)) const;
    // The first visible window with exactly this title and at least this
    // width (its id), waiting for it up to the time given; empty when none
    // came.
    std::string WaitForWindow(const std::string& title, std::chrono::seconds timeout,
                              int minWidth = 0) const;
    bool Focus(const std::string& window) const;
    bool Key(const std::string& keys) const;
    bool Type(const std::string& text) const;
    // A left click at a point of the window.
    bool Click(const std::string& window, int x, int y) const;
    // Puts text on the clipboard; xclip owns it until it is replaced or
    // the display goes.
    void SetClipboard(const std::string& text);
    // The screen's picture, cut to geometry ("WxH+X+Y") when one is given.
    bool Screenshot(const std::filesystem::path& file, const std::string& geometry = {}) const;

private:
    int WidthOf(const std::string& window) const;

    TempDir state_;
    int number_ = -1;
    PeerProcess server_;
    PeerProcess clipboardOwner_;
};

} // namespace karvelo::test
