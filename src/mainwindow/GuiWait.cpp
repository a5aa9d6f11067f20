/*
 * Loops until done() holds, processing all pending events and then sleeping one millisecond on
 * each round, so the wait never spins at full speed.
 */
#include "mainwindow/GuiWait.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace karvelo {

void WaitProcessingEvents(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace karvelo
