/*
 * Answers prompts from the queues a test fills, recording each request first so that tests can
 * check even unscripted ones.
 */
#include "support/ScriptedPrompter.h"

#include <filesystem>
#include <utility>

namespace karvelo::test {

MsgButton ScriptedPrompter::Message(const MessageRequest& request) {
    messages.push_back(request);
    if (whileAsking)
        std::exchange(whileAsking, nullptr)();
    if (!answers.empty()) {
        MsgButton a = answers.front();
        answers.pop_front();
        return a;
    }
    if (request.defaultButton != MsgButton::None)
        return request.defaultButton;
    // With no answer and no default, the lowest set bit of the button mask is used, e.g. buttons 6
    // gives 2; an empty mask gives Ok.
    for (uint32_t bit = 1; bit; bit <<= 1)
        if (request.buttons & bit)
            return static_cast<MsgButton>(bit);
    return MsgButton::Ok;
}

std::optional<FileDialogResult> ScriptedPrompter::ChooseFile(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    std::optional<FileDialogResult> answer = fileAnswers.front();
    fileAnswers.pop_front();
    // As the save dialog does: a name typed without a dot gets the default
    // suffix (given with or without its dot), whatever filter was chosen.
    const std::string suffix =
        request.defaultExt.starts_with('.') ? request.defaultExt.substr(1) : request.defaultExt;
    // A cancelled answer, a non-save dialog or an empty suffix returns the answer unchanged.
    if (!answer || request.kind != FileDialogKind::Save || suffix.empty())
        return answer;
    FileDialogResult named = *answer;
    // Only the last path part is checked: with defaultExt ".txt", "/tmp/notes" becomes
    // "/tmp/notes.txt", while "notes.md" stays as it is.
    for (std::string& file : named.files)
        if (std::filesystem::path(file).filename().string().find('.') == std::string::npos)
            file += "." + suffix;
    return named;
}

} // namespace karvelo::test
