// Bytes already on the disk are kept: a partly downloaded file given
// another location moves with its task or is resumed where it is, and Add
// to Running does what each answer to "File already exists" says.
#include "TaskDialogFixture.h"
#include "mainwindow/FavouriteListView.h"
#include "mainwindow/FavouritesPage.h"
#include "support/NginxPeer.h"

#include <QTabWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

namespace karvelo::test {
namespace {
namespace fs = std::filesystem;

class ExistingFiles : public TaskDialogFixture {
protected:
    TempDir served;
    std::string content;
    NginxPeer nginx{served.path()};

    ExistingFiles() {
        std::mt19937 random(7);
        content.resize(300000);
        for (char& c : content)
            c = static_cast<char>('a' + random() % 26);
        served.Write("big.bin", content);
    }
    // A download of the served file that knows its size and resumes.
    std::unique_ptr<TOptions> Known(const std::string& file) {
        auto task = Download("big.bin");
        task->SetWebAddress(nginx.Url("big.bin"));
        task->SetSaveToFile(file);
        task->SetStart(TStart::startPlay);
        task->SetSize(static_cast<int64_t>(content.size()));
        task->SetResuming(true);
        task->SetDelayConnect(0);
        task->SetDelayDownl(0);
        return task;
    }
    // The first bytes, marked so that bytes kept and bytes fetched again
    // tell apart.
    static std::string Partial() { return std::string(100000, '#'); }
    void WritePartial(const std::string& file) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << Partial();
    }
    bool RunRow(int row) {
        window->ListRunning().SelectRow(row);
        const TaskId id = Task(row).Id();
        window->Running().DownlPlayExecute();
        return WaitFor([&] {
            for (int r = 0; r < window->ListRunning().RowCount(); ++r)
                if (Task(r).Id() == id)
                    return false;
            return true;
        });
    }
};

// Yes moves the partial file with the task, No resumes it where it is;
// either way the rest comes with a range request, after the kept bytes.
TEST_F(ExistingFiles, APartlyDownloadedFileMovesWithItsTaskOrIsResumedWhereItIs) {
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    const std::string first = InWorkDir("first.bin");
    const std::string second = InWorkDir("second.bin");
    WritePartial(first);
    WritePartial(second);
    auto a = Known(first);
    auto b = Known(second);
    OpenShown({a.get(), b.get()});
    window->GlobalSettings().SetUseRollBack(false);
    const std::string expected = Partial() + content.substr(Partial().size());

    const struct {
        std::string file;
        MsgButton answer;
        std::string moved; // the location typed in Properties
        std::string kept;  // where the file is fetched to
    } cases[] = {
        {first, MsgButton::Yes, InWorkDir("moved/first.bin"), InWorkDir("moved/first.bin")},
        {second, MsgButton::No, InWorkDir("moved/second.bin"), second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        answer = [&](TDlgRunProperties& dialog) {
            dialog.findChild<QLineEdit*>("EditLocal")->setText(QString::fromStdString(c.moved));
            return true;
        };
        prompter.messages.clear();
        prompter.answers = {c.answer};
        window->ListRunning().SelectRow(0);
        window->EditPropertiesExecute();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "Partly downloaded file");
        EXPECT_NE(prompter.messages[0].text.find("holds 100000 bytes"), std::string::npos);
        EXPECT_EQ(Task(0).SaveToFile(), c.kept);
        EXPECT_EQ(fs::exists(c.file), c.kept == c.file);

        ASSERT_TRUE(RunRow(0)) << Task(0).Status();
        EXPECT_TRUE(ReadFileBytes(c.kept) == expected) << "the partial bytes are kept";
        EXPECT_FALSE(fs::exists(c.moved) && c.moved != c.kept);
    }
}

// Add to Running from Favourites with the favourite's file on the disk:
// "choose another destination" asks for a name (the free one offered) and
// downloads there; "resume" asks the server and ends complete, at 100 %.
TEST_F(ExistingFiles, AddToRunningDoesWhatEachAnswerToAnExistingFileSays) {
    ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
    const std::string whole = InWorkDir("whole.bin");
    fs::create_directories(fs::path(whole).parent_path());
    std::ofstream(whole, std::ios::binary) << content;
    FavouriteGroup group{"Files", {}};
    group.tasks.push_back(Known(whole));
    ASSERT_TRUE(TaskStore(home.path().string() + "/", prompter).SaveFavourites({&group}));
    OpenShown();
    std::deque<ExistingFileChoice> choices;
    askExistingFile = [&](const std::string& path, int64_t size) {
        EXPECT_EQ(path, whole);
        EXPECT_EQ(size, static_cast<int64_t>(content.size()));
        const ExistingFileChoice choice = choices.front();
        choices.pop_front();
        return choice;
    };
    const auto addFavourite = [&] {
        window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
        window->Favourites().GroupList().setCurrentItem(
            window->Favourites().GroupList().topLevelItem(0));
        window->Favourites().FavouriteList().SelectRow(0);
        window->findChild<QAction*>("GeneralMoveToRun")->trigger();
    };

    const std::string chosen = InWorkDir("chosen.bin");
    choices = {ExistingFileChoice::Another};
    prompter.fileAnswers = {FileDialogResult{{chosen}}};
    addFavourite();
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].fileName, "whole (2).bin");
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    EXPECT_EQ(Task(0).SaveToFile(), chosen);
    ASSERT_TRUE(RunRow(0)) << Task(0).Status();
    EXPECT_TRUE(ReadFileBytes(chosen) == content);

    // A cancelled name adds nothing.
    choices = {ExistingFileChoice::Another};
    addFavourite();
    EXPECT_EQ(window->ListRunning().RowCount(), 0);

    choices = {ExistingFileChoice::Resume};
    addFavourite();
    ASSERT_EQ(window->ListRunning().RowCount(), 1);
    ASSERT_TRUE(RunRow(0)) << Task(0).Status();
    ASSERT_EQ(window->ListFinished().RowCount(), 2);
    const int row = window->ListFinished().TaskAt(0)->SaveToFile() == whole ? 0 : 1;
    const TOptions& resumed = *window->ListFinished().TaskAt(row);
    EXPECT_EQ(resumed.SaveToFile(), whole);
    EXPECT_NE(resumed.LastCheck(), 0) << "the server was asked";
    EXPECT_EQ(window->ListFinished().Text(row, 1), "100%");
    EXPECT_TRUE(ReadFileBytes(whole) == content);
}

} // namespace
} // namespace karvelo::test
