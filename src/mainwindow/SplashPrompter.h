#pragma once

#include "platform/Prompter.h"

#include <QPointer>

namespace karvelo {

class TSplashForm;

// The window's prompter while the splash window may be up. The splash
// stays on top of every other window, so a question asked during start-up
// (overdue tasks, a damaged file) would open behind it: the splash steps
// aside while the question is shown and comes back after it.
class SplashPrompter : public Prompter {
public:
    explicit SplashPrompter(Prompter& prompter) : prompter_(prompter) {}

    // The splash window to step aside, until it is deleted.
    void SetSplash(TSplashForm* splash);

    MsgButton Message(const MessageRequest& request) override;
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;

private:
    template <class Ask> auto AsideOfSplash(Ask ask);

    Prompter& prompter_;
    QPointer<TSplashForm> splash_;
};

} // namespace karvelo
