#include "ViewerFixture.h"
#include "viewer/DesktopEntry.h"
#include "viewer/TFindDialog.h"
#include "viewer/THexDump.h"
#include "viewer/TImageView.h"
#include "viewer/TTextView.h"
#include "viewer/ViewerSettings.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <fstream>

namespace karvelo {
namespace {

using test::ViewerTest;

std::string Sized(const std::string& path) {
    return path + "    " + std::to_string(std::filesystem::file_size(path)) + " bytes";
}

TEST_F(ViewerTest, StartsWithAnEmptyBinaryViewAndMenusOff) {
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Binary);
    EXPECT_TRUE(Action("Asbinary1")->isChecked());
    for (const char* menu : {"Edit1", "Search1", "View1"})
        EXPECT_FALSE(MenuEnabled(menu)) << menu;
    EXPECT_FALSE(Action("Reload1")->isEnabled());
    EXPECT_EQ(Caption(), "Lumetrix");
    EXPECT_EQ(Child<THexDump>("HexDump1")->DataSize(), 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ViewerTest, OpensEachFileInTheViewOfItsExtension) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "picture.JPG").string()), "JPEG"));
    const std::pair<std::string, TViewKind> cases[] = {
        {dir.Write("notes.log", "log line\n").string(), TViewKind::Binary},
        {(dir / "picture.JPG").string(), TViewKind::Image},
        {dir.Write("readme", "read me\n").string(), TViewKind::Text},
        {dir.Write("page.PHP", "<p>page</p>").string(), TViewKind::WebPage},
    };
    for (const auto& [path, view] : cases) {
        viewer->OpenFile(path);
        EXPECT_EQ(viewer->CurrentView(), view) << path;
        EXPECT_EQ(viewer->CurrentFile(), path);
        EXPECT_TRUE(MenuEnabled("View1"));
        EXPECT_EQ(MenuEnabled("Edit1"), view == TViewKind::Text || view == TViewKind::WebPage)
            << path;
    }
    EXPECT_TRUE(prompter.messages.empty()); // page.PHP needs no question
    EXPECT_EQ(Caption(), "Lumetrix - " + Sized(cases[3].first));
}

TEST_F(ViewerTest, MissingEmptyAndUnreadableFilesAreReported) {
    const std::string missing = (dir / "gone.txt").string();
    viewer->OpenFile(missing);
    const std::string empty = dir.Write("empty.txt", "").string();
    viewer->OpenFile(empty);
    const std::string locked = dir.Write("locked.txt", "secret").string();
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const bool rootReadsAnyway = std::ifstream(locked).good();
    viewer->OpenFile(locked);

    ASSERT_GE(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "File " + missing + " doesn't exist!");
    EXPECT_EQ(prompter.messages[0].title, "Error");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(prompter.messages[1].text, "File " + empty + " is empty!");
    EXPECT_EQ(prompter.messages[1].title, "Size = 0");
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::Error);
    if (!rootReadsAnyway) {
        ASSERT_EQ(prompter.messages.size(), 3u);
        EXPECT_EQ(prompter.messages[2].text, "I can't read file ");
        EXPECT_EQ(prompter.messages[2].title, "Error");
    }
}

TEST_F(ViewerTest, TextViewOfABigFileLeavesOutItsLastByte) {
    std::string bytes(size_t(TFileContent::kReadWholeLimit) + 10, 'a');
    for (size_t i = 79; i < bytes.size(); i += 80)
        bytes[i] = '\n';
    bytes.back() = 'Z';
    const std::string big = dir.Write("big.txt", bytes).string();
    viewer->OpenFile(big);
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Text);
    auto* memo = Child<TTextView>("Memo1");
    EXPECT_EQ(memo->TextEnd(), int64_t(bytes.size()) - 1);
    memo->SelectAll();
    EXPECT_EQ(memo->SelectedBytes(), bytes.substr(0, bytes.size() - 1));

    Action("Asbinary1")->trigger();
    auto* hex = Child<THexDump>("HexDump1");
    ASSERT_EQ(hex->DataSize(), int64_t(bytes.size()));
    EXPECT_EQ(hex->data()[bytes.size() - 1], 'Z');
    EXPECT_TRUE(hex->FindFirst("z"));
    EXPECT_EQ(hex->HitOffset(), int64_t(bytes.size()) - 1);

    // A small file is shown whole, its last byte included.
    viewer->OpenFile(dir.Write("small.txt", "abc Z").string());
    EXPECT_EQ(memo->TextEnd(), 5);
}

TEST_F(ViewerTest, ImageZoomStepsAndCaption) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string path = (dir / "wide.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    viewer->OpenFile(path);
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Image);
    auto* image = Child<TImage>("Image1");
    EXPECT_EQ(image->size(), QSize(200, 100));
    EXPECT_EQ(Caption(), "Lumetrix 100% - " + Sized(path));

    const std::pair<const char*, int> steps[] = {
        {"Zoomout1", 90},
        {"Zoomin1", 100},
        {"Zoomin1", 110},
    };
    for (const auto& [action, percent] : steps) {
        Action(action)->trigger();
        EXPECT_EQ(viewer->ZoomPercent(), percent);
    }
    for (int i = 0; i < 10; ++i)
        Action("Zoomout1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 10);
    Action("Zoomout1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 1);
    for (int i = 0; i < 8; ++i)
        Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 9);
    Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 10);
    Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 20);
    EXPECT_EQ(image->size(), QSize(40, 20));
    EXPECT_EQ(Caption(), "Lumetrix 20% - " + Sized(path));
}

TEST_F(ViewerTest, BigImagesFitTheWindowWhenAsked) {
    viewer->resize(400, 300);
    viewer->show();
    Action("FitBigImagestoWindow1")->trigger();
    QImage picture(3000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::string path = (dir / "huge.bmp").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    viewer->OpenFile(path);
    const QSize area = Child<TImageView>("ScrollBox1")->viewport()->size();
    const double x = std::min(area.width() * 100.0 / 3000, area.height() * 100.0 / 1000);
    EXPECT_EQ(viewer->ZoomPercent(), int(x));
    EXPECT_EQ(Child<TImage>("Image1")->size(), QSize(int(3000 * x / 100), int(1000 * x / 100)));
    EXPECT_LE(Child<TImage>("Image1")->width(), area.width());

    Action("FitBigImagestoWindow1")->trigger(); // off again: actual size at once
    EXPECT_EQ(viewer->ZoomPercent(), 100);
    EXPECT_EQ(Child<TImage>("Image1")->size(), QSize(3000, 1000));
}

TEST_F(ViewerTest, WebViewOfAnUnknownExtensionIsConfirmed) {
    const std::string path = dir.Write("notes.log", "<b>bold</b>").string();
    viewer->OpenFile(path);
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Binary);

    prompter.answers = {MsgButton::No, MsgButton::Yes};
    Action("Aswebpage1")->trigger();
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Binary);
    EXPECT_TRUE(Action("Asbinary1")->isChecked());
    Action("Aswebpage1")->trigger();
    EXPECT_EQ(viewer->CurrentView(), TViewKind::WebPage);

    ASSERT_EQ(prompter.messages.size(), 2u);
    const MessageRequest& question = prompter.messages[0];
    EXPECT_EQ(question.text, "Are you sure that file " + path + " is really a web page?");
    EXPECT_EQ(question.title, "Unknown page extension");
    EXPECT_EQ(question.buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    EXPECT_EQ(question.defaultButton, MsgButton::Cancel);
    EXPECT_EQ(question.icon, MsgIcon::Question);
}

TEST_F(ViewerTest, FindsInTextAndHexViewsAndReportsAMiss) {
    viewer->OpenFile(dir.Write("a.txt", "Hello world\nhello HELLO again\n").string());
    auto* memo = Child<TTextView>("Memo1");
    Action("Find1")->trigger();
    auto* dialog = Child<TFindDialog>("FindDialog1");
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("hello"));

    std::vector<int64_t> hits;
    for (int i = 0; i < 4; ++i) {
        Action("FindNext1")->trigger();
        hits.push_back(memo->SelectionStart());
    }
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 12, 18, 18}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Searched phrase was not found!");
    EXPECT_EQ(prompter.messages[0].title, "Not found");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);

    Action("Asbinary1")->trigger();
    Action("Find1")->trigger(); // a new search starts from the first byte
    auto* hex = Child<THexDump>("HexDump1");
    Action("FindNext1")->trigger();
    EXPECT_EQ(hex->HitOffset(), 0);
    Action("FindNext1")->trigger();
    EXPECT_EQ(hex->HitOffset(), 12);
}

TEST_F(ViewerTest, SelectAllAndCopyTakeTheText) {
    viewer->OpenFile(dir.Write("a.c", "int main() {}\n").string());
    Action("Selectall1")->trigger();
    Action("Copy1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("int main() {}\n"));
}

TEST_F(ViewerTest, SettingsAreKeptBetweenRuns) {
    Action("Wraplines1")->trigger();
    Action("Address1")->trigger();
    Action("Javascript1")->trigger();
    Child<TFindDialog>("FindDialog1")->SetFindText(QStringLiteral("needle"));
    viewer.reset();

    QFile ini(ViewerSettingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    for (const char* line :
         {"[Viewer]", "Wraplines1.Checked=True", "Memo1.WordWrap=True", "Address1.Checked=False",
          "Javascript1.Checked=True", "FindDialog1.FindText=needle", "Asbinary1.Checked=True",
          "HexDump1.ShowCharacters=True"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    viewer = std::make_unique<TViewer>(prompter, nullptr, std::vector<std::string>{});
    EXPECT_TRUE(Action("Wraplines1")->isChecked());
    EXPECT_TRUE(Child<TTextView>("Memo1")->WordWrap());
    EXPECT_FALSE(Child<THexDump>("HexDump1")->ShowAddress());
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Binary);
}

TEST_F(ViewerTest, DesktopEntryIsWrittenOnlyWhenMissing) {
    QFile entry(DesktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    EXPECT_TRUE(text.contains(QLatin1String("Comment=Open with Lumetrix")));
    EXPECT_TRUE(text.contains(QLatin1String("Exec=\"") + QCoreApplication::applicationFilePath() +
                              QLatin1String("\" %f")));

    ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    entry.write("[Desktop Entry]\nName=Mine\n");
    entry.close();
    viewer = std::make_unique<TViewer>(prompter, nullptr, std::vector<std::string>{});
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), QByteArray("[Desktop Entry]\nName=Mine\n"));
    entry.close();
    QFile::remove(DesktopEntryPath());
}

TEST_F(ViewerTest, ClosingTheLastViewerRestsInTheTray) {
    QSignalSpy finished(viewer.get(), &TViewer::finished);
    viewer->show();
    viewer->close();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(finished.count(), 0);
    Action("ShowApp1")->trigger();
    EXPECT_TRUE(viewer->isVisible());
    viewer->hide();
    Action("MenuItem1")->trigger(); // exit from the tray ends it for real
    EXPECT_EQ(finished.count(), 1);
}

class CommandLineViewerTest : public ViewerTest {
protected:
    std::vector<std::string> Parameters() override {
        return {"\"" + (dir / "my").string(), "notes.txt\""};
    }
    void SetUp() override {
        dir.Write("my notes.txt", "from the command line\n");
        ViewerTest::SetUp();
    }
};

TEST_F(CommandLineViewerTest, ShowsTheFileNamedOnTheCommandLine) {
    EXPECT_EQ(viewer->CurrentFile(), (dir / "my notes.txt").string());
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Text);
}

} // namespace
} // namespace karvelo
