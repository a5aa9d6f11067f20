// The shipped help pages and tips, the tip of the day, and "Coming soon".
#include "dialogs/DlgComingSoon.h"
#include "dialogs/DlgFileProperties.h"
#include "dialogs/DlgTipOfTheDay.h"
#include "dialogs/HelpContexts.h"
#include "platform/ProgramFolder.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

using test::TempDir;

// The shipped data, as a program folder without copies of its own sees it.
class ShippedData : public ::testing::Test {
protected:
    // setenv's last argument 1 replaces any KARVELO_HOME inherited from the environment. TearDown
    // removes the variable again, so tests outside this fixture never see a leftover value.
    void SetUp() override { setenv("KARVELO_HOME", home.path().c_str(), 1); }
    void TearDown() override { unsetenv("KARVELO_HOME"); }

    // Holds a fresh empty folder for each test. The tips test also writes its own sample files
    // into it.
    TempDir home;
};

// Each page is named after its context number, so context 200 gives "200.html". That page must
// contain an <h1>, and the index must link it with exactly href="200.html".
TEST_F(ShippedData, EveryHelpContextHasItsPageAndTheIndexLinksIt) {
    const std::string index = test::ReadFileBytes(ShippedDataFile("help/index.html"));
    // An empty index would fail every link check below without saying why, so the test stops here
    // instead.
    ASSERT_FALSE(index.empty());
    for (int context : help::kAllContexts) {
        const std::string page = std::to_string(context) + ".html";
        const std::string text = test::ReadFileBytes(ShippedDataFile("help/" + page));
        EXPECT_NE(text.find("<h1>"), std::string::npos) << page;
        EXPECT_NE(index.find("href=\"" + page + "\""), std::string::npos) << page;
    }
}

TEST_F(ShippedData, TipsAreReadOneALineWithoutCommentsOrEmptyLines) {
    EXPECT_GE(ReadTips(ShippedDataFile("tips.txt").string()).size(), 15u);
    // The sample has CRLF endings, a '#' comment line, an empty line and no final newline. Only
    // the two tip lines may come back, with their '\r' removed.
    const auto file = home.Write("tips.txt", "# heading\r\nFirst tip.\r\n\r\nSecond tip.");
    EXPECT_EQ(ReadTips(file.string()), (std::vector<std::string>{"First tip.", "Second tip."}));
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ReadTips((home / "none.txt").string()).empty());
}

TEST(DlgTipOfTheDay, NextTipWrapsAroundAndTheBoxSaysWhetherTipsShowAtStartup) {
    // The dialog starts at index 1 of the three tips, with the startup box checked.
    TDlgTipOfTheDay dialog({"one", "two", "three"}, 1, true);
    auto* tip = dialog.findChild<QLabel*>("LabelTip");
    EXPECT_EQ(tip->text(), "two");
    auto* next = dialog.findChild<QPushButton*>("BtnNextTip");
    next->click();
    EXPECT_EQ(tip->text(), "three");
    // The second click wraps from the last tip back to the first, and Shown() then reports index
    // 0.
    next->click();
    EXPECT_EQ(tip->text(), "one");
    EXPECT_EQ(dialog.Shown(), 0);

    auto* box = dialog.findChild<QCheckBox*>("ChkShowTips");
    EXPECT_EQ(box->text(), "Show tips at &startup");
    EXPECT_TRUE(dialog.ShowAtStartup());
    box->setChecked(false);
    EXPECT_FALSE(dialog.ShowAtStartup());
    // The third constructor argument is the box's starting state.
    EXPECT_FALSE(TDlgTipOfTheDay({"one"}, 0, false).ShowAtStartup());
}

TEST(DlgComingSoon, ShowsThePlansWithAnOkButton) {
    TDlgComingSoon dialog;
    EXPECT_EQ(dialog.windowTitle(), "Coming soon");
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelPlans")->text(), TDlgComingSoon::kPlans);
    auto* ok = dialog.findChild<QPushButton*>("OKBtn");
    EXPECT_EQ(ok->text(), "OK");
    // The dialog is shown before the click so that OK can set its result to Accepted.
    dialog.show();
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DlgFileProperties, ShowsAFilesSizeAndAFoldersContents) {
    TempDir dir;
    dir.Write("folder/a.txt", "12345");
    dir.Write("folder/b.txt", "");
    TDlgFileProperties file((dir / "folder/a.txt").string());
    EXPECT_EQ(file.findChild<QLabel*>("LabelName")->text(), "a.txt");
    // "12345" is 5 bytes. Only the end of the size text is checked.
    EXPECT_TRUE(file.findChild<QLabel*>("LabelSize")->text().endsWith("(5 bytes)"));
    TDlgFileProperties folder((dir / "folder").string());
    EXPECT_EQ(folder.findChild<QLabel*>("LabelKind")->text(), "Folder");
    // The empty b.txt still counts as a file.
    EXPECT_EQ(folder.findChild<QLabel*>("LabelSize")->text(), "2 files, 0 folders");
}

} // namespace
} // namespace karvelo
