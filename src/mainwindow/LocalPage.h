#pragma once

#include "mainwindow/Page.h"

#include <QObject>
#include <string>

class QAction;
class QMenu;
class QToolBar;

namespace karvelo {

class LocalFileView;
class PageHost;

// The Local page: a file manager of the download folders with its toolbar
// `TBarLocal`, its menu "&Local" and its commands on files and folders,
// and "G&o to Disk Location", which shows a task's file there. The shared
// Delete, Properties, Copy and Add to Running act on its files while it is
// shown. It is the context of its connections: nothing its widgets report
// reaches it once it is gone.
class LocalPage : public QObject, public Page {
    Q_OBJECT
public:
    // Makes the page's widgets and the File menu's "G&o to Disk Location";
    // its commands follow in BuildCommands, once the frame's menus stand.
    explicit LocalPage(PageHost& host);

    // The widgets, which the frame puts into the page's tab.
    LocalFileView& View() const { return *view_; }
    QAction& GoToDiskAction() const { return *goToHDD_; }
    // The toolbar, the menu before Help and the view's keys.
    void BuildCommands();
    // At start-up the page shows the working folder (else the home folder).
    void StartLocalPage();

    bool Applies(SharedCommand command) const override;
    void Run(SharedCommand command) override;
    void Entered(bool entered) override;
    void EnableCommands() override;
    int HelpContext() const override;
    std::string SelectedFile() const override;

    // The selected task of the page shown: its file (or, for a search, its
    // results) on this page.
    void FileGoToHDDExecute();
    void LocalMkDirExecute();
    void LocalUpExecute();
    void LocalRefreshExecute();
    void LocalFindExecute();
    void BtnOpenFolderClick();
    // To the trash when the settings say so, unless forGood (Shift+Delete).
    void LocalDeleteExecute(bool forGood);
    void LocalCopyExecute();
    void EditCut1Execute();
    void EditPaste1Execute();
    void LocalPropertiesExecute();
    // "Add to &Running": a task file is loaded, another file becomes a new
    // upload.
    void LocalToRunExecute();
    // A double click on a file.
    void ListLocalDblClick(const std::string& path);

private:
    bool Shown() const;
    void PasteLocalFiles();

    PageHost& host_;
    LocalFileView* view_;
    QAction* goToHDD_;
    QToolBar* tbarLocal_ = nullptr;
    QMenu* menuLocal_ = nullptr;
    QAction* localUp_ = nullptr;
    QAction* editCut_ = nullptr;
    QAction* editPaste_ = nullptr;
};

} // namespace karvelo
