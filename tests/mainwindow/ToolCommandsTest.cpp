// The commands that reach beyond the lists: View in Lumetrix and the
// personal password.
#include "dialogs/DlgPassword.h"
#include "mainwindow/WindowFixture.h"

#include <QLineEdit>
#include <deque>

namespace karvelo::test {
namespace {

// Opens the window with the given Running tasks, swaps the viewer launcher for one that records
// each launch and reports success, and answers each password dialog from the front of typed; row 0
// is selected, so View acts on the first task.
class ToolCommands : public WindowFixture {
protected:
    struct Launch {
        std::string program;
        std::string path;
    };
    // Each viewer start, with the program and the path exactly as passed.
    std::vector<Launch> launched;
    // What the password dialogs are answered with, in turn; nullopt cancels.
    std::deque<std::optional<std::string>> typed;
    // Titles of the password dialogs in the order they opened.
    std::vector<std::string> captions;

    void OpenWith(const std::vector<TOptions*>& running) {
        WriteRunning(running);
        Open();
        viewerLauncher = [this](const std::string& program, const std::string& path) {
            launched.push_back({program, path});
            return true;
        };
        runDialog = [this](QDialog& dialog) {
            captions.push_back(dialog.windowTitle().toStdString());
            // Each dialog takes one entry, so a test queues one per dialog it expects; an answer
            // is typed into the Password field and counts as OK, while nullopt leaves the field
            // alone and cancels.
            const std::optional<std::string> answer = typed.front();
            typed.pop_front();
            if (answer)
                dialog.findChild<QLineEdit*>("Password")->setText(QString::fromStdString(*answer));
            return answer.has_value();
        };
        window->ListRunning().SelectRow(0);
    }
};

TEST_F(ToolCommands, ViewOpensTheTasksFileInLumetrixOnlyWhenItExists) {
    auto spaced = Download("my file.bin");
    home.Write("my file.bin", "bytes");
    OpenWith({spaced.get()});
    window->FileViewExecute();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(launched[0].program.ends_with("/lumetrix"));
    // The spaced name arrives as one path, not split in two.
    EXPECT_EQ(launched[0].path, (home / "my file.bin").string()) << "one parameter, spaces kept";

    std::filesystem::remove(home / "my file.bin");
    window->FileViewExecute();
    // Still one launch: the missing file is reported before any viewer is started.
    EXPECT_EQ(launched.size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "File " + (home / "my file.bin").string() + " doesn't exist!");
    EXPECT_EQ(prompter.messages[0].title, "Invalid filename");

    // A viewer that cannot start says so.
    home.Write("my file.bin", "bytes");
    viewerLauncher = [](const std::string&, const std::string&) { return false; };
    window->FileViewExecute();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[1].text.starts_with("I can't start the viewer "));
    EXPECT_TRUE(prompter.messages[1].text.find("/lumetrix") != std::string::npos);
    EXPECT_EQ(prompter.messages[1].title, "Viewer not started");
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::Error);
}

// A search task is not a file to view, so nothing is launched and only a message is shown.
TEST_F(ToolCommands, ViewOnASearchPointsToItsResults) {
    auto search = Download("setup.exe");
    search->SetTaskType(TTaskType::tskSearch);
    OpenWith({search.get()});
    window->FileViewExecute();
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Unkown file");
}

TEST_F(ToolCommands, ThePersonalPasswordIsSetCheckedChangedAndRemoved) {
    auto task = Download("a.bin");
    OpenWith({task.get()});
    TOptions& settings = window->GlobalSettings();
    settings.SetShowPasswords(true);

    // None set: the protection question, then the new password twice.
    prompter.answers = {MsgButton::Yes};
    typed = {"secret", "secret"};
    EXPECT_TRUE(window->ToolsPasswordExecute());
    EXPECT_EQ(settings.Password(), "secret");
    EXPECT_FALSE(settings.ShowPasswords());
    EXPECT_EQ(captions, (std::vector<std::string>{"New password", "Confirm password"}));
    EXPECT_EQ(prompter.messages.back().title, "Protection");

    // Revealing the passwords needs it; a wrong one is told once, a
    // cancelled dialog not at all.
    typed = {std::nullopt};
    const size_t before = prompter.messages.size();
    EXPECT_FALSE(window->ToolsPasswordExecute(true));
    EXPECT_EQ(prompter.messages.size(), before);
    // Two calls share this queue: the first takes "wrong" and shows one message, then the call at
    // 826 takes "secret" and reveals the passwords.
    typed = {"wrong", "secret"};
    EXPECT_FALSE(window->ToolsPasswordExecute(true));
    EXPECT_EQ(prompter.messages.size(), before + 1);
    EXPECT_EQ(prompter.messages.back().text, "It's not your valid password!");
    EXPECT_FALSE(settings.ShowPasswords());
    EXPECT_TRUE(window->ToolsPasswordExecute(true));
    EXPECT_TRUE(settings.ShowPasswords());

    // Changing it: the current one first; two different entries change nothing.
    prompter.answers = {MsgButton::Yes};
    // "secret" confirms the current password after Yes to the change question; "one" and "two"
    // differ, so the call returns false and the password stays "secret".
    typed = {"secret", "one", "two"};
    EXPECT_FALSE(window->ToolsPasswordExecute());
    EXPECT_EQ(prompter.messages[prompter.messages.size() - 2].text,
              "Do you want to change your  password?");
    EXPECT_EQ(prompter.messages.back().text, "You haven't entered the same password twice!");
    EXPECT_EQ(settings.Password(), "secret");

    // An empty new password removes the protection.
    prompter.answers = {MsgButton::Yes};
    // The current password, then an empty new one entered twice.
    typed = {"secret", "", ""};
    EXPECT_TRUE(window->ToolsPasswordExecute());
    EXPECT_EQ(settings.Password(), "");
}

} // namespace
} // namespace karvelo::test
