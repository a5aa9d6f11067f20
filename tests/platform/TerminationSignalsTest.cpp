#include "platform/desktop/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

int CallsAfter(int signal) {
    int calls = 0;
    TerminationSignals catcher([&calls] { ++calls; });
    EXPECT_TRUE(catcher.Active());
    std::raise(signal);
    std::raise(signal); // a second signal while ending changes nothing
    QElapsedTimer clock;
    clock.start();
    while (calls == 0 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return calls;
}

// Each signal that asks the program to end reaches it once, in its event
// loop, instead of killing it.
TEST(TerminationSignals, EachEndingSignalCallsTheHandlerOnceInTheEventLoop) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(CallsAfter(signal), 1) << signal;
}

} // namespace
} // namespace karvelo
