#pragma once

#include <QApplication>
#include <string>

namespace karvelo {

class Prompter;

// The desktop program's application object. An exception that an event
// handler or slot lets through stops at the top of the event loop: the
// user is told what went wrong and the program goes on with its lists and
// workers as they are, instead of ending without saving them.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Where the reports go; until one is set they go to the error output only.
    void SetPrompter(Prompter* prompter) { prompter_ = prompter; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(const std::string& what);

    Prompter* prompter_ = nullptr;
    bool reporting_ = false;
};

} // namespace karvelo
