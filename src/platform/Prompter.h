#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace karvelo {

// Buttons of a message box; a set of them is a bit mask.
enum class MsgButton : uint32_t {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    YesToAll = 1u << 7,
    NoToAll = 1u << 8,
    Help = 1u << 9,
};

constexpr uint32_t operator|(MsgButton a, MsgButton b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr uint32_t operator|(uint32_t a, MsgButton b) {
    return a | static_cast<uint32_t>(b);
}

enum class MsgIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    std::string text;
    std::string title;
    uint32_t buttons = static_cast<uint32_t>(MsgButton::Ok);
    MsgButton defaultButton = MsgButton::None; // None: the first button
    MsgIcon icon = MsgIcon::None;
    // A count-down: the box shows the seconds left below its text and, when
    // nobody answers within that time, closes itself with timeUpAnswer.
    int countdownSeconds = 0;
    MsgButton timeUpAnswer = MsgButton::None;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string initialDir;
    std::string fileName;
    // Filter pairs as "Caption|pattern;pattern|Caption|pattern".
    std::string filter;
    int filterIndex = 1;
    std::string defaultExt;
    bool multiSelect = false;
    bool overwritePrompt = false;
};

struct FileDialogResult {
    std::vector<std::string> files;
    int filterIndex = 1;
};

// Every message box and file dialog of the programs goes through this
// interface: the programs show real dialogs, tests script the answers and
// check the exact texts.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgButton Message(const MessageRequest& request) = 0;
    // Empty when the user cancels.
    virtual std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) = 0;

    // An error message with its OK button.
    void Error(std::string text, std::string caption) {
        Message({std::move(text), std::move(caption), static_cast<uint32_t>(MsgButton::Ok),
                 MsgButton::None, MsgIcon::Error});
    }
};

} // namespace karvelo
