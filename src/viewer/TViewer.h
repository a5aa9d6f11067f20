#pragma once

#include "platform/Prompter.h"
#include "viewer/FileContent.h"
#include "viewer/ViewChoice.h"
#include "viewer/ViewerSettings.h"

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QShortcut;
class QStackedWidget;
class QTimer;

namespace karvelo {

class SingleInstance;
class TFindDialog;
class THexDump;
class TImageView;
class TTextView;
class TWebView;

// Lumetrix's main window: shows one file as text, web page, picture or hex
// dump, in four views stacked in the same place. Closing the last viewer
// hides it in the notification area, where it waits for the next file.
class TViewer : public QMainWindow {
    Q_OBJECT
public:
    // Replies to a newcomer that handed over its file.
    static constexpr char kTakenOver[] = "terminate";
    static constexpr char kNotTaken[] = "stay";

    // instance: the single-instance link of this process, or none.
    // parameters: the command line without the program.
    TViewer(Prompter& prompter, SingleInstance* instance,
            const std::vector<std::string>& parameters, QWidget* parent = nullptr);
    ~TViewer() override;

    // Answers a newcomer's message (its encoded parameters): a hidden viewer
    // shows itself with the newcomer's file and tells it to end; a visible
    // one lets it run.
    std::string OnInstanceMessage(const std::string& message);

    // Makes an existing file the current file and shows it; a missing file
    // gives the "doesn't exist" message.
    void OpenFile(const std::string& path);

    const std::string& CurrentFile() const { return currentFile_; }
    TViewKind CurrentView() const { return view_; }
    int ZoomPercent() const { return zoomPercent_; }
    // The web view, once it was first needed.
    TWebView* WebView() const { return web_; }

signals:
    // The window closed for good; the program ends.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateViews();
    void CreateMenus();
    void CreateTray();
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut, void (TViewer::*handler)());
    void FormCreate(const std::vector<std::string>& parameters);
    void ApplySettings(const ViewerSettings& settings);
    ViewerSettings CollectSettings() const;

    void SetCurrentFile(const std::string& path);
    void UpdateCaption();
    void SetEditEnabled(bool enabled);
    void ShowFile();
    bool ReadContent();
    void ReleaseContent();
    void ShowCannotRead();
    // A mapped file that shrank under the views: they are emptied and the
    // user is told, once.
    void ReadWatchTimer();
    void SelectView(TViewKind view);
    void CheckViewAction();
    void ShowFileNotFound(const std::string& path);
    void ShowNotFound();
    bool OtherInstanceRunning() const;
    TWebView* EnsureWebView();
    bool WebBrowserBeforeNavigate2(const QUrl& url, bool mainFrame);

    void ShowActualSize();
    void ApplyImageSize();
    void Zoom(bool zoomIn);

    // Menu and window handlers.
    void Open1Click();
    void Reload1Click();
    void Exit1Click();
    void Copy1Click();
    void Selectall1Click();
    void Find1Click();
    void FindDialog1Find();
    void Zoomin1Click();
    void Zoomout1Click();
    void Aswebpage1Click();
    void Java1Click();
    void Javascript1Click();
    void Astext1Click();
    void Wraplines1Click();
    void AsImage1Click();
    void FitBigImagestoWindow1Click();
    void Asbinary1Click();
    void Address1Click();
    void Hexvalues1Click();
    void ShowApp1Click();
    void MenuItem1Click();

    Prompter& prompter_;
    SingleInstance* instance_;
    TFileContent content_;
    std::string currentFile_;
    std::string openDialogFile_;
    TViewKind view_ = TViewKind::Binary;
    bool loading_ = false;
    bool pageLoaded_ = false;
    bool newSearch_ = true;
    int zoomPercent_ = 100;

    QStackedWidget* stack_ = nullptr;
    TTextView* memo_ = nullptr;
    THexDump* hexDump_ = nullptr;
    TImageView* scrollBox_ = nullptr;
    TWebView* web_ = nullptr;
    TFindDialog* findDialog_ = nullptr;
    QTimer* readWatch_ = nullptr;
    QSystemTrayIcon tray_;

    QMenu* editMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* reload_ = nullptr;
    QAction* copy2_ = nullptr;
    QAction* asWebPage_ = nullptr;
    QAction* java_ = nullptr;
    QAction* javaScript_ = nullptr;
    QAction* asText_ = nullptr;
    QAction* wrapLines_ = nullptr;
    QAction* asImage_ = nullptr;
    QAction* fitBigImages_ = nullptr;
    QAction* asBinary_ = nullptr;
    QAction* address_ = nullptr;
    QAction* hexValues_ = nullptr;
    std::vector<QShortcut*> zoomKeys_;
};

} // namespace karvelo
