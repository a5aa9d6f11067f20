// The Local page: a file manager of the download folders with its toolbar
// and menu, its commands on files and folders, and "G&o to Disk Location",
// which shows a task's file there.
#include "dialogs/DlgFileProperties.h"
#include "dialogs/DlgNewFolder.h"
#include "dialogs/DlgRunProperties.h"
#include "engine/SearchFileName.h"
#include "icons/IconSet.h"
#include "mainwindow/LocalPage.h"
#include "mainwindow/LocalPageFiles.h"
#include "mainwindow/TLogoAppForm.h"
#include "model/Text.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>

namespace karvelo {
namespace fs = std::filesystem;
namespace {

void Error(Prompter& prompter, std::string text, std::string title) {
    prompter.Error(std::move(text), std::move(title));
}

bool IsTaskFile(const std::string& path) {
    return LowerCase(fs::path(path).extension().string()) == ".kvt";
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QWidget* TLogoAppForm::BuildLocalPage() {
    localPage_ = new LocalPage;
    QObject* life = localLife_.get();
    connect(localPage_, &LocalPage::selectionChanged, life, [this] { EnableCommands(); });
    connect(localPage_, &LocalPage::folderChanged, life, [this] { EnableCommands(); });
    connect(localPage_, &LocalPage::fileActivated, life,
            [this](const QString& path) { ListLocalDblClick(path.toStdString()); });
    connect(&localPage_->OpenFolderButton(), &QToolButton::clicked, life,
            [this] { BtnOpenFolderClick(); });
    return localPage_;
}

// The page's toolbar `TBarLocal` and menu "&Local", shown while the page is;
// the shared Delete, Properties, Copy and Add to Running act on its files
// there. Its keys work in the view (Backspace anywhere on the page but in
// its text boxes).
void TLogoAppForm::BuildLocalCommands() {
    const auto action = [this](const char* name, const QString& caption, const QIcon& icon,
                               std::function<void()> handler) {
        auto* a = new QAction(icon, caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    QStyle* look = style();
    QAction* mkDir =
        action("LocalMkDir", tr("&New Folder..."),
               look->standardIcon(QStyle::SP_FileDialogNewFolder), [this] { LocalMkDirExecute(); });
    localUp_ = action("LocalUp", tr("&Up"), look->standardIcon(QStyle::SP_FileDialogToParent),
                      [this] { LocalUpExecute(); });
    QAction* refresh =
        action("LocalRefresh", tr("Re&fresh"), look->standardIcon(QStyle::SP_BrowserReload),
               [this] { LocalRefreshExecute(); });
    QAction* find =
        action("LocalFind", tr("F&ind..."), look->standardIcon(QStyle::SP_FileDialogContentsView),
               [this] { LocalFindExecute(); });
    QAction* openFolder =
        action("LocalOpenFolder", tr("&Open Folder"), look->standardIcon(QStyle::SP_DirLinkIcon),
               [this] { BtnOpenFolderClick(); });
    QAction* tree = action("LocalTree", tr("Folder &Tree"), look->standardIcon(QStyle::SP_DirIcon),
                           [this] { localPage_->RxSpeedButton6Click(); });
    editCut_ = action("EditCut1", tr("Cu&t"), icons::Named("cut"), [this] { EditCut1Execute(); });
    editPaste_ =
        action("EditPaste1", tr("&Paste"), icons::Named("paste"), [this] { EditPaste1Execute(); });

    menuLocal_ = AddPageMenu("MenuLocal", tr("&Local"));
    menuLocal_->addActions({mkDir, localUp_, refresh, find, openFolder, tree});
    menuLocal_->addSeparator();
    menuLocal_->addActions({editCut_, editCopy_, editPaste_, generalDelete_, editProperties_});
    menuLocal_->addSeparator();
    menuLocal_->addActions({moveToRun_, viewFile_});
    menuLocal_->menuAction()->setVisible(false);

    tbarLocal_ = addToolBar(QStringLiteral("TBarLocal"));
    tbarLocal_->setObjectName("TBarLocal");
    tbarLocal_->setMovable(false);
    tbarLocal_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbarLocal_->setIconSize(QSize(24, 24));
    tbarLocal_->addActions({mkDir, localUp_, refresh, find});
    tbarLocal_->addSeparator();
    tbarLocal_->addActions({editCut_, editCopy_, editPaste_, generalDelete_, editProperties_});
    tbarLocal_->addSeparator();
    tbarLocal_->addActions({moveToRun_, viewFile_});
    tbarLocal_->hide();

    const auto onPage = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] {
            if (OnPage(kLocal))
                handler();
        };
    };
    connect(moveToRun_, &QAction::triggered, this, onPage([this] { LocalToRunExecute(); }));
    connect(editProperties_, &QAction::triggered, this,
            onPage([this] { LocalPropertiesExecute(); }));

    QTreeView& list = localPage_->ListLocal();
    // A right click on the view opens the page's menu.
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list, &QWidget::customContextMenuRequested, this, [this, &list](const QPoint& at) {
        menuLocal_->popup(list.viewport()->mapToGlobal(at));
    });
    const auto key = [this](QWidget* widget, QKeySequence keys, Qt::ShortcutContext context,
                            std::function<void()> handler) {
        auto* shortcut = new QShortcut(keys, widget);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, this, std::move(handler));
    };
    key(localPage_, QKeySequence(Qt::Key_Backspace), Qt::WidgetWithChildrenShortcut,
        [this] { LocalUpExecute(); });
    key(&list, QKeySequence(Qt::Key_Delete), Qt::WidgetShortcut,
        [this] { LocalDeleteExecute(false); });
    key(&list, QKeySequence(Qt::SHIFT | Qt::Key_Delete), Qt::WidgetShortcut,
        [this] { LocalDeleteExecute(true); });
    key(&list, QKeySequence(Qt::Key_F2), Qt::WidgetShortcut,
        [this] { localPage_->RenameSelected(); });
    key(&list, QKeySequence::SelectAll, Qt::WidgetShortcut,
        [this] { localPage_->SelectAllOrNone(); });
    key(&list, QKeySequence::Cut, Qt::WidgetShortcut, [this] { EditCut1Execute(); });
    key(&list, QKeySequence::Copy, Qt::WidgetShortcut, [this] { LocalCopyExecute(); });
    key(&list, QKeySequence::Paste, Qt::WidgetShortcut, [this] { EditPaste1Execute(); });
    key(&list, QKeySequence::Find, Qt::WidgetShortcut, [this] { LocalFindExecute(); });
    key(&list, QKeySequence::Refresh, Qt::WidgetShortcut, [this] { LocalRefreshExecute(); });
}

// At start-up the page shows the working folder (else the home folder).
void TLogoAppForm::StartLocalPage() {
    if (!localPage_->ShowFolder(Q(settings_->WorkDir())))
        localPage_->ShowFolder(QDir::homePath());
}

// Entering the page shows its toolbar and menu, and Copy copies files;
// leaving it gives Copy back its address.
void TLogoAppForm::TabLocalEnter(bool entered) {
    tbarLocal_->setVisible(entered);
    menuLocal_->menuAction()->setVisible(entered);
    editCopy_->setText(entered ? tr("&Copy") : tr("&Copy URL"));
    goToHDD_->setEnabled(!entered);
    if (entered)
        localPage_->ListLocal().setFocus();
    else
        viewFile_->setEnabled(true);
}

// The commands follow the selected entry: none, a folder, or a file.
void TLogoAppForm::EnableLocalCommands() {
    const LocalCommandState state = LocalCommandsFor(localPage_->Selection());
    generalDelete_->setEnabled(state.deleteEntries);
    editProperties_->setEnabled(state.properties);
    editCopy_->setEnabled(state.copy);
    editCut_->setEnabled(state.copy);
    moveToRun_->setEnabled(state.addToRunning);
    viewFile_->setEnabled(state.view);
    localUp_->setEnabled(!localPage_->AtRoot());
    const auto paths = localPage_->SelectedPaths();
    statusText_->setText(paths.empty() ? localPage_->Folder() : Q(paths.front()));
}

// The selected task's file (or, for a search, its results) on the page.
void TLogoAppForm::FileGoToHDDExecute() {
    const TOptions* task = SelectedTaskOfPage();
    if (!task)
        return;
    std::error_code ec;
    if (task->IsTransfer()) {
        const fs::path file(task->SaveToFile());
        const bool exists = fs::exists(file, ec);
        if (!exists)
            Error(prompter_, "File " + file.string() + " doesn't exist!", "Error");
        if (fs::is_directory(file.parent_path(), ec))
            localPage_->ShowFolder(Q(file.parent_path().string()),
                                   exists ? Q(file.filename().string()) : QString());
    } else if (task->IsSearch()) {
        // The folder in which the task's search keeps its results.
        const fs::path results(SearchFilePath(*task));
        localPage_->ShowFolder(Q(results.parent_path().string()));
        if (!fs::exists(results, ec))
            Error(prompter_, "Folder " + results.string() + " doesn't exist!", "Error");
        else
            localPage_->SelectEntry(Q(results.filename().string()));
    }
    ShowPage(kLocal);
}

// "Create new folder": the name typed, with missing folders on the way.
void TLogoAppForm::LocalMkDirExecute() {
    TDlgNewFolder dialog(this);
    if (!context_.runDialog(dialog))
        return;
    const std::string name = Trimmed(dialog.Name());
    if (name.empty())
        return;
    const fs::path folder = fs::path(localPage_->Folder().toStdString()) / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        Error(prompter_, "I can't create folder " + folder.string(), "Error creating folder");
        return;
    }
    localPage_->SelectEntry(Q(fs::path(name).begin()->string()));
    localPage_->ListLocal().setFocus();
}

// The parent folder, with the folder just left selected; "/" stays.
void TLogoAppForm::LocalUpExecute() {
    if (!OnPage(kLocal) || localPage_->AtRoot())
        return;
    const fs::path folder(localPage_->Folder().toStdString());
    localPage_->ShowFolder(Q(folder.parent_path().string()), Q(folder.filename().string()));
}

void TLogoAppForm::LocalRefreshExecute() {
    localPage_->Refresh();
}

// Finding is a name filter on the view: the find box above it.
void TLogoAppForm::LocalFindExecute() {
    localPage_->ShowFind();
}

// The folder in the desktop's file manager.
void TLogoAppForm::BtnOpenFolderClick() {
    ShellOpen(localPage_->Folder().toStdString());
}

// The selected entries go to the trash (when the settings say so), or,
// after the question, for good; the first that cannot be removed stops.
void TLogoAppForm::LocalDeleteExecute(bool forGood) {
    const std::vector<std::string> paths = localPage_->SelectedPaths();
    if (paths.empty())
        return;
    const bool toTrash = settings_->RecycledDel() && !forGood;
    if (!toTrash &&
        prompter_.Message({"Do you wish to delete the selected files and folders for good? They "
                           "will not go to the trash.",
                           "Delete", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                           MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
        return;
    for (const std::string& path : paths) {
        if (!DeleteEntry(path, toTrash)) {
            Error(prompter_, "I can't delete file " + path, "Error");
            break;
        }
    }
    localPage_->ListLocal().setFocus();
}

void TLogoAppForm::LocalCopyExecute() {
    const std::vector<std::string> paths = localPage_->SelectedPaths();
    if (!paths.empty())
        QGuiApplication::clipboard()->setMimeData(FileClipboardData({paths, false}));
}

void TLogoAppForm::EditCut1Execute() {
    const std::vector<std::string> paths = localPage_->SelectedPaths();
    if (!paths.empty())
        QGuiApplication::clipboard()->setMimeData(FileClipboardData({paths, true}));
}

// Files on the clipboard are copied (or moved, after a cut) into the folder
// shown; on the Running and Finished pages Paste makes a new download.
void TLogoAppForm::EditPaste1Execute() {
    CurrentPage().Run(SharedCommand::Paste);
}

void TLogoAppForm::PasteLocalFiles() {
    const ClipboardFiles files = FilesOnClipboard(QGuiApplication::clipboard()->mimeData());
    if (files.paths.empty())
        return;
    const PasteResult pasted = PasteEntries(files, localPage_->Folder().toStdString());
    if (!pasted.failed.empty())
        Error(prompter_,
              (files.cut ? "I can't move file " : "I can't copy file ") + pasted.failed + " to " +
                  localPage_->Folder().toStdString(),
              "Error");
    else if (files.cut && !pasted.placed.empty())
        QGuiApplication::clipboard()->clear(); // the files are no longer where it says
    if (!pasted.placed.empty())
        localPage_->SelectEntry(Q(fs::path(pasted.placed.back()).filename().string()));
}

void TLogoAppForm::LocalPropertiesExecute() {
    const std::vector<std::string> paths = localPage_->SelectedPaths();
    if (paths.empty())
        return;
    TDlgFileProperties dialog(paths.front(), this);
    context_.runDialog(dialog);
}

// A task file is loaded as a task list; any other file becomes a new
// upload in the task dialog; a folder cannot be sent.
void TLogoAppForm::LocalToRunExecute() {
    const std::vector<std::string> paths = localPage_->SelectedPaths();
    if (paths.empty())
        return;
    const std::string& path = paths.front();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        Error(prompter_, "I can't deal with a drectory! Please select a file.", "Error");
        return;
    }
    if (IsTaskFile(path)) {
        launch_.pendingTaskFile = path;
        DownlLoadListExecute();
        return;
    }
    TDlgRunProperties dialog(*settings_, prompter_, this);
    OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(*settings_);
    dialog.ShowAsUpload(path, fs::path(path).filename().string());
    if (!AcceptedNewTask(dialog))
        return;
    AddNewTask(dialog.OwnOptions(), true);
    ShowPage(kRunning);
}

// A task file opens as a task list; another file is viewed in Lumetrix,
// which only shows it: a downloaded file is never run from here.
void TLogoAppForm::ListLocalDblClick(const std::string& path) {
    if (IsTaskFile(path)) {
        launch_.pendingTaskFile = path;
        DownlLoadListExecute();
    } else {
        ViewFile(path);
    }
}

} // namespace karvelo
