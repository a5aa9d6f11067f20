/*
 * Drives a whole TViewer through its actions, menus and named child widgets, and checks each
 * result: the view a file opens in, the messages it reports, search, zoom, saved settings, the
 * desktop entry and the tray. Most tests use the ViewerTest fixture. It deletes the settings file
 * and builds a viewer with a ScriptedPrompter, so each test starts from the defaults and every
 * message box is recorded instead of shown. The fixture's Action, Child and MenuEnabled helpers
 * find widgets by object name and fail the test when one is missing. A few tests build a
 * TTextView, or a TViewer with a WidgetPrompter, to drive real painting, mouse clicks and key
 * presses.
 */
#include "ViewerFixture.h"
#include "dialogs/WidgetPrompter.h"
#include "viewer/DesktopEntry.h"
#include "viewer/TFindDialog.h"
#include "viewer/THexDump.h"
#include "viewer/TImageView.h"
#include "viewer/TTextView.h"
#include "viewer/ViewerSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <fstream>

namespace karvelo {
namespace {

using test::ViewerTest;

// Builds the caption's file part: the path, four spaces, then the size from the file system. A
// 12-byte file /t/a gives "/t/a    12 bytes". Caption checks compare against it, so its layout
// must match the viewer's.
std::string Sized(const std::string& path) {
    return path + "    " + std::to_string(std::filesystem::file_size(path)) + " bytes";
}

// A new viewer without a file shows an empty hex dump under a bare caption. Edit, Search, View and
// Reload are all disabled, and nothing is reported.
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
    // The upper-case extension shows that matching ignores case, as page.PHP does below.
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "picture.JPG").string()), "JPEG"));
    // One file per rule: a listed text extension, an unknown one, an image, the extensionless name
    // readme, and a page extension.
    const std::pair<std::string, TViewKind> cases[] = {
        {dir.Write("notes.log", "log line\n").string(), TViewKind::Text},
        {dir.Write("data.bin", "\x01\x02").string(), TViewKind::Binary},
        {(dir / "picture.JPG").string(), TViewKind::Image},
        {dir.Write("readme", "read me\n").string(), TViewKind::Text},
        {dir.Write("page.PHP", "<p>page</p>").string(), TViewKind::WebPage},
    };
    for (const auto& [path, view] : cases) {
        viewer->OpenFile(path);
        EXPECT_EQ(viewer->CurrentView(), view) << path;
        EXPECT_EQ(viewer->CurrentFile(), path);
        EXPECT_TRUE(MenuEnabled("View1"));
        // The Edit menu follows the view: it is on only for text and web pages, and off for binary
        // and image.
        EXPECT_EQ(MenuEnabled("Edit1"), view == TViewKind::Text || view == TViewKind::WebPage)
            << path;
    }
    EXPECT_TRUE(prompter.messages.empty()); // page.PHP needs no question
    // The caption names the last file opened, which is cases[4], the page.
    EXPECT_EQ(Caption(), "Lumetrix - " + Sized(cases[4].first));
}

TEST_F(ViewerTest, MissingEmptyAndUnreadableFilesAreReported) {
    const std::string missing = (dir / "gone.txt").string();
    viewer->OpenFile(missing);
    const std::string empty = dir.Write("empty.txt", "").string();
    viewer->OpenFile(empty);
    const std::string locked = dir.Write("locked.txt", "secret").string();
    // With no permission bits a normal user cannot open the file. Root still can, so the third
    // message is expected only when a plain ifstream really fails.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const bool rootReadsAnyway = std::ifstream(locked).good();
    viewer->OpenFile(locked);

    // At least two messages are always expected. The third depends on the check above.
    ASSERT_GE(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "File " + missing + " doesn't exist!");
    EXPECT_EQ(prompter.messages[0].title, "Error");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(prompter.messages[1].text, "File " + empty + " is empty!");
    EXPECT_EQ(prompter.messages[1].title, "Size = 0");
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::Error);
    if (!rootReadsAnyway) {
        ASSERT_EQ(prompter.messages.size(), 3u);
        // The expected text ends at "file ", with nothing after it.
        EXPECT_EQ(prompter.messages[2].text, "I can't read file ");
        EXPECT_EQ(prompter.messages[2].title, "Error");
    }
}

TEST_F(ViewerTest, TextViewOfABigFileLeavesOutItsLastByte) {
    // This is ten bytes over the limit, with a newline at every 80th byte (indexes 79, 159, …).
    // The last byte becomes a distinct 'Z' so that its presence in each view can be told apart.
    std::string bytes(size_t(TFileContent::kReadWholeLimit) + 10, 'a');
    for (size_t i = 79; i < bytes.size(); i += 80)
        bytes[i] = '\n';
    bytes.back() = 'Z';
    const std::string big = dir.Write("big.txt", bytes).string();
    viewer->OpenFile(big);
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Text);
    auto* memo = Child<TTextView>("Memo1");
    // Above the limit the text view ends one byte short, so 'Z' is not in it.
    EXPECT_EQ(memo->TextEnd(), int64_t(bytes.size()) - 1);
    memo->SelectAll();
    EXPECT_EQ(memo->SelectedBytes(), bytes.substr(0, bytes.size() - 1));

    Action("Asbinary1")->trigger();
    auto* hex = Child<THexDump>("HexDump1");
    // The hex dump of the same file still holds every byte.
    ASSERT_EQ(hex->DataSize(), int64_t(bytes.size()));
    EXPECT_EQ(hex->data()[bytes.size() - 1], 'Z');
    // The lower-case "z" matches the final 'Z', at offset size−1, so this hex search ignores case.
    EXPECT_TRUE(hex->FindFirst("z"));
    EXPECT_EQ(hex->HitOffset(), int64_t(bytes.size()) - 1);

    // A small file is shown whole, its last byte included.
    viewer->OpenFile(dir.Write("small.txt", "abc Z").string());
    // Five bytes in, TextEnd 5: nothing is dropped below the limit.
    EXPECT_EQ(memo->TextEnd(), 5);
}

// Another program truncates the big file on show: reading the missing part
// of the mapping would stop the program with SIGBUS; the viewer tells the
// user it cannot read the file and lets it go.
TEST_F(ViewerTest, ABigFileThatShrinksWhileShownCannotBeRead) {
    // Twice the limit, so the file is surely over it while it is shown.
    std::string bytes(size_t(TFileContent::kReadWholeLimit) * 2, 'a');
    for (size_t i = 79; i < bytes.size(); i += 80)
        bytes[i] = '\n';
    const auto big = dir.Write("big.txt", bytes);
    viewer->OpenFile(big.string());
    viewer->show();
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Text);
    // The file is cut to 100 bytes after it was opened. The hex dump keeps reporting the old size
    // until something reads past the cut.
    std::filesystem::resize_file(big, 100);
    Action("Asbinary1")->trigger();
    auto* hex = Child<THexDump>("HexDump1");
    ASSERT_EQ(hex->DataSize(), int64_t(bytes.size()));
    // A search reads the data to its far end.
    EXPECT_FALSE(hex->FindFirst("zz"));
    // A paint of the hex dump also touches the data. The message can then arrive through the event
    // loop, so the test waits up to five seconds for it.
    hex->grab();
    ASSERT_TRUE(test::WaitFor([this] { return !prompter.messages.empty(); }, 5000));
    EXPECT_EQ(prompter.messages.back().text, "I can't read file ");
    // After the failure the data and the current file are both dropped.
    EXPECT_EQ(hex->DataSize(), 0);
    EXPECT_EQ(viewer->CurrentFile(), "");
}

// A row of 64 KiB is drawn and hit only where it is on screen: scrolled far
// to the right, its characters there are painted and a click selects the
// byte under the mouse.
TEST(TextView, ALongRowIsDrawnAndHitWhereItIsOnScreen) {
    std::string line;
    // One row of at least 200000 characters with no newline, so only the horizontal position can
    // bring its end into view.
    for (int i = 0; line.size() < 200000; ++i)
        line += "var v" + std::to_string(i) + "=" + std::to_string(i * 7) + ";";
    TTextView view;
    view.resize(600, 300);
    view.SetText(line.data(), int64_t(line.size()));
    view.show();
    view.viewport()->grab(); // the painted rows' widths set the scroll range
    QScrollBar* across = view.horizontalScrollBar();
    ASSERT_GT(across->maximum(), 100000) << "the row's width reaches the scroll bar";
    across->setValue(across->maximum() / 2);
    const QImage shot = view.viewport()->grab().toImage();
    // The bottom-right pixel lies below the single row, so it gives the background colour. Any
    // differing pixel in the top 20 rows counts as ink.
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
    int inked = 0;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < 20; ++y)
            inked += shot.pixel(x, y) != background;
    EXPECT_GT(inked, 100) << "text is drawn where the row is scrolled to";

    // The expected offset below assumes each character is one average width wide.
    const int cell = view.fontMetrics().averageCharWidth();
    // Click at 10 cells and shift-click at 20 cells, 2 pixels in from the viewport's left edge.
    // This selects ten characters.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(2 + 10 * cell, 5));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(2 + 20 * cell, 5));
    // The scroll offset is added to the click's x, and half a cell rounds to the nearest character
    // boundary. With value 5000 and cell 8: (5000 + 80 + 4) / 8 = 635.
    const int64_t start = (across->value() + 10 * cell + cell / 2) / cell;
    EXPECT_EQ(view.SelectionStart(), start);
    EXPECT_EQ(view.SelectedBytes(), line.substr(size_t(start), 10));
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

    // Around 100% each step is 10 points.
    const std::pair<const char*, int> steps[] = {
        {"Zoomout1", 90},
        {"Zoomin1", 100},
        {"Zoomin1", 110},
    };
    for (const auto& [action, percent] : steps) {
        Action(action)->trigger();
        EXPECT_EQ(viewer->ZoomPercent(), percent);
    }
    // Ten steps down from 110 reach 10. One more drops straight to 1, not 0.
    for (int i = 0; i < 10; ++i)
        Action("Zoomout1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 10);
    Action("Zoomout1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 1);
    // From 1 the steps are single points up to 10. From 10 the next step jumps to 20.
    for (int i = 0; i < 8; ++i)
        Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 9);
    Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 10);
    Action("Zoomin1")->trigger();
    EXPECT_EQ(viewer->ZoomPercent(), 20);
    // 200×100 at 20% is 40×20, and the caption shows the new percent.
    EXPECT_EQ(image->size(), QSize(40, 20));
    EXPECT_EQ(Caption(), "Lumetrix 20% - " + Sized(path));
}

TEST_F(ViewerTest, BigImagesFitTheWindowWhenAsked) {
    viewer->resize(400, 300);
    viewer->show();
    // Fitting is turned on before the file opens, so the image is fitted as it loads.
    Action("FitBigImagestoWindow1")->trigger();
    QImage picture(3000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::string path = (dir / "huge.bmp").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    viewer->OpenFile(path);
    const QSize area = Child<TImageView>("ScrollBox1")->viewport()->size();
    // The scale is the smaller of the width and height ratios, in percent. In a 390-pixel-wide
    // viewport x is 13, so the image is 390×130 at 13%. The percent is truncated, while the size
    // uses the unrounded x.
    const double x = std::min(area.width() * 100.0 / 3000, area.height() * 100.0 / 1000);
    EXPECT_EQ(viewer->ZoomPercent(), int(x));
    EXPECT_EQ(Child<TImage>("Image1")->size(), QSize(int(3000 * x / 100), int(1000 * x / 100)));
    EXPECT_LE(Child<TImage>("Image1")->width(), area.width());

    Action("FitBigImagestoWindow1")->trigger(); // off again: actual size at once
    EXPECT_EQ(viewer->ZoomPercent(), 100);
    EXPECT_EQ(Child<TImage>("Image1")->size(), QSize(3000, 1000));
}

TEST_F(ViewerTest, WebViewOfAnUnknownExtensionIsConfirmed) {
    const std::string path = dir.Write("notes.dat", "<b>bold</b>").string();
    viewer->OpenFile(path);
    ASSERT_EQ(viewer->CurrentView(), TViewKind::Binary);

    // Answers are used in order. The first question gets No and the view stays binary. The second
    // gets Yes and the web page is shown.
    prompter.answers = {MsgButton::No, MsgButton::Yes};
    Action("Aswebpage1")->trigger();
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Binary);
    EXPECT_TRUE(Action("Asbinary1")->isChecked());
    Action("Aswebpage1")->trigger();
    EXPECT_EQ(viewer->CurrentView(), TViewKind::WebPage);

    // Each attempt asks again, so two questions are recorded. Only the first is checked in detail.
    ASSERT_EQ(prompter.messages.size(), 2u);
    const MessageRequest& question = prompter.messages[0];
    EXPECT_EQ(question.text, "Are you sure that file " + path + " is really a web page?");
    EXPECT_EQ(question.title, "Unknown page extension");
    EXPECT_EQ(question.buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    EXPECT_EQ(question.defaultButton, MsgButton::Cancel);
    EXPECT_EQ(question.icon, MsgIcon::Question);
}

TEST_F(ViewerTest, FindsInTextAndHexViewsAndReportsAMiss) {
    // "hello" appears as Hello at 0, hello at 12 and HELLO at 18, so the default search ignores
    // case.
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
    // The fourth FindNext misses. The selection stays on the last hit and the miss is reported
    // once.
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 12, 18, 18}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Searched phrase was not found!");
    EXPECT_EQ(prompter.messages[0].title, "Not found");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);

    Action("Asbinary1")->trigger();
    Action("Find1")->trigger(); // a new search starts from the first byte
    auto* hex = Child<THexDump>("HexDump1");
    Action("FindNext1")->trigger();
    // In the hex view the same phrase is found from byte 0 onward.
    EXPECT_EQ(hex->HitOffset(), 0);
    Action("FindNext1")->trigger();
    EXPECT_EQ(hex->HitOffset(), 12);
}

// The plus and minus keys zoom the text as the keypad's keys do.
TEST_F(ViewerTest, PlusAndMinusZoomTheText) {
    viewer->show();
    viewer->OpenFile(dir.Write("a.txt", "text\n").string());
    auto* memo = Child<TTextView>("Memo1");
    const int size = memo->font().pointSize();
    // Key_Plus is sent without the keypad modifier. Minus then returns to the first size, and
    // keypad minus goes below it.
    QTest::keyClick(memo, Qt::Key_Plus);
    EXPECT_GT(memo->font().pointSize(), size);
    QTest::keyClick(memo, Qt::Key_Minus);
    EXPECT_EQ(memo->font().pointSize(), size);
    QTest::keyClick(memo, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_LT(memo->font().pointSize(), size);
}

// Escape on the "not found" message closes the message; the viewer stays.
TEST(ViewerKeys, EscapeOnTheNotFoundMessageClosesOnlyTheMessage) {
    // Without the fixture, this test removes the settings itself. It uses a WidgetPrompter, so
    // real message boxes appear.
    QFile::remove(ViewerSettingsPath());
    test::TempDir dir;
    WidgetPrompter prompter;
    TViewer viewer(prompter, nullptr, {});
    prompter.SetParent(&viewer);
    viewer.show();
    // The window must be on screen before key presses can reach the boxes it opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.OpenFile(dir.Write("a.txt", "Hello world\n").string());
    viewer.findChild<QAction*>("Find1")->trigger();
    auto* find = viewer.findChild<TFindDialog*>("FindDialog1");
    find->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("absent"));
    bool boxShown = false;
    // The timer fires while the modal box runs its own event loop inside the FindNext trigger. It
    // presses Escape on whichever modal widget is active.
    QTimer::singleShot(200, [&boxShown] {
        QWidget* box = QApplication::activeModalWidget();
        boxShown = box != nullptr;
        if (box)
            QTest::keyClick(box, Qt::Key_Escape);
    });
    viewer.findChild<QAction*>("FindNext1")->trigger();
    // The flag is already set when trigger returns, which shows that the message box was shown and
    // closed inside that call.
    EXPECT_TRUE(boxShown);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewer.isVisible());

    // Escape again, in the find dialog: it closes, the viewer stays.
    find->activateWindow();
    QTest::keyClick(find->findChild<QLineEdit*>(QStringLiteral("FindText")), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(viewer.isVisible());
}

TEST_F(ViewerTest, SelectAllAndCopyTakeTheText) {
    viewer->OpenFile(dir.Write("a.c", "int main() {}\n").string());
    // The .c file opens as text, so Edit's actions are enabled.
    Action("Selectall1")->trigger();
    Action("Copy1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("int main() {}\n"));
}

TEST_F(ViewerTest, SettingsAreKeptBetweenRuns) {
    Action("Wraplines1")->trigger();
    Action("Address1")->trigger();
    Action("Javascript1")->trigger();
    Child<TFindDialog>("FindDialog1")->SetFindText(QStringLiteral("needle"));
    // Destroying the viewer writes the settings file, which is read back below.
    viewer.reset();

    QFile ini(ViewerSettingsPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // Address1 has been toggled off from its default. Asbinary1 and HexDump1 keep their defaults,
    // and those defaults are written too.
    for (const char* line :
         {"[Viewer]", "Wraplines1.Checked=True", "Memo1.WordWrap=True", "Address1.Checked=False",
          "Javascript1.Checked=True", "FindDialog1.FindText=needle", "Asbinary1.Checked=True",
          "HexDump1.ShowCharacters=True"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    // A new viewer reads the same file and restores wrap, address and view.
    viewer = std::make_unique<TViewer>(prompter, nullptr, std::vector<std::string>{});
    EXPECT_TRUE(Action("Wraplines1")->isChecked());
    EXPECT_TRUE(Child<TTextView>("Memo1")->WordWrap());
    EXPECT_FALSE(Child<THexDump>("HexDump1")->ShowAddress());
    EXPECT_EQ(viewer->CurrentView(), TViewKind::Binary);
}

TEST_F(ViewerTest, DesktopEntryIsWrittenOnlyWhenMissing) {
    // The fixture's viewer has already written the entry, because none existed.
    QFile entry(DesktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    EXPECT_TRUE(text.contains(QLatin1String("Comment=Open with Lumetrix")));
    // Exec names this test binary, quoted, followed by %f for the file.
    EXPECT_TRUE(text.contains(QLatin1String("Exec=\"") + QCoreApplication::applicationFilePath() +
                              QLatin1String("\" %f")));

    ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    entry.write("[Desktop Entry]\nName=Mine\n");
    entry.close();
    // A viewer built over an existing entry leaves its contents byte for byte.
    viewer = std::make_unique<TViewer>(prompter, nullptr, std::vector<std::string>{});
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), QByteArray("[Desktop Entry]\nName=Mine\n"));
    entry.close();
    // The entry is removed so that later tests find it missing again.
    QFile::remove(DesktopEntryPath());
}

TEST_F(ViewerTest, ClosingTheLastViewerRestsInTheTray) {
    QSignalSpy finished(viewer.get(), &TViewer::finished);
    viewer->show();
    // Closing the only viewer hides it, and finished is not emitted.
    viewer->close();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(finished.count(), 0);
    Action("ShowApp1")->trigger();
    EXPECT_TRUE(viewer->isVisible());
    viewer->hide();
    // Exit from the tray menu emits finished once, even while the window is hidden.
    Action("MenuItem1")->trigger(); // exit from the tray ends it for real
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ViewerTest, OnlyADoubleClickOnTheTrayIconShowsTheWindow) {
    viewer->show();
    viewer->close();
    auto* tray = Child<QSystemTrayIcon>("TrayIcon1");
    ASSERT_NE(tray, nullptr);
    // A single click on the tray icon (Trigger) leaves the window hidden. Only DoubleClick shows
    // it.
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(viewer->isVisible());
    emit tray->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(ViewerTest, CtrlInsertCopiesOnlyWhereEditIsEnabled) {
    viewer->OpenFile(dir.Write("notes.txt", "some text").string());
    QAction* copy2 = Action("Copy2");
    // Copy2 is a second copy action bound to Ctrl+Insert. It is enabled and disabled along with
    // the Edit menu.
    EXPECT_EQ(copy2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_TRUE(copy2->isEnabled());
    Action("Asbinary1")->trigger();
    EXPECT_FALSE(MenuEnabled("Edit1"));
    EXPECT_FALSE(copy2->isEnabled());
    Action("Astext1")->trigger();
    EXPECT_TRUE(copy2->isEnabled());
}

// The desktop entry offers Lumetrix for any file without claiming a real
// type, and keeps a '%' of the program's path from starting a field code.
TEST_F(ViewerTest, DesktopEntryAddsAChoiceWithoutADefault) {
    // With the entry gone, InstallDesktopEntry writes a new one for the given path.
    QFile::remove(DesktopEntryPath());
    ASSERT_TRUE(InstallDesktopEntry(QStringLiteral("/opt/100% viewer/lumetrix")));
    QFile entry(DesktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The '%' in the path is doubled, so only the trailing %f remains a field code.
    EXPECT_TRUE(text.contains(QLatin1String("\nExec=\"/opt/100%% viewer/lumetrix\" %f\n")))
        << text.toStdString();
    // The entry lists all/all and all/allfiles, and no real MIME type such as text/plain.
    EXPECT_TRUE(text.contains(QLatin1String("\nMimeType=all/all;all/allfiles;\n")));
    EXPECT_FALSE(text.contains(QLatin1String("text/plain")));
    EXPECT_FALSE(text.contains(QLatin1String("application/octet-stream")));
    entry.close();
    QFile::remove(DesktopEntryPath());
}

class CommandLineViewerTest : public ViewerTest {
protected:
    std::vector<std::string> Parameters() override {
        // The name is split across two parameters, quotes at its outer ends, as a launcher may
        // pass an unquoted path with a space. The viewer must join them with a space and strip the
        // quotes.
        return {"\"" + (dir / "my").string(), "notes.txt\""};
    }
    void SetUp() override {
        // The file is written before the base SetUp builds the viewer, so it exists when the
        // viewer opens it.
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
