/*
 * Builds and runs the main window. The constructor creates the pages, menus and actions, tab
 * pages, toolbars, status marks, tray icon and timers in a fixed order, then runs FormCreate and
 * starts the dispatch timer and the dial-up service. The window serves as the PageHost of its
 * pages: through it they reach the lists, dispatcher, prompter and shared actions. Each shared
 * command goes to whichever page is current. A change of tab tells every page whether it is the
 * shown one, updates Info, selects a first row if needed and enables the commands again. The tray
 * icon, messages from other instances and close events decide when the window is shown, hidden or
 * closed.
 */
#include "mainwindow/TLogoAppForm.h"

#include "core/TaskRules.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgResumeDelete.h"
#include "dialogs/DlgRunProperties.h"
#include "dialogs/DlgScheduleAll.h"
#include "dialogs/StoredColours.h"
#include "engine/RemoveFile.h"
#include "engine/SearchFileName.h"
#include "icons/IconSet.h"
#include "mainwindow/DialUpService.h"
#include "mainwindow/FavouritesPage.h"
#include "mainwindow/FinishActions.h"
#include "mainwindow/FinishedPage.h"
#include "mainwindow/GuiWait.h"
#include "mainwindow/LocalFileView.h"
#include "mainwindow/LocalPage.h"
#include "mainwindow/NewTasks.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TSplashForm.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListModel.h"
#include "mainwindow/TaskListView.h"
#include "model/DateTime.h"
#include "platform/desktop/Autostart.h"
#include "platform/desktop/Trash.h"
#include "tools/RepairZipCommand.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace karvelo {
namespace {

// The dispatch timer fires every 30000 ms, that is every 30 seconds, and calls ChkThreadsExecute.
constexpr int kDispatchInterval = 30000;
// The splash window stays up at least this long from the window's creation.
constexpr qint64 kSplashMinimumMs = 1400;

// A page of the page control holding one widget that fills it.
QWidget* TabPage(const QString& name, QWidget* content) {
    // The page is created without a parent; addTab reparents it into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // A null content leaves the tab page empty.
    if (content)
        layout->addWidget(content);
    return page;
}

// Ticked menu items show a check mark: beside an icon the style marks the
// state only with a faint frame, so the menus leave those icons out (the
// toolbars keep them).
void ShowTicksInMenus(const QMenuBar& bar) {
    // All menus under the menu bar are searched, so this must run after every menu has been built.
    for (QMenu* menu : bar.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->isCheckable())
                action->setIconVisibleInMenu(false);
}

// The "File already exists" dialog answers for an existing local file.
AskExistingFile ExistingFileDialog(QWidget* parent) {
    // The parent is captured by value, and each call to the returned function runs a new modal
    // dialog for the given path and size.
    return [parent](const std::string& path, int64_t size) {
        TDlgResumeDelete dialog(parent);
        dialog.SetFile(QString::fromStdString(path), size);
        // A dialog that is closed without being accepted answers Cancel.
        if (dialog.exec() != QDialog::Accepted)
            return ExistingFileChoice::Cancel;
        switch (dialog.Chosen()) {
        case TDlgResumeDelete::Choice::Resume:
            return ExistingFileChoice::Resume;
        case TDlgResumeDelete::Choice::Delete:
            return ExistingFileChoice::Delete;
        // Any choice other than Resume or Delete maps to Another.
        default:
            return ExistingFileChoice::Another;
        }
    };
}

// A status bar mark that runs a command on a double click.
class StatusMark : public QLabel {
public:
    explicit StatusMark(std::function<void()> onDoubleClick)
        : onDoubleClick_(std::move(onDoubleClick)) {}

protected:
    // Any double click runs the command; the event itself is not used.
    void mouseDoubleClickEvent(QMouseEvent* /*event*/) override { onDoubleClick_(); }

private:
    std::function<void()> onDoubleClick_;
};

} // namespace

// lists_ receives &store_ and a clock that reads this window's Now. Members are initialised in
// declaration order, so store_ has to be declared before lists_ for the pointer to refer to a
// built store.
TLogoAppForm::TLogoAppForm(WindowContext context, Prompter& prompter,
                           const std::vector<std::string>& parameters, TSplashForm* splash,
                           QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)), prompter_(prompter),
      store_(context_.programFolder, prompter_), mirrors_(context_.programFolder),
      lists_(&store_, [this] { return Now(); }), splash_(splash) {
    // From here on, any question asked during construction makes the splash step aside.
    prompter_.SetSplash(splash);
    lists_.AddObserver(this);
    lists_.SetShownMarkOf([this](const TOptions& task) { return ShownMark(task); });
    setObjectName("LogoAppForm");
    SetTrashMover(MoveToTrash);
    setWindowTitle("Karvelo");
    setWindowIcon(icons::Named("app"));
    // BuildActions creates the Running and Finished pages inside their menus, so it has to run
    // before BuildPages and BuildToolbars, which use those pages.
    BuildPageObjects();
    BuildActions();
    BuildPages();
    BuildToolbars();
    BuildTaskFileCommands();
    BuildFavouriteCommands();
    localPage_->BuildCommands();
    // The alternate commands are attached to the three task information panels, which exist once
    // the pages are built.
    alternates_ = std::make_unique<AlternateCommands>(static_cast<PageHost&>(*this));
    for (TaskInfoPanel* panel : {running_->Panel(), finished_->Panel(), favourites_->Panel()})
        alternates_->Attach(*panel);
    BuildStatusIcons();
    BuildTray();
    BuildTimers();
    BuildCapture();
    ShowTicksInMenus(*menuBar());
    // The delete question is made once; its search-files box keeps its state.
    deleteDialog_ = new TDlgDeleteTask(this);
    // A context that already carries an existing-file handler keeps it; otherwise the dialog-based
    // handler is installed.
    if (!context_.askExistingFile)
        context_.askExistingFile = ExistingFileDialog(this);
    // The session manager's request to save data runs SessionEnd.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SessionEnd(); });
    timerThreads_ = new QTimer(this);
    timerThreads_->setObjectName("TimerThreads");
    timerThreads_->setInterval(kDispatchInterval);
    connect(timerThreads_, &QTimer::timeout, this, &TLogoAppForm::ChkThreadsExecute);
    // FormCreate runs before the local page, the favourite groups and the timers are started.
    FormCreate(parameters);
    localPage_->StartLocalPage();
    favourites_->FillGroups();
    // The information panel of Favourites opens as it was left.
    if (header_.favouritesInfo)
        SetInfoShown(kFavourites, true);
    // The commands are enabled once the loaded state is in place; the dispatch timer and dial-up
    // start after that.
    EnableCommands();
    timerThreads_->start();
    dialUp_->Start();
}

TLogoAppForm::~TLogoAppForm() {
    // ~QWidget moves the focus when the members are gone: the handlers of
    // focus changes must not see it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // FormDestroy runs while the members and pages are still alive.
    FormDestroy();
    // The pages show the task lists, which go with the members: the pages
    // go first.
    lists_.RemoveObserver(this);
    // Signals are blocked so that deleting the tab widget does not send currentChanged into
    // PageChanged on a window that is being taken apart.
    pageControl_->blockSignals(true);
    delete pageControl_;
}

void TLogoAppForm::BuildPages() {
    // Rows that join the Running or Finished model are passed to RowsJoined together with their
    // page.
    for (TaskListPage* page :
         {static_cast<TaskListPage*>(running_), static_cast<TaskListPage*>(finished_)})
        connect(&page->View().Model(), &TaskListModel::rowsJoined, this,
                [this, page](int first, int last) { RowsJoined(*page, first, last); });
    pageControl_ = new QTabWidget;
    pageControl_->setObjectName("PageControl");
    // The tabs are added in PageIndex order (Running 0, Finished 1, Favourites 2, Local 3), which
    // currentIndex lookups rely on.
    pageControl_->addTab(TabPage("TabRunning", &running_->Content()), tr("Running"));
    pageControl_->addTab(TabPage("TabFinished", &finished_->Content()), tr("Finished"));
    pageControl_->addTab(TabPage("TabFavourites", &favourites_->Widget()), tr("Favorites"));
    pageControl_->addTab(TabPage("TabLocal", &localPage_->View()), tr("Local"));
    // pages_ takes ownership of the Running and Finished pages at their indexes.
    pages_[kRunning].reset(running_);
    pages_[kFinished].reset(finished_);
    setCentralWidget(pageControl_);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TLogoAppForm::PageChanged);

    statusText_ = new QLabel;
    statusText_->setObjectName("StatusText");
    statusBar()->setObjectName("StatusBar");
    // A stretch of 1 lets the status text take the space that the permanent marks leave free.
    statusBar()->addWidget(statusText_, 1);
    insecureMark_ = new QLabel(tr("HTTPS certificates are not checked"));
    insecureMark_->setObjectName("InsecureMark");
    // The mark for unchecked HTTPS certificates starts hidden.
    insecureMark_->setVisible(false);
    statusBar()->addPermanentWidget(insecureMark_);
    // Keys of the task lists: Delete deletes, Enter (and a double click)
    // opens the task's properties; Ctrl+V in Running pastes a link into a
    // new download.
    const auto listKey = [this](QWidget* list, QKeySequence keys, void (TLogoAppForm::*handler)()) {
        auto* key = new QShortcut(keys, list);
        // WidgetShortcut limits each key to the list that has the focus, so Delete or Enter in
        // another widget is not taken.
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, this, handler);
    };
    for (TaskListView* list : {&running_->View(), &finished_->View()}) {
        listKey(list, QKeySequence(Qt::Key_Delete), &TLogoAppForm::GeneralDeleteExecute);
        listKey(list, QKeySequence(Qt::Key_Return), &TLogoAppForm::EditPropertiesExecute);
        listKey(list, QKeySequence(Qt::Key_Enter), &TLogoAppForm::EditPropertiesExecute);
        // A double click on a row opens the properties, just as Enter does.
        connect(list, &QAbstractItemView::doubleClicked, this, [this] { EditPropertiesExecute(); });
    }
    listKey(&running_->View(), QKeySequence::Paste, &TLogoAppForm::GeneralNewExecute);
    // A list that gets the focus refreshes the panel and the commands.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (TaskListPage* page :
             {static_cast<TaskListPage*>(running_), static_cast<TaskListPage*>(finished_)})
            if (now == &page->View())
                page->SelectionChanged();
    });
}

// Applies the settings' progress colours, grid and font to the task lists.
void TLogoAppForm::ApplyLook() {
    running_->Panel()->SetProgressColors(ColorOf(settings_->ProgresStartColor()),
                                         ColorOf(settings_->ProgresEndColor()));
    for (TaskListView* list : {&running_->View(), &finished_->View()})
        list->SetShowGrid(settings_->ShowGrid());
    // A stored font size under 5, such as 0, is replaced by 10 and written back into the settings.
    if (settings_->FontSize() < 5)
        settings_->SetFontSize(10);
    // The lists take the font of the settings when it is installed; else
    // they keep theirs, and the settings learn its name.
    const QString family = QString::fromStdString(settings_->FontName());
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
        // The font is set on the tab widget, so its child widgets inherit it unless they set their
        // own.
        QFont font = pageControl_->font();
        font.setFamily(family);
        font.setPointSize(settings_->FontSize());
        pageControl_->setFont(font);
    } else {
        // The settings take the family of the font actually in use, so they name an installed font
        // from then on.
        settings_->SetFontName(pageControl_->font().family().toStdString());
    }
}

QMenu* TLogoAppForm::AddPageMenu(const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    // The menu is inserted before the Help menu, which findChild locates by its object name
    // MenuHelp; that menu must exist before any page menu is added.
    menuBar()->insertMenu(menuBar()->findChild<QMenu*>("MenuHelp")->menuAction(), menu);
    return menu;
}

// Builds the menu bar from left to right. The Running and Finished pages are created here, inside
// the Download and View menus they use.
void TLogoAppForm::BuildActions() {
    const auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    const auto action = [this](QMenu* menu, const char* name, const QString& caption,
                               const char* icon, void (TLogoAppForm::*handler)()) {
        QAction* a = menu->addAction(icons::Named(icon), caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = addMenu("MenuFile", tr("&File"));
    shared_.generalNew =
        action(file, "GeneralNew", tr("&New..."), "new", &TLogoAppForm::GeneralNewExecute);
    shared_.generalNew->setShortcut(QKeySequence::New);
    file->addSeparator();
    // Send to Tray has no icon; its status tip states the rule that SendToTray applies.
    QAction* hide = file->addAction(tr("Send to &Tray"));
    hide->setObjectName("FileHideApp");
    hide->setStatusTip(tr("Hides window and shows tray icon ONLY when nothing is running"));
    connect(hide, &QAction::triggered, this, &TLogoAppForm::SendToTray);
    file->addSeparator();
    QAction* exit = file->addAction(icons::Named("exit"), tr("E&xit"));
    exit->setObjectName("FileExit");
    // Exit only asks the window to close, and closeEvent decides.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu("MenuEdit", tr("&Edit"));
    shared_.editCopy =
        action(edit, "EditCopy1", tr("&Copy URL"), "copy", &TLogoAppForm::EditCopy1Execute);
    shared_.generalDelete =
        action(edit, "GeneralDelete", tr("&Delete"), "delete", &TLogoAppForm::GeneralDeleteExecute);
    shared_.moveToRun = action(edit, "GeneralMoveToRun", tr("Add to &Running"), "add-to-running",
                               &TLogoAppForm::GeneralMoveToRunExecute);
    shared_.editProperties = action(edit, "EditProperties", tr("&Properties..."), "properties",
                                    &TLogoAppForm::EditPropertiesExecute);
    shared_.editProperties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QMenu* view = addMenu("MenuView", tr("&View"));
    viewInfo_ = view->addAction(icons::Named("info"), tr("Inf&o"));
    viewInfo_->setObjectName("ViewInfo");
    viewInfo_->setCheckable(true);
    // The checked state opens or closes the information panel of the current page.
    connect(viewInfo_, &QAction::triggered, this,
            [this](bool shown) { SetInfoShown(CurrentPage().InfoPanel(), shown); });
    // The Finished page is built with the View menu and the Info state from the header.
    finished_ = new FinishedPage(*this, header_.finishedInfo, *view);
    viewStatusColumn_ = view->addAction(tr("&Status Column"));
    viewStatusColumn_->setObjectName("ViewStatusColumn");
    viewStatusColumn_->setCheckable(true);
    connect(viewStatusColumn_, &QAction::triggered, this, &TLogoAppForm::ViewStatusColumnClick);

    QMenu* download = addMenu("MenuDownload", tr("&Download"));
    // RunningPage adds its four commands to the Download menu here, so they come before the
    // separator and the finish actions.
    running_ = new RunningPage(*this, header_.runningInfo, *download);

    QMenu* options = addMenu("MenuOptions", tr("&Options"));
    monitorClipboard_ = action(options, "Monitorclipboard1", tr("Monitor &Clipboard"), "copy",
                               &TLogoAppForm::Monitorclipboard1Click);
    monitorClipboard_->setCheckable(true);
    monitorBrowser_ = action(options, "Monitorbrowser1", tr("Monitor &Browser"), "view",
                             &TLogoAppForm::Monitorbrowser1Click);
    monitorBrowser_->setCheckable(true);
    autoRun_ = action(options, "AutomaticDownloading1", tr("&Automatically Run Tasks"), "auto-run",
                      &TLogoAppForm::AutomaticDownloading1Click);
    autoRun_->setCheckable(true);
    startWithSystem_ = action(options, "StartWithSystem", tr("&Start with System"),
                              "start-with-system", &TLogoAppForm::StartWithSystemExecute);
    startWithSystem_->setCheckable(true);

    download->addSeparator();
    // The finish actions receive a close function that sets forceClose_ and then closes the
    // window.
    finishActions_ = new FinishActions(
        Services(),
        [this] {
            forceClose_ = true;
            close();
        },
        *download, *statusBar(), this);

    QMenu* connection = addMenu("MenuConnection", tr("Co&nnection"));
    // Dial-up receives the dispatcher as a function that reads dispatcher_ at each call rather
    // than when dial-up is built, and it can run a dispatch pass through ChkThreadsExecute.
    dialUp_ = new DialUpService(
        Services(), [this]() -> TaskDispatcher& { return *dispatcher_; },
        [this] { ChkThreadsExecute(); }, *connection, *running_->Panel(), this);
    // The platform handlers for power-off, dial-up and sound come from the context and are
    // dereferenced here, so the context must supply them.
    finishActions_->Use(*context_.powerOff, *context_.dialUp, *context_.soundPlayer);
    dialUp_->Use(*context_.dialUp);

    QMenu* tools = addMenu("MenuTools", tr("&Tools"));
    QAction* repair = tools->addAction(icons::Named("repair-zip"), tr("&Repair ZIP..."));
    repair->setObjectName("ToolsRepairZip");
    // Repair ZIP runs with the window's prompter and with this window as the parent of its
    // dialogs.
    connect(repair, &QAction::triggered, this, [this] { RepairZipCommand(prompter_, this); });
    tools->addSeparator();
    action(tools, "ToolsOptions", tr("&Options..."), "properties",
           &TLogoAppForm::ToolsOptionsExecute);
    BuildToolCommands(file, tools);
}

// Each page has its own toolbar, shown while the page is.
void TLogoAppForm::BuildToolbars() {
    running_->BuildToolbar(
        {shared_.generalNew, nullptr, &running_->PlayAction(), &running_->PauseAction(),
         &running_->DisableAction(), &running_->ScheduleAction(), nullptr, shared_.generalDelete,
         shared_.editProperties, shared_.editCopy, nullptr, &running_->InfoButton()});
    finished_->BuildToolbar({shared_.generalNew, nullptr, shared_.moveToRun, shared_.generalDelete,
                             shared_.editProperties, shared_.editCopy, nullptr,
                             &finished_->SortAction(), nullptr, &finished_->InfoButton()});
    // Finished's toolbar starts hidden, since the Running tab is the first one shown.
    finished_->Toolbar().hide();
}

// Status bar marks of the settings that change what happens at start.
void TLogoAppForm::BuildStatusIcons() {
    // Each mark is a hidden 16x16 icon in the status bar. A double click triggers its Options
    // action, which toggles the setting just as the menu item does.
    const auto mark = [this](const char* name, const char* icon, const QString& tip,
                             QAction* command) {
        auto* label = new StatusMark([command] { command->trigger(); });
        label->setObjectName(name);
        label->setPixmap(icons::Named(icon).pixmap(QSize(16, 16)));
        label->setToolTip(tip);
        label->hide();
        statusBar()->addPermanentWidget(label);
        return label;
    };
    autoRunIcon_ = mark("StatusAutoRun", "auto-run", tr("Tasks run automatically"), autoRun_);
    autoStartIcon_ = mark("StatusAutoStart", "start-with-system", tr("Starts with the system"),
                          startWithSystem_);
}

void TLogoAppForm::BuildTray() {
    trayIcon_ = new QSystemTrayIcon(icons::Named("app"), this);
    trayIcon_->setObjectName("TrayIcon");
    trayIcon_->setToolTip("Karvelo");
    // The tray menu is parented to the window, so it lives as long as the window.
    auto* menu = new QMenu(this);
    menu->setObjectName("TrayMenu");
    showWindowAction_ = menu->addAction(tr("Show Karvelo"));
    showWindowAction_->setObjectName("TrayShowWindow");
    connect(showWindowAction_, &QAction::triggered, this, &TLogoAppForm::ShowFromTray);
    QAction* exit = menu->addAction(tr("Exit"));
    exit->setObjectName("TrayExit");
    // Exit from the tray hides the icon and then asks the window to close.
    connect(exit, &QAction::triggered, this, [this] {
        trayIcon_->hide();
        close();
    });
    trayIcon_->setContextMenu(menu);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a double click on the icon shows the window again.
                if (reason == QSystemTrayIcon::DoubleClick)
                    ShowFromTray();
            });
}

TaskListView* TLogoAppForm::CurrentList() const {
    return CurrentPage().List();
}

// Entering a page shows its own toolbar, lets "Info" follow its button and
// selects the first row of a list without a selection.
void TLogoAppForm::PageChanged() {
    Page& shown = CurrentPage();
    for (const auto& page : pages_)
        page->Entered(page.get() == &shown);
    // Info is enabled only for a page with a panel (InfoPanel is not -1), and its check mark
    // follows that panel's state.
    viewInfo_->setEnabled(shown.InfoPanel() >= 0);
    viewInfo_->setChecked(InfoShown(shown.InfoPanel()));
    // The alternate commands switch to the page now shown before its selection is shown.
    alternates_->FollowPage();
    if (TaskListView* list = shown.List();
        list && list->SelectedRows().empty() && list->RowCount() > 0)
        list->SelectRow(0);
    shown.ShowSelection();
    EnableCommands();
}

// The shared commands are off but where the current page turns them on for
// its selection.
void TLogoAppForm::EnableCommands() {
    shared_.generalNew->setEnabled(CurrentPage().Applies(SharedCommand::New));
    for (QAction* shared :
         {shared_.generalDelete, shared_.editProperties, shared_.moveToRun, shared_.editCopy})
        shared->setEnabled(false);
    // The status text is cleared each time, so that the current page may set it again.
    statusText_->clear();
    // "Add to &Favorites" acts on the selected tasks of a list.
    const Page& page = CurrentPage();
    // Add to Favorites needs a page with a task list and a selected task.
    favourites_->AddAction().setEnabled(page.List() && page.SelectedTask());
    CurrentPage().EnableCommands();
    // The alternate commands are updated last, after the page has set its own commands.
    alternates_->EnableCommands();
}

void TLogoAppForm::ShowAtStart() {
    if (splash_) {
        // Events are processed until 1400 ms have passed since creation; if the window was built
        // in 900 ms, the splash stays about 500 ms longer.
        WaitProcessingEvents([this] { return createdAt_.elapsed() >= kSplashMinimumMs; });
        splash_->hide();
        // The deleted splash makes the prompter's QPointer read as null.
        delete splash_;
        splash_ = nullptr;
    }
    // A tray start shows only the tray icon when the desktop has a tray, and the window stays
    // hidden.
    if (launch_.trayStart && context_.trayAvailable()) {
        trayIcon_->show();
    } else if (launch_.trayStart) {
        // Without a tray the window waits on the task bar instead.
        showMinimized();
    } else {
        // A windowState of 2 reopens the window maximised; any other value shows it at normal
        // size.
        if (header_.windowState == 2)
            showMaximized();
        else
            show();
        activateWindow();
    }
    // Capture starts only after the window or the icon is visible.
    capture_->Start();
    // The addresses of this start's command line (its task file waits for
    // the first capture tick).
    capture_->TakeLaunchLinks(launch_.addresses);
}

// A message from another instance brings the window to the front and is answered "shown" at once.
std::string TLogoAppForm::OnInstanceMessage(const std::string& message) {
    ShowFromTray();
    raise();
    activateWindow();
    // The newcomer waits for the answer: its file and addresses are taken
    // once the answer is out.
    QTimer::singleShot(0, this,
                       [this, launch = ReadLaunchMessage(message)] { TakeLaunch(launch); });
    return "shown";
}

// With running tasks, or where the desktop shows no tray (the window could
// not be found again), the window is only minimised.
void TLogoAppForm::SendToTray() {
    if (ThreadCount() > 0 || !context_.trayAvailable()) {
        showMinimized();
        return;
    }
    // The placement is saved while the window is still visible.
    SaveWindowPlacement();
    showWindowAction_->setVisible(true);
    hide();
    trayIcon_->show();
    // std::exchange returns the old flag, so the balloon appears only the first time this window
    // goes to the tray.
    if (!std::exchange(trayNoticeShown_, true))
        trayIcon_->showMessage(
            "Karvelo",
            tr("Karvelo keeps running here. To quit, choose Exit in the menu of this icon."));
}

void TLogoAppForm::ShowFromTray() {
    // Showing the window hides the tray icon and its Show item, and a minimised window is restored
    // to normal size.
    trayIcon_->hide();
    showWindowAction_->setVisible(false);
    if (isMinimized())
        showNormal();
    else
        show();
}

void TLogoAppForm::closeEvent(QCloseEvent* event) {
    // FormCloseQuery decides. An accepted close emits closed; a refused one ignores the event and
    // keeps the window open.
    if (FormCloseQuery()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

} // namespace karvelo
