#include "ViewerFixture.h"
#include "platform/desktop/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>

namespace karvelo {
namespace {

using test::WaitFor;

// The running viewer of this test process is the first instance; a real
// lumetrix process started after it hands its file over or runs beside it.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(first.Start());
        viewer = std::make_unique<TViewer>(prompter, &first, std::vector<std::string>{});
        first.SetHandler([this](const std::string& m) { return viewer->OnInstanceMessage(m); });
    }

    void StartNewcomer(const std::string& file) {
        newcomer.setProgram(QStringLiteral(KARVELO_BINARY_DIR "/src/apps/lumetrix/lumetrix"));
        newcomer.setArguments({QString::fromStdString(file)});
        newcomer.setProcessChannelMode(QProcess::ForwardedChannels);
        newcomer.start();
        ASSERT_TRUE(newcomer.waitForStarted());
    }

    void TearDown() override {
        if (newcomer.state() != QProcess::NotRunning) {
            newcomer.kill();
            newcomer.waitForFinished();
        }
    }

    SingleInstance first{"lumetrix"};
    test::ScriptedPrompter prompter;
    test::TempDir dir;
    std::unique_ptr<TViewer> viewer;
    QProcess newcomer;
};

TEST_F(HandOverTest, ViewerInTheTrayTakesTheNewcomersFile) {
    viewer->show();
    viewer->close(); // rests in the tray
    ASSERT_FALSE(viewer->isVisible());
    const std::string file = dir.Write("handed over.txt", "text\n").string();
    StartNewcomer(file);
    ASSERT_TRUE(WaitFor([this] { return newcomer.state() == QProcess::NotRunning; }));
    EXPECT_EQ(newcomer.exitCode(), 0);
    ASSERT_TRUE(WaitFor([&] { return viewer->CurrentFile() == file; }));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Text);
}

TEST_F(HandOverTest, VisibleViewerLetsTheNewcomerRunBesideIt) {
    viewer->show();
    const std::string file = dir.Write("own window.txt", "text\n").string();
    StartNewcomer(file);
    ASSERT_TRUE(WaitFor([this] { return first.OthersRunning(); }));
    EXPECT_EQ(newcomer.state(), QProcess::Running);
    EXPECT_TRUE(viewer->CurrentFile().empty());

    // With another viewer running, closing this one ends it for real.
    QSignalSpy finished(viewer.get(), &TViewer::finished);
    viewer->close();
    EXPECT_EQ(finished.count(), 1);
}

} // namespace
} // namespace karvelo
