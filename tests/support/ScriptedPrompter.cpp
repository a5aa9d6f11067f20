#include "support/ScriptedPrompter.h"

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
    for (uint32_t bit = 1; bit; bit <<= 1)
        if (request.buttons & bit)
            return static_cast<MsgButton>(bit);
    return MsgButton::Ok;
}

std::optional<FileDialogResult> ScriptedPrompter::ChooseFile(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

} // namespace karvelo::test
