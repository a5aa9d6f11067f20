// The Local page: a file manager of the download folders with its toolbar
// and menu, its commands on files and folders, and "G&o to Disk Location",
// which shows a task's file there.
#include "mainwindow/LocalPage.h"

#include "dialogs/DlgFileProperties.h"
#include "dialogs/DlgNewFolder.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/HelpContexts.h"
#include "engine/SearchFileName.h"
#include "icons/IconSet.h"
#include "mainwindow/FileViewer.h"
#include "mainwindow/LocalFileView.h"
#include "mainwindow/LocalPageFiles.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/WindowContext.h"
#include "model/Options.h"
#include "model/Text.h"
#include "platform/Prompter.h"
#include "platform/desktop/ShellOpen.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <functional>

namespace karvelo {
namespace fs = std::filesystem;
namespace {

bool IsTaskFile(const std::string& path) {
    return LowerCase(fs::path(path).extension().string()) == ".kvt";
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

LocalPage::LocalPage(PageHost& host)
    : host_(host), view_(new LocalFileView),
      goToHDD_(
          new QAction(icons::Named("open-folder"), tr("G&o to Disk Location"), &host.Frame())) {
    goToHDD_->setObjectName("FileGoToHDD");
    connect(goToHDD_, &QAction::triggered, this, &LocalPage::FileGoToHDDExecute);
    connect(view_, &LocalFileView::selectionChanged, this, [this] { host_.EnableCommands(); });
    connect(view_, &LocalFileView::folderChanged, this, [this] { host_.EnableCommands(); });
    connect(view_, &LocalFileView::fileActivated, this,
            [this](const QString& path) { ListLocalDblClick(path.toStdString()); });
    connect(&view_->OpenFolderButton(), &QToolButton::clicked, this,
            &LocalPage::BtnOpenFolderClick);
}

// The page's toolbar `TBarLocal` and menu "&Local", shown while the page is;
// the shared Delete, Properties, Copy and Add to Running act on its files
// there. Its keys work in the view (Backspace anywhere on the page but in
// its text boxes).
void LocalPage::BuildCommands() {
    QMainWindow& frame = host_.Frame();
    const SharedActions& shared = host_.Shared();
    const auto action = [this, &frame](const char* name, const QString& caption, const QIcon& icon,
                                       std::function<void()> handler) {
        auto* a = new QAction(icon, caption, &frame);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    QStyle* look = frame.style();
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
                           [this] { view_->RxSpeedButton6Click(); });
    editCut_ = action("EditCut1", tr("Cu&t"), icons::Named("cut"), [this] { EditCut1Execute(); });
    editPaste_ =
        action("EditPaste1", tr("&Paste"), icons::Named("paste"), [this] { EditPaste1Execute(); });
    const QList<QAction*> fileCommands{editCut_, shared.editCopy, editPaste_, shared.generalDelete,
                                       shared.editProperties};
    const QList<QAction*> runCommands{shared.moveToRun, shared.viewFile};

    menuLocal_ = host_.AddPageMenu("MenuLocal", tr("&Local"));
    menuLocal_->addActions({mkDir, localUp_, refresh, find, openFolder, tree});
    menuLocal_->addSeparator();
    menuLocal_->addActions(fileCommands);
    menuLocal_->addSeparator();
    menuLocal_->addActions(runCommands);
    menuLocal_->menuAction()->setVisible(false);

    tbarLocal_ = frame.addToolBar(QStringLiteral("TBarLocal"));
    tbarLocal_->setObjectName("TBarLocal");
    tbarLocal_->setMovable(false);
    tbarLocal_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbarLocal_->setIconSize(QSize(24, 24));
    tbarLocal_->addActions({mkDir, localUp_, refresh, find});
    tbarLocal_->addSeparator();
    tbarLocal_->addActions(fileCommands);
    tbarLocal_->addSeparator();
    tbarLocal_->addActions(runCommands);
    tbarLocal_->hide();

    QTreeView& list = view_->ListLocal();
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
    key(view_, QKeySequence(Qt::Key_Backspace), Qt::WidgetWithChildrenShortcut,
        [this] { LocalUpExecute(); });
    key(&list, QKeySequence(Qt::Key_Delete), Qt::WidgetShortcut,
        [this] { LocalDeleteExecute(false); });
    key(&list, QKeySequence(Qt::SHIFT | Qt::Key_Delete), Qt::WidgetShortcut,
        [this] { LocalDeleteExecute(true); });
    key(&list, QKeySequence(Qt::Key_F2), Qt::WidgetShortcut, [this] { view_->RenameSelected(); });
    key(&list, QKeySequence::SelectAll, Qt::WidgetShortcut, [this] { view_->SelectAllOrNone(); });
    key(&list, QKeySequence::Cut, Qt::WidgetShortcut, [this] { EditCut1Execute(); });
    key(&list, QKeySequence::Copy, Qt::WidgetShortcut, [this] { LocalCopyExecute(); });
    key(&list, QKeySequence::Paste, Qt::WidgetShortcut, [this] { EditPaste1Execute(); });
    key(&list, QKeySequence::Find, Qt::WidgetShortcut, [this] { LocalFindExecute(); });
    key(&list, QKeySequence::Refresh, Qt::WidgetShortcut, [this] { LocalRefreshExecute(); });
}

void LocalPage::StartLocalPage() {
    if (!view_->ShowFolder(Q(host_.Settings().WorkDir())))
        view_->ShowFolder(QDir::homePath());
}

bool LocalPage::Shown() const {
    return &host_.CurrentPage() == this;
}

// Of the shared commands, New does nothing here.
bool LocalPage::Applies(SharedCommand command) const {
    return command != SharedCommand::New;
}

void LocalPage::Run(SharedCommand command) {
    switch (command) {
    case SharedCommand::Delete:
        LocalDeleteExecute(false);
        return;
    case SharedCommand::Properties:
        LocalPropertiesExecute();
        return;
    case SharedCommand::CopyUrl:
        LocalCopyExecute();
        return;
    case SharedCommand::Paste:
        PasteLocalFiles();
        return;
    case SharedCommand::AddToRunning:
        LocalToRunExecute();
        return;
    case SharedCommand::New:
        return;
    }
}

// Entering the page shows its toolbar and menu, and Copy copies files;
// leaving it gives Copy back its address.
void LocalPage::Entered(bool entered) {
    const SharedActions& shared = host_.Shared();
    tbarLocal_->setVisible(entered);
    menuLocal_->menuAction()->setVisible(entered);
    shared.editCopy->setText(entered ? tr("&Copy") : tr("&Copy URL"));
    goToHDD_->setEnabled(!entered);
    if (entered)
        view_->ListLocal().setFocus();
    else
        shared.viewFile->setEnabled(true);
}

// The commands follow the selected entry: none, a folder, or a file.
void LocalPage::EnableCommands() {
    const SharedActions& shared = host_.Shared();
    const LocalCommandState state = LocalCommandsFor(view_->Selection());
    shared.generalDelete->setEnabled(state.deleteEntries);
    shared.editProperties->setEnabled(state.properties);
    shared.editCopy->setEnabled(state.copy);
    editCut_->setEnabled(state.copy);
    shared.moveToRun->setEnabled(state.addToRunning);
    shared.viewFile->setEnabled(state.view);
    localUp_->setEnabled(!view_->AtRoot());
    const auto paths = view_->SelectedPaths();
    host_.ShowStatus(paths.empty() ? view_->Folder() : Q(paths.front()));
}

int LocalPage::HelpContext() const {
    return help::kLocalPage;
}

std::string LocalPage::SelectedFile() const {
    const std::vector<std::string> selected = view_->SelectedPaths();
    if (selected.empty() || view_->Selection() != LocalSelection::File)
        return {};
    return selected.front();
}

// The selected task's file (or, for a search, its results) on the page.
void LocalPage::FileGoToHDDExecute() {
    const TOptions* task = host_.CurrentPage().SelectedTask();
    if (!task)
        return;
    Prompter& prompter = host_.Prompts();
    std::error_code ec;
    if (task->IsTransfer()) {
        const fs::path file(task->SaveToFile());
        const bool exists = fs::exists(file, ec);
        if (!exists)
            prompter.Error("File " + file.string() + " doesn't exist!", "Error");
        if (fs::is_directory(file.parent_path(), ec))
            view_->ShowFolder(Q(file.parent_path().string()),
                              exists ? Q(file.filename().string()) : QString());
    } else if (task->IsSearch()) {
        // The folder in which the task's search keeps its results.
        const fs::path results(SearchFilePath(*task));
        view_->ShowFolder(Q(results.parent_path().string()));
        if (!fs::exists(results, ec))
            prompter.Error("Folder " + results.string() + " doesn't exist!", "Error");
        else
            view_->SelectEntry(Q(results.filename().string()));
    }
    host_.ShowPage(kLocal);
}

// "Create new folder": the name typed, with missing folders on the way.
void LocalPage::LocalMkDirExecute() {
    TDlgNewFolder dialog(&host_.Frame());
    if (!host_.Context().runDialog(dialog))
        return;
    const std::string name = Trimmed(dialog.Name());
    if (name.empty())
        return;
    const fs::path folder = fs::path(view_->Folder().toStdString()) / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        host_.Prompts().Error("I can't create folder " + folder.string(), "Error creating folder");
        return;
    }
    view_->SelectEntry(Q(fs::path(name).begin()->string()));
    view_->ListLocal().setFocus();
}

// The parent folder, with the folder just left selected; "/" stays.
void LocalPage::LocalUpExecute() {
    if (!Shown() || view_->AtRoot())
        return;
    const fs::path folder(view_->Folder().toStdString());
    view_->ShowFolder(Q(folder.parent_path().string()), Q(folder.filename().string()));
}

void LocalPage::LocalRefreshExecute() {
    view_->Refresh();
}

// Finding is a name filter on the view: the find box above it.
void LocalPage::LocalFindExecute() {
    view_->ShowFind();
}

// The folder in the desktop's file manager.
void LocalPage::BtnOpenFolderClick() {
    ShellOpen(view_->Folder().toStdString());
}

// The selected entries go to the trash (when the settings say so), or,
// after the question, for good; the first that cannot be removed stops.
void LocalPage::LocalDeleteExecute(bool forGood) {
    const std::vector<std::string> paths = view_->SelectedPaths();
    if (paths.empty())
        return;
    Prompter& prompter = host_.Prompts();
    const bool toTrash = host_.Settings().RecycledDel() && !forGood;
    if (!toTrash &&
        prompter.Message({"Do you wish to delete the selected files and folders for good? They "
                          "will not go to the trash.",
                          "Delete", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                          MsgButton::Cancel, MsgIcon::Question}) != MsgButton::Yes)
        return;
    for (const std::string& path : paths) {
        if (!DeleteEntry(path, toTrash)) {
            prompter.Error("I can't delete file " + path, "Error");
            break;
        }
    }
    view_->ListLocal().setFocus();
}

void LocalPage::LocalCopyExecute() {
    const std::vector<std::string> paths = view_->SelectedPaths();
    if (!paths.empty())
        QGuiApplication::clipboard()->setMimeData(FileClipboardData({paths, false}));
}

void LocalPage::EditCut1Execute() {
    const std::vector<std::string> paths = view_->SelectedPaths();
    if (!paths.empty())
        QGuiApplication::clipboard()->setMimeData(FileClipboardData({paths, true}));
}

// Files on the clipboard are copied (or moved, after a cut) into the folder
// shown; on the Running and Finished pages Paste makes a new download.
void LocalPage::EditPaste1Execute() {
    host_.CurrentPage().Run(SharedCommand::Paste);
}

void LocalPage::PasteLocalFiles() {
    const ClipboardFiles files = FilesOnClipboard(QGuiApplication::clipboard()->mimeData());
    if (files.paths.empty())
        return;
    const std::string folder = view_->Folder().toStdString();
    const PasteResult pasted = PasteEntries(files, folder);
    if (!pasted.failed.empty())
        host_.Prompts().Error((files.cut ? "I can't move file " : "I can't copy file ") +
                                  pasted.failed + " to " + folder,
                              "Error");
    else if (files.cut && !pasted.placed.empty())
        QGuiApplication::clipboard()->clear(); // the files are no longer where it says
    if (!pasted.placed.empty())
        view_->SelectEntry(Q(fs::path(pasted.placed.back()).filename().string()));
}

void LocalPage::LocalPropertiesExecute() {
    const std::vector<std::string> paths = view_->SelectedPaths();
    if (paths.empty())
        return;
    TDlgFileProperties dialog(paths.front(), &host_.Frame());
    host_.Context().runDialog(dialog);
}

// A task file is loaded as a task list; any other file becomes a new
// upload in the task dialog; a folder cannot be sent.
void LocalPage::LocalToRunExecute() {
    const std::vector<std::string> paths = view_->SelectedPaths();
    if (paths.empty())
        return;
    const std::string& path = paths.front();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        host_.Prompts().Error("I can't deal with a drectory! Please select a file.", "Error");
        return;
    }
    if (IsTaskFile(path)) {
        host_.LoadTaskFile(path);
        return;
    }
    TOptions& settings = host_.Settings();
    TDlgRunProperties dialog(settings, host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(settings);
    dialog.ShowAsUpload(path, fs::path(path).filename().string());
    if (!host_.AcceptedNewTask(dialog))
        return;
    host_.AddNewTask(dialog.OwnOptions(), true);
    host_.ShowPage(kRunning);
}

// A task file opens as a task list; another file is viewed in Lumetrix,
// which only shows it: a downloaded file is never run from here.
void LocalPage::ListLocalDblClick(const std::string& path) {
    if (IsTaskFile(path))
        host_.LoadTaskFile(path);
    else
        ViewFile(host_.Context(), host_.Prompts(), path);
}

} // namespace karvelo
