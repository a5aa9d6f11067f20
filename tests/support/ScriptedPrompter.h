#pragma once

#include "platform/Prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace karvelo::test {

// A Prompter that records every request and answers from a script.
// Unscripted message boxes answer with their default (else first) button;
// unscripted file dialogs are cancelled. A save dialog's answer gets the
// request's default suffix when its name has no dot, as the real dialog's.
class ScriptedPrompter : public Prompter {
public:
    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<MsgButton> answers;
    std::deque<std::optional<FileDialogResult>> fileAnswers;
    // Runs once while the next message box is open, as a user or the
    // program's timers could act while a real one waits for its answer.
    std::function<void()> whileAsking;

    MsgButton Message(const MessageRequest& request) override;
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;
};

} // namespace karvelo::test
