/*
 * Reads one file into content_ and shows it in one of four views stacked in a single
 * QStackedWidget: text, hex dump, image, or a web view that is created only when first needed.
 * Opening a file runs OpenFile, then SetCurrentFile, ShowFile and ReadContent, then the handler of
 * the view chosen for the file. The handlers share loading_ and pageLoaded_ to tell a fresh load
 * from a plain switch of view. FormCreate applies the saved settings, and the destructor writes
 * them back unless another instance is running. Closing the window hides it in the tray, and a
 * hidden window takes over files passed on by a new instance.
 */
#include "viewer/TViewer.h"

#include "platform/desktop/SingleInstance.h"
#include "shared/ImageType.h"
#include "shared/LoadPicture.h"
#include "viewer/CommandLine.h"
#include "viewer/DesktopEntry.h"
#include "viewer/NavigationFilter.h"
#include "viewer/TFindDialog.h"
#include "viewer/THexDump.h"
#include "viewer/TImageView.h"
#include "viewer/TTextView.h"
#include "viewer/TWebView.h"
#include "viewer/ViewerIcon.h"
#include "viewer/ZoomRules.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <filesystem>
#include <system_error>

namespace karvelo {

namespace {

// Milliseconds that Aswebpage1Click waits, once the web view is shown, before giving it the focus.
constexpr int kFocusDelayMs = 100;

// Gives -1 when the size can't be read. ReadContent's size <= 0 test rejects that and an empty
// file alike, while UpdateCaption prints the value as it is.
int64_t FileSizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : int64_t(size);
}

// Only a regular file counts, so a directory gives false. The error_code overload keeps a bad path
// from throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// The order matters: FormCreate applies settings to the views, menu actions and find dialog made
// by the three Create calls. CreateTray uses the window icon set just before it.
TViewer::TViewer(Prompter& prompter, SingleInstance* instance,
                 const std::vector<std::string>& parameters, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), instance_(instance) {
    setObjectName(QStringLiteral("Viewer"));
    setWindowIcon(ViewerIcon());
    resize(640, 480);
    CreateViews();
    CreateMenus();
    CreateTray();
    FormCreate(parameters);
}

// Settings are written only when no other instance is running.
TViewer::~TViewer() {
    scrollBox_->image()->StopAnimation();
    ReleaseContent();
    if (!OtherInstanceRunning())
        SaveViewerSettings(ViewerSettingsPath(), CollectSettings());
}

void TViewer::CreateViews() {
    // The three views are made without a parent; addWidget reparents them to the stack, so the
    // window deletes them. The web view joins the stack later, in EnsureWebView.
    stack_ = new QStackedWidget(this);
    memo_ = new TTextView;
    hexDump_ = new THexDump;
    scrollBox_ = new TImageView;
    stack_->addWidget(memo_);
    stack_->addWidget(hexDump_);
    stack_->addWidget(scrollBox_);
    setCentralWidget(stack_);
    // The text view handles its own plus and minus keys and reports them here, so Zoom can change
    // its font.
    connect(memo_, &TTextView::zoomRequested, this, &TViewer::Zoom);
    findDialog_ = new TFindDialog(this);
    connect(findDialog_, &TFindDialog::findNext, this, &TViewer::FindDialog1Find);
    // The 200 ms poll runs only while a mapped file is shown: ReadContent starts it and
    // ReleaseContent stops it.
    readWatch_ = new QTimer(this);
    readWatch_->setInterval(200);
    connect(readWatch_, &QTimer::timeout, this, &TViewer::ReadWatchTimer);
}

// With no menu, the action is added to the window itself, so its shortcut still fires although it
// appears in no menu.
QAction* TViewer::AddAction(QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& shortcut, void (TViewer::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    if (menu)
        menu->addAction(action);
    else
        addAction(action);
    return action;
}

void TViewer::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    AddAction(file, "Open1", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), &TViewer::Open1Click);
    reload_ = AddAction(file, "Reload1", tr("&Reload"), QKeySequence(Qt::CTRL | Qt::Key_R),
                        &TViewer::Reload1Click);
    AddAction(file, "Exit1", tr("E&xit"), QKeySequence(Qt::Key_Escape), &TViewer::Exit1Click);

    editMenu_ = menuBar()->addMenu(tr("&Edit"));
    editMenu_->setObjectName(QStringLiteral("Edit1"));
    AddAction(editMenu_, "Copy1", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
              &TViewer::Copy1Click);
    // Ctrl+Insert copies too, wherever the Edit menu is enabled.
    copy2_ = AddAction(nullptr, "Copy2", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                       &TViewer::Copy1Click);
    AddAction(editMenu_, "Selectall1", tr("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
              &TViewer::Selectall1Click);

    searchMenu_ = menuBar()->addMenu(tr("&Search"));
    searchMenu_->setObjectName(QStringLiteral("Search1"));
    AddAction(searchMenu_, "Find1", tr("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
              &TViewer::Find1Click);
    AddAction(searchMenu_, "FindNext1", tr("Find &Next"), QKeySequence(Qt::Key_F3),
              &TViewer::FindDialog1Find);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->setObjectName(QStringLiteral("View1"));
    AddAction(viewMenu_, "Zoomin1", tr("Zoom in (+)"), {}, &TViewer::Zoomin1Click);
    AddAction(viewMenu_, "Zoomout1", tr("Zoom out (-)"), {}, &TViewer::Zoomout1Click);
    viewMenu_->addSeparator();
    asWebPage_ = AddAction(viewMenu_, "Aswebpage1", tr("As Web &Page"),
                           QKeySequence(Qt::CTRL | Qt::Key_W), &TViewer::Aswebpage1Click);
    java_ = AddAction(viewMenu_, "Java1", tr("Enable &Java"), {}, &TViewer::Java1Click);
    javaScript_ = AddAction(viewMenu_, "Javascript1", tr("Enable Java &Script"), {},
                            &TViewer::Javascript1Click);
    viewMenu_->addSeparator();
    asText_ = AddAction(viewMenu_, "Astext1", tr("As &Text"), QKeySequence(Qt::CTRL | Qt::Key_T),
                        &TViewer::Astext1Click);
    wrapLines_ =
        AddAction(viewMenu_, "Wraplines1", tr("&Wrap Lines"), {}, &TViewer::Wraplines1Click);
    viewMenu_->addSeparator();
    asImage_ = AddAction(viewMenu_, "AsImage1", tr("As I&mage"), QKeySequence(Qt::CTRL | Qt::Key_I),
                         &TViewer::AsImage1Click);
    fitBigImages_ = AddAction(viewMenu_, "FitBigImagestoWindow1", tr("&Fit Big Images to Window"),
                              {}, &TViewer::FitBigImagestoWindow1Click);
    viewMenu_->addSeparator();
    asBinary_ = AddAction(viewMenu_, "Asbinary1", tr("As &Binary"),
                          QKeySequence(Qt::CTRL | Qt::Key_B), &TViewer::Asbinary1Click);
    address_ = AddAction(viewMenu_, "Address1", tr("&Address"), QKeySequence(Qt::CTRL | Qt::Key_D),
                         &TViewer::Address1Click);
    hexValues_ = AddAction(viewMenu_, "Hexvalues1", tr("&Hex Values"),
                           QKeySequence(Qt::CTRL | Qt::Key_H), &TViewer::Hexvalues1Click);

    // The four view actions form an exclusive group, so checking one unchecks the others;
    // CheckViewAction relies on this to mark the current view.
    auto* views = new QActionGroup(this);
    for (QAction* action : {asWebPage_, asText_, asImage_, asBinary_}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    // This is only the default before any file; ApplySettings overwrites the checks from the saved
    // settings.
    asText_->setChecked(true);
    for (QAction* action : {java_, javaScript_, wrapLines_, fitBigImages_, address_, hexValues_})
        action->setCheckable(true);

    // The plus and minus keys zoom the binary, image and web views; the text
    // view takes the same keys itself.
    const std::pair<QKeySequence, bool> zoomKeys[] = {
        {QKeySequence(Qt::Key_Plus), true},
        {QKeySequence(Qt::Key_Equal), true},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), true},
        {QKeySequence(Qt::Key_Minus), false},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), false},
    };
    // SelectView enables and disables these shortcuts per view. The init-capture copies the
    // binding because a structured binding can't be captured directly before C++20.
    for (const auto& [keys, zoomIn] : zoomKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, zoomIn = zoomIn] { Zoom(zoomIn); });
        zoomKeys_.push_back(shortcut);
    }
}

void TViewer::CreateTray() {
    // A child of the window, found by name like the other controls.
    tray_.setParent(this);
    tray_.setObjectName(QStringLiteral("TrayIcon1"));
    tray_.setIcon(windowIcon());
    tray_.setToolTip(QStringLiteral("Lumetrix"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TrayMenu"));
    AddAction(menu, "ShowApp1", tr("&Show Lumetrix"), {}, &TViewer::ShowApp1Click);
    menu->addSeparator();
    AddAction(menu, "MenuItem1", tr("E&xit"), {}, &TViewer::MenuItem1Click);
    tray_.setContextMenu(menu);
    // A single click is left to the menu; a double click shows the window.
    connect(&tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            ShowApp1Click();
    });
}

// SetCurrentFile({}) starts with the Search, View, Reload and Edit menus disabled, and
// ReleaseContent starts with empty views, before any file is opened.
void TViewer::FormCreate(const std::vector<std::string>& parameters) {
    InstallDesktopEntry(QCoreApplication::applicationFilePath());
    SetCurrentFile({});
    ReleaseContent();
    newSearch_ = true;
    const ViewerSettings settings = LoadViewerSettings(ViewerSettingsPath());
    ApplySettings(settings);

    // The restored options are applied in this order while the window is not
    // yet visible; the handlers only apply their checks then.
    loading_ = true;
    if (asText_->isChecked())
        Astext1Click();
    Wraplines1Click();
    if (asBinary_->isChecked())
        Asbinary1Click();
    Address1Click();
    Hexvalues1Click();
    if (asWebPage_->isChecked())
        Aswebpage1Click();
    if (asImage_->isChecked())
        AsImage1Click();

    // The parameters are joined into one path. A path that is not an existing regular file is
    // skipped silently here, whereas OpenFile would report it.
    const std::string path = JoinParameters(parameters);
    if (!path.empty() && FileExists(path))
        OpenFile(path);
    loading_ = false;
}

// memoWordWrap and wrapLines are two separate settings. FormCreate's later call to Wraplines1Click
// sets the text view's wrap from the wrapLines check.
void TViewer::ApplySettings(const ViewerSettings& s) {
    memo_->SetWordWrap(s.memoWordWrap);
    asText_->setChecked(s.asText);
    asBinary_->setChecked(s.asBinary);
    address_->setChecked(s.address);
    hexValues_->setChecked(s.hexValues);
    wrapLines_->setChecked(s.wrapLines);
    hexDump_->SetShowAddress(s.hexShowAddress);
    hexDump_->SetShowCharacters(s.hexShowCharacters);
    hexDump_->SetShowHex(s.hexShowHex);
    findDialog_->SetFindText(s.findText);
    asWebPage_->setChecked(s.asWebPage);
    java_->setChecked(s.java);
    javaScript_->setChecked(s.javaScript);
    fitBigImages_->setChecked(s.fitBigImages);
    asImage_->setChecked(s.asImage);
    // An empty placement means none was saved, and the window keeps the 640 by 480 size set in the
    // constructor.
    if (!s.placement.isEmpty())
        restoreGeometry(s.placement);
}

// Mirrors ApplySettings field by field, so a new setting needs a line in both.
ViewerSettings TViewer::CollectSettings() const {
    ViewerSettings s;
    s.memoWordWrap = memo_->WordWrap();
    s.asText = asText_->isChecked();
    s.asBinary = asBinary_->isChecked();
    s.address = address_->isChecked();
    s.hexValues = hexValues_->isChecked();
    s.wrapLines = wrapLines_->isChecked();
    s.hexShowAddress = hexDump_->ShowAddress();
    s.hexShowCharacters = hexDump_->ShowCharacters();
    s.hexShowHex = hexDump_->ShowHex();
    s.findText = findDialog_->FindText();
    s.asWebPage = asWebPage_->isChecked();
    s.java = java_->isChecked();
    s.javaScript = javaScript_->isChecked();
    s.fitBigImages = fitBigImages_->isChecked();
    s.asImage = asImage_->isChecked();
    s.placement = saveGeometry();
    return s;
}

// Returning kNotTaken lets the newcomer keep running. message is captured by value because the
// reference passed in need not outlive this call.
std::string TViewer::OnInstanceMessage(const std::string& message) {
    if (isVisible())
        return kNotTaken;
    // Answer first, then show the file: a message box must not hold up the
    // newcomer's reply.
    QTimer::singleShot(0, this, [this, message] {
        ShowApp1Click();
        const std::string path = JoinParameters(DecodeParameters(message));
        // An empty path only brings the window back, keeping whatever file it had.
        if (!path.empty())
            OpenFile(path);
    });
    return kTakenOver;
}

bool TViewer::OtherInstanceRunning() const {
    // A null instance_ means no single-instance link, so no other instance is ever reported.
    return instance_ && instance_->OthersRunning();
}

void TViewer::OpenFile(const std::string& path) {
    if (!FileExists(path)) {
        ShowFileNotFound(path);
        return;
    }
    SetCurrentFile(path);
    ShowFile();
}

// An empty path disables Search, View and Reload together. Edit is enabled only in the text and
// web views, the two whose selection Copy1Click and Selectall1Click use.
void TViewer::SetCurrentFile(const std::string& path) {
    currentFile_ = path;
    UpdateCaption();
    const bool any = !path.empty();
    searchMenu_->setEnabled(any);
    viewMenu_->setEnabled(any);
    reload_->setEnabled(any);
    SetEditEnabled(any && (view_ == TViewKind::Text || view_ == TViewKind::WebPage));
}

void TViewer::SetEditEnabled(bool enabled) {
    editMenu_->setEnabled(enabled);
    copy2_->setEnabled(enabled);
}

// Only the image view shows its zoom: at 50% the title gains " 50%", then " - " with the path and
// the size in bytes.
void TViewer::UpdateCaption() {
    QString caption = QStringLiteral("Lumetrix");
    if (!currentFile_.empty()) {
        if (view_ == TViewKind::Image)
            caption += QStringLiteral(" %1%").arg(zoomPercent_);
        caption += QStringLiteral(" - %1    %2 bytes")
                       .arg(QString::fromStdString(currentFile_))
                       .arg(FileSizeOf(currentFile_));
    }
    setWindowTitle(caption);
}

void TViewer::ShowFileNotFound(const std::string& path) {
    prompter_.Error("File " + path + " doesn't exist!", "Error");
}

void TViewer::ShowNotFound() {
    prompter_.Message({"Searched phrase was not found!", "Not found",
                       static_cast<uint32_t>(MsgButton::Ok), MsgButton::None, MsgIcon::Warning});
}

// openDialogFile_ is set even for a missing file, so the Open dialog starts from it next time.
void TViewer::ShowFile() {
    openDialogFile_ = currentFile_;
    if (!FileExists(currentFile_)) {
        ShowFileNotFound(currentFile_);
        return;
    }
    // An empty file is refused here with its own message, before anything is read.
    if (FileSizeOf(currentFile_) == 0) {
        prompter_.Error("File " + currentFile_ + " is empty!", "Size = 0");
        return;
    }
    // No return comes between this and restoreOverrideCursor, so the wait cursor is always
    // removed. loading_ tells AsImage1Click to decode and Aswebpage1Click to navigate, and a
    // cleared pageLoaded_ forces a fresh navigation.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loading_ = true;
    pageLoaded_ = false;
    // If the read fails, the views stay empty and the current view is left as it was.
    if (ReadContent()) {
        switch (ViewForFile(currentFile_)) {
        case TViewKind::WebPage:
            Aswebpage1Click();
            break;
        case TViewKind::Text:
            Astext1Click();
            break;
        case TViewKind::Binary:
            Asbinary1Click();
            break;
        case TViewKind::Image:
            AsImage1Click();
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    loading_ = false;
    UpdateCaption();
}

// The text view and hex dump hold pointers into content_'s bytes, so they are emptied before
// content_ releases them. Reversing the order would leave them pointing at freed or unmapped
// memory.
void TViewer::ReleaseContent() {
    hexDump_->SetData(nullptr, 0);
    memo_->Clear();
    scrollBox_->image()->StopAnimation();
    scrollBox_->image()->picture().Clear();
    scrollBox_->image()->PictureChanged();
    content_.Release();
    readWatch_->stop();
}

void TViewer::ShowCannotRead() {
    prompter_.Error("I can't read file ", "Error");
}

// Checked on each tick. ReleaseContent stops the timer, so a failure is reported only once;
// clearing the current file then disables the menus.
void TViewer::ReadWatchTimer() {
    if (!content_.ReadFailed())
        return;
    ReleaseContent();
    SetCurrentFile({});
    ShowCannotRead();
}

// Starts from empty views, so a failed read never leaves the previous file's bytes on show.
bool TViewer::ReadContent() {
    ReleaseContent();
    const int64_t size = FileSizeOf(currentFile_);
    if (size <= 0 || !content_.Read(currentFile_, size)) {
        // Only a file at or above kReadWholeLimit also loses its place as the current file, which
        // disables its menus. A smaller file that fails stays current, so Reload can retry it.
        if (size >= TFileContent::kReadWholeLimit)
            SetCurrentFile({});
        ShowCannotRead();
        return false;
    }
    hexDump_->SetData(content_.data(), content_.size());
    // The hex dump gets every byte, but the text view gets only TextSize bytes, which may be
    // fewer.
    memo_->SetText(content_.data(), content_.TextSize());
    if (content_.IsMapped())
        readWatch_->start();
    return true;
}

// Selecting the web view creates it on first use.
void TViewer::SelectView(TViewKind view) {
    view_ = view;
    QWidget* widget = nullptr;
    switch (view) {
    case TViewKind::Text:
        widget = memo_;
        break;
    case TViewKind::Binary:
        widget = hexDump_;
        break;
    case TViewKind::Image:
        widget = scrollBox_;
        break;
    case TViewKind::WebPage:
        widget = EnsureWebView();
        break;
    }
    stack_->setCurrentWidget(widget);
    CheckViewAction();
    // A web page takes only plus and minus as zoom keys: '=' is for its
    // own use (a page's form field sees '=' and '+' as typed text anyway).
    for (QShortcut* key : zoomKeys_)
        key->setEnabled(view != TViewKind::Text &&
                        !(view == TViewKind::WebPage && key->key() == QKeySequence(Qt::Key_Equal)));
    // Before the window is shown, focus is left to showEvent.
    if (isVisible())
        widget->setFocus();
    UpdateCaption();
}

void TViewer::CheckViewAction() {
    switch (view_) {
    case TViewKind::Text:
        asText_->setChecked(true);
        break;
    case TViewKind::Binary:
        asBinary_->setChecked(true);
        break;
    case TViewKind::Image:
        asImage_->setChecked(true);
        break;
    case TViewKind::WebPage:
        asWebPage_->setChecked(true);
        break;
    }
}

// Created once. Scripts and plugins follow the checks at creation, and Java1Click and
// Javascript1Click change them afterwards. Each page the view navigates to passes through
// WebBrowserBeforeNavigate2.
TWebView* TViewer::EnsureWebView() {
    if (!web_) {
        web_ = new TWebView(
            [this](const QUrl& url, bool mainFrame) {
                return WebBrowserBeforeNavigate2(url, mainFrame);
            },
            stack_);
        web_->SetScriptsEnabled(javaScript_->isChecked());
        web_->SetPluginsEnabled(java_->isChecked());
        connect(web_, &QWebEngineView::loadFinished, this, [this] {
            if (isVisible() && view_ == TViewKind::WebPage)
                web_->setFocus();
        });
        stack_->addWidget(web_);
    }
    return web_;
}

// When the filter allows a main-frame navigation that names a new file, that file becomes current
// and is read for the other views. pageLoaded_ is set so Aswebpage1Click does not navigate to it
// again.
bool TViewer::WebBrowserBeforeNavigate2(const QUrl& url, bool mainFrame) {
    const NavigationDecision decision =
        FilterNavigation(url.toString(QUrl::FullyEncoded).toStdString(), currentFile_);
    if (decision.allow && mainFrame && !decision.newCurrentFile.empty()) {
        SetCurrentFile(decision.newCurrentFile);
        loading_ = true;
        ReadContent();
        loading_ = false;
        pageLoaded_ = true;
    }
    return decision.allow;
}

void TViewer::ShowActualSize() {
    scrollBox_->image()->resize(scrollBox_->image()->picture().Size());
    zoomPercent_ = 100;
    UpdateCaption();
}

// The image is shown at actual size when fitting is off, when the picture is empty, or when it
// already fits. For example, 400x300 in an 800x600 area stays at 100%. Only a larger picture goes
// to FitToArea for its percent and size.
void TViewer::ApplyImageSize() {
    const QSize picture = scrollBox_->image()->picture().Size();
    const QSize area = scrollBox_->viewport()->size();
    if (!fitBigImages_->isChecked() || picture.width() < 1 || picture.height() < 1 ||
        (picture.width() <= area.width() && picture.height() <= area.height())) {
        ShowActualSize();
        return;
    }
    const FitResult fit = FitToArea(picture.width(), picture.height(), area.width(), area.height());
    zoomPercent_ = fit.percent;
    scrollBox_->image()->resize(fit.width, fit.height);
    UpdateCaption();
}

// web_ is used without a check; this case is reached only when the web view is current, and
// SelectView created it then. The text and binary views zoom by changing their font's point size.
void TViewer::Zoom(bool zoomIn) {
    switch (view_) {
    case TViewKind::WebPage:
        web_->Zoom(zoomIn);
        break;
    case TViewKind::Text:
    case TViewKind::Binary: {
        QWidget* widget = view_ == TViewKind::Text ? static_cast<QWidget*>(memo_) : hexDump_;
        QFont font = widget->font();
        font.setPointSize(FontZoomStep(font.pointSize(), zoomIn));
        widget->setFont(font);
        break;
    }
    case TViewKind::Image: {
        zoomPercent_ = ZoomStep(zoomPercent_, zoomIn);
        const QSize picture = scrollBox_->image()->picture().Size();
        // Each side is recomputed from the picture's own size at the new percent, not from the
        // current widget size.
        scrollBox_->image()->resize(ZoomedSide(picture.width(), zoomPercent_),
                                    ZoomedSide(picture.height(), zoomPercent_));
        UpdateCaption();
        break;
    }
    }
}

void TViewer::Open1Click() {
    FileDialogRequest request;
    request.title = "Open a file";
    request.filter = "All files (*.*)|*.*";
    request.fileName = openDialogFile_;
    // Only the first chosen file is opened; a cancelled dialog does nothing.
    const auto chosen = prompter_.ChooseFile(request);
    if (chosen && !chosen->files.empty())
        OpenFile(chosen->files.front());
}

void TViewer::Reload1Click() {
    ShowFile();
}

// Like the tray's Exit, this goes through closeEvent, which decides between hiding and quitting.
void TViewer::Exit1Click() {
    close();
}

void TViewer::MenuItem1Click() {
    close();
}

// Any view other than the web view copies the text view's selection; SetEditEnabled keeps Edit off
// in the binary and image views.
void TViewer::Copy1Click() {
    if (view_ == TViewKind::WebPage)
        web_->Copy();
    else
        memo_->Copy();
}

void TViewer::Selectall1Click() {
    if (view_ == TViewKind::WebPage)
        web_->SelectAll();
    else
        memo_->SelectAll();
}

void TViewer::Find1Click() {
    // Makes the next binary search start with FindFirst instead of FindNext. Match case and whole
    // word are disabled for the hex dump.
    newSearch_ = true;
    findDialog_->SetCaseAndWordEnabled(view_ != TViewKind::Binary);
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TViewer::FindDialog1Find() {
    const std::string phrase = findDialog_->FindText().toStdString();
    const SearchOptions options{findDialog_->MatchCase(), findDialog_->WholeWord()};
    switch (view_) {
    case TViewKind::WebPage:
        web_->Find(phrase, options, [this](bool found) {
            if (!found)
                ShowNotFound();
        });
        return;
    case TViewKind::Text:
        // The text view continues from its own selection, so it needs no newSearch_ flag.
        if (!memo_->Find(phrase, options)) {
            ShowNotFound();
            return;
        }
        // The focus moves to the text view so the selected hit shows, and the dialog is raised
        // again to stay on top of it.
        memo_->setFocus();
        if (findDialog_->isVisible())
            findDialog_->raise();
        return;
    case TViewKind::Binary: {
        // After the first binary search, later ones use FindNext until Find1Click starts a new
        // search.
        const bool found = newSearch_ ? hexDump_->FindFirst(phrase) : hexDump_->FindNext(phrase);
        newSearch_ = false;
        if (!found)
            ShowNotFound();
        return;
    }
    case TViewKind::Image:
        return;
    }
}

void TViewer::Zoomin1Click() {
    Zoom(true);
}

void TViewer::Zoomout1Click() {
    Zoom(false);
}

void TViewer::Astext1Click() {
    SelectView(TViewKind::Text);
    SetEditEnabled(!currentFile_.empty());
}

// Changing the wrap also switches to the text view.
void TViewer::Wraplines1Click() {
    memo_->SetWordWrap(wrapLines_->isChecked());
    Astext1Click();
}

void TViewer::Asbinary1Click() {
    SelectView(TViewKind::Binary);
    SetEditEnabled(false);
}

// Changing the address or hex option also switches to the binary view.
void TViewer::Address1Click() {
    hexDump_->SetShowAddress(address_->isChecked());
    Asbinary1Click();
}

void TViewer::Hexvalues1Click() {
    hexDump_->SetShowHex(hexValues_->isChecked());
    Asbinary1Click();
}

void TViewer::AsImage1Click() {
    TImage* image = scrollBox_->image();
    image->StopAnimation();
    // The picture is decoded only during a fresh load; a plain switch of view reuses the picture
    // already in the image.
    if (loading_)
        LoadPicture(currentFile_, ImageTypeOf(currentFile_), image->picture(), image->gifSlot());
    image->PictureChanged(); // a GIF animates again
    SelectView(TViewKind::Image);
    ApplyImageSize();
    SetEditEnabled(false);
}

void TViewer::FitBigImagestoWindow1Click() {
    if (view_ == TViewKind::Image)
        ApplyImageSize();
}

// Asks only when no page was loaded and the extension is not a known web page one. Any answer but
// Yes restores the check of the current view through CheckViewAction.
void TViewer::Aswebpage1Click() {
    if (!pageLoaded_ && !IsWebPageExtension(LowerExtensionOf(currentFile_))) {
        const MsgButton answer = prompter_.Message(
            {"Are you sure that file " + currentFile_ + " is really a web page?",
             "Unknown page extension", MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
             MsgButton::Cancel, MsgIcon::Question});
        if (answer != MsgButton::Yes) {
            CheckViewAction();
            return;
        }
    }
    SetEditEnabled(!currentFile_.empty());
    TWebView* web = EnsureWebView();
    // The view navigates on a fresh load or before its first page; switching back to it later
    // keeps the page it has.
    if (loading_ || !pageLoaded_)
        web->Navigate(currentFile_);
    pageLoaded_ = true;
    SelectView(TViewKind::WebPage);
    if (isVisible())
        QTimer::singleShot(kFocusDelayMs, web, [web] { web->setFocus(); });
}

// Without a web view this does nothing here, and EnsureWebView reads the check when it creates
// one.
void TViewer::Java1Click() {
    if (web_)
        web_->SetPluginsEnabled(java_->isChecked());
}

void TViewer::Javascript1Click() {
    if (web_)
        web_->SetScriptsEnabled(javaScript_->isChecked());
}

// The tray icon is hidden while the window is shown; closeEvent shows it again.
void TViewer::ShowApp1Click() {
    tray_.hide();
    showNormal();
    raise();
    activateWindow();
}

// A visible window with no other instance running is only hidden to the tray. A close while
// hidden, such as the tray's Exit, ends the program through finished().
void TViewer::closeEvent(QCloseEvent* event) {
    if (isVisible() && !OtherInstanceRunning()) {
        event->ignore();
        hide();
        tray_.show();
        return;
    }
    findDialog_->close();
    event->accept();
    emit finished();
}

// Gives the current view the focus each time the window is shown, including when it comes back
// from the tray.
void TViewer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    stack_->currentWidget()->setFocus();
    raise();
    activateWindow();
}

void TViewer::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Coming back to the window gives the page the focus again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        view_ == TViewKind::WebPage)
        web_->setFocus();
}

} // namespace karvelo
