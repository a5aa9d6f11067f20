// Commands that reach beyond the task lists: viewing a file in Lumetrix,
// the personal password that guards the servers' passwords, and the Help
// menu: help pages, tips, plans and links.
#include "dialogs/AboutBox.h"
#include "dialogs/DlgComingSoon.h"
#include "dialogs/DlgPassword.h"
#include "dialogs/DlgTipOfTheDay.h"
#include "dialogs/HelpContexts.h"
#include "dialogs/HelpTopic.h"
#include "icons/IconSet.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/FileViewer.h"
#include "mainwindow/LocalPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "model/ProgramVersion.h"
#include "platform/ProgramFolder.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QTabWidget>

namespace karvelo {
namespace {

constexpr const char* kRecommendation =
    "mailto:?subject=Get%20MP3%20and%20files%20FASTER&body=I%20download%20with%20Karvelo%2C%20"
    "a%20download%20manager%20that%20resumes%2C%20finds%20mirrors%20and%20runs%20on%20a%20"
    "schedule%3A%20https%3A%2F%2Fkarvelo.example%2F";

} // namespace

// Puts View and the Local page's go-to-disk action into the File menu, adds Password to Tools, and
// appends a new Help menu to the menu bar. It sets shared_.viewFile, which BuildTaskFileCommands
// uses as the point to insert Load and Save before, so this has to run first for those commands to
// land ahead of View.
void TLogoAppForm::BuildToolCommands(QMenu* file, QMenu* tools) {
    // Beside the other commands on files, before Send to Tray and Exit.
    QAction* before = file->findChild<QAction*>("FileHideApp");
    shared_.viewFile = new QAction(icons::Named("view"), tr("&View..."), this);
    shared_.viewFile->setObjectName("FileView");
    connect(shared_.viewFile, &QAction::triggered, this, &TLogoAppForm::FileViewExecute);
    file->insertActions(before, {shared_.viewFile, &localPage_->GoToDiskAction()});
    file->insertSeparator(before);
    QAction* password = tools->addAction(tr("&Password..."));
    password->setObjectName("ToolsPassword");
    // A lambda instead of the member pointer, so triggered's checked flag is not passed on as
    // toReveal; the call uses the parameter's default.
    connect(password, &QAction::triggered, this, [this] { ToolsPasswordExecute(); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("MenuHelp");
    // Adds a Help item with an object name and ties it to a member taking no arguments; it returns
    // the action so a caller can add more, as Context does with its shortcut.
    const auto item = [this, help](const char* name, const QString& caption,
                                   void (TLogoAppForm::*handler)()) {
        QAction* a = help->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // HelpContents is the platform's standard help key sequence.
    item("Context1", tr("&Context"), &TLogoAppForm::Context1Click)
        ->setShortcut(QKeySequence::HelpContents);
    item("Index1", tr("&Index"), &TLogoAppForm::Index1Click);
    item("Tipoftheday1", tr("&Tip of the Day..."), &TLogoAppForm::Tipoftheday1Click);
    help->addSeparator();
    QAction* tell = help->addAction(tr("&Tell Your Friends..."));
    tell->setObjectName("FileSend1");
    connect(tell, &QAction::triggered, this, [this] {
        // Only this link reports a failed launch; the web site item ignores ShellOpen's result.
        if (!ShellOpen(kRecommendation))
            prompter_.Error("I can't launch Your mail program!", "Error");
    });
    QAction* visit = help->addAction(tr("Visit Our &Web Site"));
    visit->setObjectName("Visit1");
    connect(visit, &QAction::triggered, this, [] { ShellOpen(kHomePage); });
    item("ComingSoon1", tr("Coming Soon..."), &TLogoAppForm::ComingSoon1Click);
    help->addSeparator();
    QAction* about = help->addAction(icons::Named("app"), tr("&About..."));
    about->setObjectName("HelpAbout1");
    connect(about, &QAction::triggered, this, [this] {
        // Shown with exec on the stack rather than through context_.runDialog like the other
        // dialogs, and destroyed when it returns.
        TAboutBox box(this);
        box.exec();
    });
}

// The file selected on the page shown (the Local page's), or the file of
// the selected task (a download's or an upload's local file), opens in
// Lumetrix.
void TLogoAppForm::FileViewExecute() {
    std::string path = CurrentPage().SelectedFile();
    // A file selected on the page wins; the selected task is looked at only when the page gives no
    // file, and with no task the command does nothing.
    if (path.empty()) {
        const TOptions* task = CurrentPage().SelectedTask();
        if (!task)
            return;
        if (!task->IsTransfer()) {
            prompter_.Error("Please select one of files from search engines on "
                            "your disk. Choose from menu \"Go to disk location\".",
                            "Unkown file");
            return;
        }
        // For a download or an upload, the task's local file is what is viewed.
        path = task->SaveToFile();
    }
    ViewFile(context_, prompter_, path);
}

// The personal password: checked before passwords are shown (from the
// options dialog), or set, changed or removed from the menu.
bool TLogoAppForm::ToolsPasswordExecute(bool toReveal) {
    // Runs one password dialog. An empty caption keeps the dialog's own prompt, and note shows the
    // dialog's note, which only the new-password step asks for. On cancel it returns false and
    // leaves typed as it was.
    const auto ask = [this](const QString& caption, const QString& label, bool note,
                            std::string& typed) {
        TDlgPassword dialog(this);
        if (!caption.isEmpty())
            dialog.SetPrompt(caption, label);
        dialog.SetNoteVisible(note);
        if (!context_.runDialog(dialog))
            return false;
        typed = dialog.Password();
        return true;
    };
    const auto notValid = [this] { prompter_.Error("It's not your valid password!", "Error"); };
    std::string typed;
    // Revealing only compares with the stored password. With no password stored, an empty entry
    // matches: "" equals "", so passwords are shown.
    if (toReveal) {
        if (!ask({}, {}, false, typed))
            return false;
        if (typed != settings_->Password()) {
            notValid();
            return false;
        }
        settings_->SetShowPasswords(true);
        alternates_->ApplyPasswordsShown();
        return true;
    }
    bool setNew = false;
    // An existing password is changed only after Yes; No or Cancel ends here.
    if (!settings_->Password().empty()) {
        if (prompter_.Message({"Do you want to change your  password?", "New password",
                               MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
            return false;
        // If this dialog is cancelled, setNew stays false, and since a password is stored the test
        // below is skipped and the call ends at the next step without change.
        if (ask(tr("Current password"), tr("Your current &password:"), false, typed)) {
            if (typed != settings_->Password()) {
                notValid();
                return false;
            }
            setNew = true;
        }
    }
    // With no password yet, the user is offered protection; the default button is No.
    if (!setNew && settings_->Password().empty())
        setNew =
            prompter_.Message({"Do you want to protect passwords (to servers)? They will be "
                               "visible only when you enter your personal password.",
                               "Protection", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::No, MsgIcon::Question}) == MsgButton::Yes;
    std::string confirmed;
    // Short-circuiting asks for confirmation only after a new password was entered, and cancelling
    // either dialog keeps the old setting.
    if (!setNew || !ask(tr("New password"), tr("Enter new &password:"), true, typed) ||
        !ask(tr("Confirm password"), tr("Please reenter your new &password:"), false, confirmed))
        return false;
    if (typed != confirmed) {
        prompter_.Message({"You haven't entered the same password twice!", "Error",
                           static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
                           MsgIcon::Warning});
        return false;
    }
    // Entering an empty password twice stores an empty one, which removes protection and leaves
    // the shown flag untouched. A non-empty one hides passwords at once, and the change is written
    // straight away.
    settings_->SetPassword(typed);
    if (!typed.empty())
        settings_->SetShowPasswords(false);
    alternates_->ApplyPasswordsShown();
    SaveSettings();
    return true;
}

// The help page of the page shown.
void TLogoAppForm::Context1Click() {
    ShowHelpTopic(CurrentPage().HelpContext());
}

void TLogoAppForm::Index1Click() {
    ShowHelpIndex();
}

// The tips shipped with the program; the box "Show tips at &startup" goes
// back into the settings.
void TLogoAppForm::Tipoftheday1Click() {
    // A missing tips file or one with no tips shows nothing.
    const std::vector<std::string> tips = ReadTips(ShippedDataFile("tips.txt").string());
    if (tips.empty())
        return;
    // Each showing starts at a tip of its own.
    const int first = QRandomGenerator::global()->bounded(static_cast<int>(tips.size()));
    TDlgTipOfTheDay dialog(tips, first, settings_->ShowTipOfTheDay(), this);
    context_.runDialog(dialog);
    // The settings are written only when the start-up box was changed.
    if (dialog.ShowAtStartup() != settings_->ShowTipOfTheDay()) {
        settings_->SetShowTipOfTheDay(dialog.ShowAtStartup());
        SaveSettings();
    }
}

void TLogoAppForm::ComingSoon1Click() {
    TDlgComingSoon dialog(this);
    context_.runDialog(dialog);
}

} // namespace karvelo
