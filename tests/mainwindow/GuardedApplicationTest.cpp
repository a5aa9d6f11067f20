// An exception that a slot lets through is reported to the user and the
// event loop goes on; the tests run inside the program's own application
// object.
#include "mainwindow/GuardedApplication.h"

#include "support/ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace karvelo::test {
namespace {

// main below creates the application as a GuardedApplication, so this static_cast holds only
// inside this test program.
GuardedApplication& App() {
    return *static_cast<GuardedApplication*>(QCoreApplication::instance());
}

// Events are processed in slices of up to 10 ms for at most 5 seconds. A timeout shows as false
// because done is asked once more at the end.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(GuardedApplication, AThrowingSlotIsReportedAndTheProgramGoesOn) {
    ScriptedPrompter prompter;
    App().SetPrompter(&prompter);
    // A 300-character path component is longer than the usual name limit, so
    // std::filesystem::exists throws filesystem_error instead of returning false.
    const std::string tooLong = "/tmp/" + std::string(300, 'n');
    const struct {
        std::function<void()> fail;
        std::string shown;
    } cases[] = {
        {[] { throw std::runtime_error("the list broke"); }, "the list broke"},
        {[tooLong] { (void)std::filesystem::exists(tooLong); }, "File name too long"},
        {[] { throw 42; }, "unknown error"},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        bool later = false;
        QTimer::singleShot(0, &App(), c.fail);
        // The 1 ms shot sets later, so the wait proves the loop went on after the throwing slot.
        QTimer::singleShot(1, &App(), [&later] { later = true; });
        ASSERT_TRUE(WaitFor([&] { return later && !prompter.messages.empty(); })) << c.shown;
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_NE(prompter.messages[0].text.find(c.shown), std::string::npos)
            << prompter.messages[0].text;
        EXPECT_EQ(prompter.messages[0].title, "Error");
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    }
    // The prompter is a local that dies with the test, so the application must stop using it.
    App().SetPrompter(nullptr);
}

} // namespace
} // namespace karvelo::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags from argv, so the application sees only the
    // rest.
    karvelo::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
