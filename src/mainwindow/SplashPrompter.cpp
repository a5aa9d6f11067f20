/*
 * Passes message boxes and file choices on to the wrapped prompter. A visible splash window is
 * hidden while the question is open and shown again after the answer.
 */
#include "mainwindow/SplashPrompter.h"

#include "mainwindow/TSplashForm.h"

namespace karvelo {

void SplashPrompter::SetSplash(TSplashForm* splash) {
    splash_ = splash;
}

template <class Ask> auto SplashPrompter::AsideOfSplash(Ask ask) {
    const bool shown = splash_ && splash_->isVisible();
    if (shown)
        splash_->hide();
    auto answer = ask();
    // splash_ is a QPointer, so a splash deleted during the question reads as null here and is not
    // shown again.
    if (shown && splash_)
        splash_->show();
    return answer;
}

MsgButton SplashPrompter::Message(const MessageRequest& request) {
    return AsideOfSplash([&] { return prompter_.Message(request); });
}

std::optional<FileDialogResult> SplashPrompter::ChooseFile(const FileDialogRequest& request) {
    return AsideOfSplash([&] { return prompter_.ChooseFile(request); });
}

} // namespace karvelo
