#include "dialogs/AboutBox.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgDial.h"
#include "dialogs/DlgFavNewFolder.h"
#include "dialogs/DlgNewFolder.h"
#include "dialogs/DlgPassword.h"
#include "dialogs/DlgResumeDelete.h"
#include "dialogs/HelpTopic.h"
#include "model/ProgramVersion.h"
#include "support/OpenedUrls.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace karvelo {
namespace {

using test::OpenedUrls;
using test::ScriptedPrompter;
using test::TempDir;

// A program folder of its own, holding the help page of one context.
class HelpPages : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KARVELO_HOME", home.path().c_str(), 1);
        std::filesystem::create_directories(home / "help");
        page = home.Write("help/200.html", "<html><body>Scheduling</body></html>");
    }
    void TearDown() override { unsetenv("KARVELO_HOME"); }

    TempDir home;
    std::filesystem::path page;
    OpenedUrls opened;
};

TEST_F(HelpPages, AContextOpensItsShippedPageAndAMissingPageNothing) {
    ShowHelpTopic(200);
    ShowHelpTopic(201);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

// F1 where no browser can be started tells so instead of doing nothing.
TEST(HelpWithoutABrowser, ThePageThatCannotBeOpenedIsReported) {
    TempDir home;
    std::filesystem::create_directories(home / "help");
    home.Write("help/200.html", "<html><body>Scheduling</body></html>");
    setenv("KARVELO_HOME", home.path().c_str(), 1);
    const std::string path = getenv("PATH");
    setenv("PATH", home.path().c_str(), 1); // no xdg-open, no browser
    ScriptedPrompter prompter;
    SetHelpPrompter(&prompter);
    ShowHelpTopic(200);
    SetHelpPrompter(nullptr);
    setenv("PATH", path.c_str(), 1);
    unsetenv("KARVELO_HOME");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Help");
    EXPECT_NE(prompter.messages[0].text.find("help/200.html"), std::string::npos);
}

TEST_F(HelpPages, HelpButtonsOpenTheirDialogsContext) {
    ScriptedPrompter prompter;
    std::vector<std::unique_ptr<TOKBottomDlg>> dialogs;
    dialogs.push_back(std::make_unique<TDlgDeleteTask>());
    dialogs.push_back(std::make_unique<TDlgResumeDelete>());
    dialogs.push_back(std::make_unique<TDlgPassword>());
    const int contexts[] = {610, 600, 300};
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        TOKBottomDlg& dialog = *dialogs[i];
        EXPECT_EQ(dialog.HelpContext(), contexts[i]) << dialog.objectName().toStdString();
        home.Write("help/" + std::to_string(contexts[i]) + ".html", "<html></html>");
        dialog.show();
        auto* help = dialog.findChild<QPushButton*>("HelpBtn");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), "&Help");
        help->click();
        EXPECT_TRUE(dialog.isVisible());
    }
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_TRUE(opened.urls[0].path().endsWith("/help/610.html"));
    EXPECT_TRUE(opened.urls[1].path().endsWith("/help/600.html"));
    EXPECT_TRUE(opened.urls[2].path().endsWith("/help/300.html"));
}

struct DialFixture {
    explicit DialFixture(std::vector<std::string> entries)
        : dialog(
              entries, [this](const std::string& entry) { edited.push_back(entry); }, prompter) {
        dialog.show();
    }
    void Click(const char* button) { dialog.findChild<QPushButton*>(button)->click(); }

    ScriptedPrompter prompter;
    std::vector<std::string> edited;
    TDlgDial dialog;
};

TEST(DlgDial, TheFirstConnectionIsChosenAndOkGivesItTrimmed) {
    DialFixture dial({" Home ISP  ", "Work"});
    EXPECT_EQ(dial.dialog.windowTitle(), "Dial-Up connection");
    EXPECT_EQ(dial.dialog.findChild<QLabel*>()->text(), "&Connect to:");
    auto* combo = dial.dialog.findChild<QComboBox*>("ComboEntry");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), " Home ISP  ");

    dial.Click("BtnProperties");
    EXPECT_EQ(dial.edited, std::vector<std::string>{" Home ISP  "});
    dial.Click("OKBtn");
    EXPECT_EQ(dial.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dial.dialog.Entry(), "Home ISP");
    EXPECT_TRUE(dial.prompter.messages.empty());
}

TEST(DlgDial, WithoutAConnectionPropertiesAndOkAskForOne) {
    DialFixture dial({});
    dial.Click("BtnProperties");
    dial.Click("OKBtn");
    EXPECT_TRUE(dial.dialog.isVisible());
    EXPECT_TRUE(dial.edited.empty());
    ASSERT_EQ(dial.prompter.messages.size(), 2u);
    for (const MessageRequest& m : dial.prompter.messages) {
        EXPECT_EQ(m.text, "Please select a connection!");
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
    dial.Click("CancelBtn");
    EXPECT_FALSE(dial.dialog.isVisible());
    EXPECT_EQ(dial.dialog.result(), QDialog::Rejected);
}

TEST(DlgPassword, AsksForAMaskedPasswordWithAnOptionalNote) {
    TDlgPassword dialog;
    EXPECT_EQ(dialog.windowTitle(), "Password");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    auto* password = dialog.findChild<QLineEdit*>("Password");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.focusWidget(), password);
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBtn")->text(), "OK");
    EXPECT_EQ(dialog.findChild<QPushButton*>("CancelBtn")->text(), "&Cancel");
    auto* note = dialog.findChild<QLabel*>("LabelNote");
    EXPECT_EQ(note->text(), "(nothing to disable protection)");

    dialog.SetNoteVisible(false);
    dialog.show();
    EXPECT_FALSE(note->isVisible());
    password->setText("sésame 1");
    dialog.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Password(), "sésame 1");
}

TEST(DlgNewFolder, GivesTheNameTyped) {
    TDlgNewFolder dialog;
    EXPECT_EQ(dialog.windowTitle(), "Create new folder");
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Enter the name for new &folder:");
    auto* edit = dialog.findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(dialog.focusWidget(), edit);
    edit->setText("Année 2030");
    EXPECT_EQ(dialog.Name(), "Année 2030");
}

// Both name questions give the edit back the focus when the dialog is
// activated again, each with its own names and texts.
TEST(NameDialogs, EachShowsItsTextsAndRefocusesTheNameOnActivation) {
    TDlgNewFolder folder;
    TDlgFavNewFolder group;
    const struct {
        TDlgAskName* dialog;
        const char* dialogName;
        const char* title;
        const char* caption;
        const char* editName;
    } cases[] = {
        {&folder, "DlgNewFolder", "Create new folder", "Enter the name for new &folder:", "Edit1"},
        {&group, "DlgFavNewFolder", "New favorites group",
         "Enter the name for new &group:", "EditNewFavFolder"},
    };
    for (const auto& c : cases) {
        TDlgAskName& dialog = *c.dialog;
        EXPECT_EQ(dialog.objectName(), c.dialogName);
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.findChild<QLabel*>()->text(), c.caption);
        auto* edit = dialog.findChild<QLineEdit*>(c.editName);
        ASSERT_NE(edit, nullptr) << c.editName;
        dialog.show();
        dialog.findChild<QPushButton*>("OKBtn")->setFocus();
        dialog.activateWindow();
        QApplication::processEvents();
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(&dialog, &activated);
        EXPECT_EQ(dialog.focusWidget(), edit) << c.dialogName;
        dialog.hide();
    }
}

TEST(AboutBox, ShowsThePictureAndVersionAndScrollsOnlyWhileShown) {
    TAboutBox about;
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
    EXPECT_TRUE(about.findChild<QLabel*>("Version")->text().contains(kProgramVersionText));
    auto* timer = about.findChild<QTimer*>("ScrollTimer");
    auto* text = about.findChild<QLabel*>("ScrollText");
    EXPECT_FALSE(timer->isActive());

    about.show();
    ASSERT_TRUE(timer->isActive());
    const int top = text->y();
    for (int tick = 0; tick < 5; ++tick)
        QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(text->y(), top - 5);

    about.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST(AboutBox, AClickOnThePictureOrThePanelCloses) {
    for (const char* target : {"ProgramIcon", "ScrollText", "PanelText"}) {
        TAboutBox about;
        about.show();
        QWidget* widget = about.findChild<QWidget*>(target);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                          widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        EXPECT_FALSE(about.isVisible()) << target;
        EXPECT_EQ(about.result(), QDialog::Accepted) << target;
    }
}

} // namespace
} // namespace karvelo
