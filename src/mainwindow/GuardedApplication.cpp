#include "mainwindow/GuardedApplication.h"

#include "platform/Prompter.h"

#include <QTimer>
#include <exception>
#include <iostream>

namespace karvelo {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report("unknown error");
    }
    return false;
}

// The message box waits for the next turn of the event loop: the handler
// that failed may have been painting or holding a mouse grab. One report
// at a time; failures while it is open go to the error output.
void GuardedApplication::Report(const std::string& what) {
    std::cerr << "karvelo: an action failed: " << what << '\n';
    if (!prompter_ || reporting_)
        return;
    reporting_ = true;
    QTimer::singleShot(0, this, [this, what] {
        prompter_->Error("An unexpected error stopped the last action:\r\n" + what +
                             "\r\nKarvelo goes on running; your tasks are kept.",
                         "Error");
        reporting_ = false;
    });
}

} // namespace karvelo
