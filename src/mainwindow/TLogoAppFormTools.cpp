// Commands that reach beyond the task lists: viewing a task's file in
// Lumetrix, the personal password that guards the servers' passwords, and
// the Help menu's links.
#include "dialogs/AboutBox.h"
#include "dialogs/DlgPassword.h"
#include "icons/IconSet.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/TLogoAppForm.h"
#include "model/ProgramVersion.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <filesystem>

namespace karvelo {
namespace {

constexpr const char* kRecommendation =
    "mailto:?subject=Get%20MP3%20and%20files%20FASTER&body=I%20download%20with%20Karvelo%2C%20"
    "a%20download%20manager%20that%20resumes%2C%20finds%20mirrors%20and%20runs%20on%20a%20"
    "schedule%3A%20https%3A%2F%2Fkarvelo.example%2F";

MessageRequest ErrorMessage(std::string text, std::string title) {
    return {std::move(text), std::move(title), static_cast<uint32_t>(MsgButton::Ok),
            MsgButton::None, MsgIcon::Error};
}

} // namespace

void TLogoAppForm::BuildToolCommands(QMenu* file, QMenu* tools) {
    viewFile_ = file->addAction(icons::Named("view"), tr("&View..."));
    viewFile_->setObjectName("FileView");
    connect(viewFile_, &QAction::triggered, this, &TLogoAppForm::FileViewExecute);
    QAction* password = tools->addAction(tr("&Password..."));
    password->setObjectName("ToolsPassword");
    connect(password, &QAction::triggered, this, [this] { ToolsPasswordExecute(); });
    viewerLauncher_ = [](const std::string& program, const std::string& path) {
        return QProcess::startDetached(QString::fromStdString(program),
                                       {QString::fromStdString(path)});
    };

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("MenuHelp");
    QAction* tell = help->addAction(tr("&Tell Your Friends..."));
    tell->setObjectName("FileSend1");
    connect(tell, &QAction::triggered, this, [this] {
        if (!ShellOpen(kRecommendation))
            prompter_.Message(ErrorMessage("I can't launch Your mail program!", "Error"));
    });
    QAction* visit = help->addAction(tr("Visit Our &Web Site"));
    visit->setObjectName("Visit1");
    connect(visit, &QAction::triggered, this, [] { ShellOpen(kHomePage); });
    help->addSeparator();
    QAction* about = help->addAction(icons::Named("app"), tr("&About..."));
    about->setObjectName("HelpAbout1");
    connect(about, &QAction::triggered, this, [this] {
        TAboutBox box(this);
        box.exec();
    });
}

// The file of the selected task (a download's or an upload's local file)
// opens in Lumetrix, which lies beside this program.
void TLogoAppForm::FileViewExecute() {
    const TOptions* task = nullptr;
    if (TaskListView* list = CurrentList(); list && !list->SelectedRows().empty())
        task = list->TaskAt(list->SelectedRows().front());
    else if (pageControl_->currentIndex() == 2 && !listFavourites_->SelectedRows().empty())
        task = listFavourites_->TaskAt(listFavourites_->SelectedRows().front());
    if (!task)
        return;
    if (!task->IsTransfer()) {
        prompter_.Message(ErrorMessage("Please select one of files from search engines on your "
                                       "disk. Choose from menu \"Go to disk location\".",
                                       "Unkown file"));
        return;
    }
    const std::string path = task->SaveToFile();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        prompter_.Message(ErrorMessage("File " + path + " doesn't exist!", "Invalid filename"));
        return;
    }
    // The path is one argument of its own: no shell reads it.
    const std::string viewer = QCoreApplication::applicationDirPath().toStdString() + "/lumetrix";
    viewerLauncher_(viewer, path);
}

// The personal password: checked before passwords are shown (from the
// options dialog), or set, changed or removed from the menu.
bool TLogoAppForm::ToolsPasswordExecute(bool toReveal) {
    const auto ask = [this](const QString& caption, const QString& label, bool note,
                            std::string& typed) {
        TDlgPassword dialog(this);
        if (!caption.isEmpty())
            dialog.SetPrompt(caption, label);
        dialog.SetNoteVisible(note);
        if (!runDialog_(dialog))
            return false;
        typed = dialog.Password();
        return true;
    };
    const auto notValid = [this] {
        prompter_.Message(ErrorMessage("It's not your valid password!", "Error"));
    };
    std::string typed;
    if (toReveal) {
        if (!ask({}, {}, false, typed))
            return false;
        if (typed != settings_->Password()) {
            notValid();
            return false;
        }
        settings_->SetShowPasswords(true);
        return true;
    }
    bool setNew = false;
    if (!settings_->Password().empty()) {
        if (prompter_.Message({"Do you want to change your  password?", "New password",
                               MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
            return false;
        if (ask(tr("Current password"), tr("Your current &password:"), false, typed)) {
            if (typed != settings_->Password()) {
                notValid();
                return false;
            }
            setNew = true;
        }
    }
    if (!setNew && settings_->Password().empty())
        setNew =
            prompter_.Message({"Do you want to protect passwords (to servers)? They will be "
                               "visible only when you enter your personal password.",
                               "Protection", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                               MsgButton::No, MsgIcon::Question}) == MsgButton::Yes;
    std::string confirmed;
    if (!setNew || !ask(tr("New password"), tr("Enter new &password:"), true, typed) ||
        !ask(tr("Confirm password"), tr("Please reenter your new &password:"), false, confirmed))
        return false;
    if (typed != confirmed) {
        prompter_.Message({"You haven't entered the same password twice!", "Error",
                           static_cast<uint32_t>(MsgButton::Ok), MsgButton::None,
                           MsgIcon::Warning});
        return false;
    }
    settings_->SetPassword(typed);
    if (!typed.empty())
        settings_->SetShowPasswords(false);
    SaveSettings();
    return true;
}

} // namespace karvelo
